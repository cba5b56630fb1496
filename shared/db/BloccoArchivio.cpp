#include "BloccoArchivio.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace db {

BloccoArchivio::~BloccoArchivio()
{
    rilascia();
}

BloccoArchivio::BloccoArchivio(BloccoArchivio &&altro) noexcept
    : m_fd(std::exchange(altro.m_fd, -1))
    , m_presenza(std::exchange(altro.m_presenza, false))
    , m_presenzaSollevata(std::exchange(altro.m_presenzaSollevata, -1))
{
}

BloccoArchivio &BloccoArchivio::operator=(BloccoArchivio &&altro) noexcept
{
    if (this != &altro) {
        rilascia();
        m_fd = std::exchange(altro.m_fd, -1);
        m_presenza = std::exchange(altro.m_presenza, false);
        m_presenzaSollevata = std::exchange(altro.m_presenzaSollevata, -1);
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

// The descriptions that hold this process's presences, and whether an exclusive use of the
// process has raised each.
struct Presenza {
    int fd;
    bool sollevata;
};

std::vector<Presenza> &presenze()
{
    static std::vector<Presenza> p;
    return p;
}

bool stessoFile(int a, int b)
{
    struct stat sa {};
    struct stat sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A presence of this process on the sidecar open at `fd`, or nullptr.
Presenza *presenzaSu(int fd)
{
    for (Presenza &p : presenze())
        if (stessoFile(p.fd, fd))
            return &p;
    return nullptr;
}

bool blocca(int fd, short tipo)
{
    struct flock f {};
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &f) == 0;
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
    const bool esclusivo = modo == Modo::Esclusivo;
    if (!scrittore && esclusivo)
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
    if (fd < 0 && !esclusivo)
        fd = ::open(sidecar.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Esito::NonDisponibile;

    // Raised in place: the presence's lock stays shared if the raise is refused. Raised once
    // only: two exclusive uses would otherwise share one lock, and the first to end would lower
    // it under the other.
    Presenza *presenza = esclusivo ? presenzaSu(fd) : nullptr;
    if (presenza) {
        ::close(fd);
        if (presenza->sollevata)
            return Esito::Occupato;
        fd = ::fcntl(presenza->fd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return Esito::NonDisponibile;
    }
    if (!blocca(fd, esclusivo ? F_WRLCK : F_RDLCK)) {
        const int e = errno;
        ::close(fd);
        return (e == EAGAIN || e == EACCES) ? Esito::Occupato : Esito::NonDisponibile;
    }
    m_fd = fd;
    if (presenza) {
        presenza->sollevata = true;
        m_presenzaSollevata = presenza->fd;
    }
    m_presenza = modo == Modo::Presenza;
    if (m_presenza)
        presenze().push_back({fd, false});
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
    if (m_fd < 0)
        return;
    if (m_presenza)
        std::erase_if(presenze(), [this](const Presenza &p) { return p.fd == m_fd; });
    // The presence's description outlives this copy of it: its lock goes back to shared.
    if (m_presenzaSollevata >= 0) {
        blocca(m_fd, F_RDLCK);
        for (Presenza &p : presenze())
            if (p.fd == m_presenzaSollevata)
                p.sollevata = false;
    }
    ::close(m_fd); // closing the last copy of the description drops its lock
    m_fd = -1;
    m_presenza = false;
    m_presenzaSollevata = -1;
}

} // namespace db
