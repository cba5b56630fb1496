#include "BloccoArchivio.h"

#include <QFile>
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

namespace {

// The sidecar gets the archive's own permission bits, never write for everyone: whoever may
// change the archive may also lock it, and nobody else.
mode_t permessiSidecar(const QByteArray &archivio)
{
    struct stat s {};
    if (::stat(archivio.constData(), &s) != 0)
        return 0644;
    return (s.st_mode & 0666) & ~mode_t(S_IWOTH);
}

// A sidecar we made ourselves, left writable for everyone by an earlier version, loses that.
void togliScritturaAltrui(int fd)
{
    struct stat s {};
    if (::fstat(fd, &s) == 0 && s.st_uid == ::geteuid() && (s.st_mode & S_IWOTH) != 0)
        ::fchmod(fd, s.st_mode & 07777 & ~mode_t(S_IWOTH));
}

// An archive not made yet belongs to whoever may write its folder.
bool puoScrivere(const QByteArray &archivio)
{
    if (::access(archivio.constData(), W_OK) == 0)
        return true;
    return errno == ENOENT &&
           ::access(QFile::encodeName(QFileInfo(QFile::decodeName(archivio)).path()).constData(),
                    W_OK) == 0;
}

} // namespace

BloccoArchivio::Esito BloccoArchivio::prendi(const QString &percorsoArchivio, Modo modo)
{
    rilascia();
    const QByteArray archivio = QFile::encodeName(percorsoArchivio);
    const QByteArray sidecar = QFile::encodeName(percorsoSidecar(percorsoArchivio));
    // Only a process that may write the archive locks it exclusively or makes its sidecar: one
    // that can only read it must never keep the others from saving.
    const bool scrittore = puoScrivere(archivio);
    if (!scrittore && modo == Modo::Esclusivo)
        return Esito::NonConsentito;

    int fd = -1;
    if (scrittore) {
        fd = ::open(sidecar.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::fchmod(fd, permessiSidecar(archivio)); // whatever the umask
        else
            fd = ::open(sidecar.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0)
            togliScritturaAltrui(fd);
    }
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
    const QByteArray sidecar = QFile::encodeName(percorsoSidecar(percorsoArchivio));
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
