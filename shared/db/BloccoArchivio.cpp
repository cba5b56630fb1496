#include "BloccoArchivio.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {

BloccoArchivio::~BloccoArchivio()
{
    rilascia();
}

BloccoArchivio::BloccoArchivio(BloccoArchivio &&altro) noexcept
    : m_fd(std::exchange(altro.m_fd, -1))
{
}

BloccoArchivio &BloccoArchivio::operator=(BloccoArchivio &&altro) noexcept
{
    if (this != &altro) {
        rilascia();
        m_fd = std::exchange(altro.m_fd, -1);
    }
    return *this;
}

QString BloccoArchivio::percorsoSidecar(const QString &percorsoArchivio)
{
    const QFileInfo info(percorsoArchivio);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".ldb");
}

BloccoArchivio::Esito BloccoArchivio::prendi(const QString &percorsoArchivio, Modo modo)
{
    rilascia();
    const QByteArray sidecar = percorsoSidecar(percorsoArchivio).toLocal8Bit();
    int fd = ::open(sidecar.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::fchmod(fd, 0666); // every user of the archive must be able to lock it, whatever umask
    else
        fd = ::open(sidecar.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && modo == Modo::Condiviso)
        fd = ::open(sidecar.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Esito::NonDisponibile;

    struct flock f {};
    f.l_type = modo == Modo::Esclusivo ? F_WRLCK : F_RDLCK;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &f) != 0) {
        const int e = errno;
        ::close(fd);
        return (e == EAGAIN || e == EACCES) ? Esito::Occupato : Esito::NonDisponibile;
    }
    m_fd = fd;
    return Esito::Preso;
}

bool BloccoArchivio::inUsoEsclusivo(const QString &percorsoArchivio)
{
    const QByteArray sidecar = percorsoSidecar(percorsoArchivio).toLocal8Bit();
    const int fd = ::open(sidecar.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock f {};
    f.l_type = F_RDLCK;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 1;
    const bool tenuto = ::fcntl(fd, F_OFD_GETLK, &f) == 0 && f.l_type == F_WRLCK;
    ::close(fd);
    return tenuto;
}

void BloccoArchivio::rilascia()
{
    if (m_fd >= 0) {
        ::close(m_fd); // closing the description drops its lock
        m_fd = -1;
    }
}

} // namespace db
