/*
 * Builds a file under a hidden temporary name in its destination's folder and renames it onto the
 * destination only once it is complete and flushed, so the destination appears whole or not at
 * all. The name carries the creating process's pid, so each new FileProvvisorio first removes
 * leftovers of ended processes. The constructor reserves the name, scrivi and copiaDa append,
 * mettiAlPosto renames, and the destructor otherwise deletes the file and its journal.
 */
#include "FileProvvisorio.h"

#include "ErroreDb.h"
#include "Rinomina.h"
#include "Sqlite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

constexpr QLatin1String Marca(".contabrio-");
constexpr int CifreProcessoMassime = 7; // the kernel's largest pid, 4194304
constexpr int LettereUniche = 6;
constexpr QLatin1String Giornale("-journal");
// Traced: leading dot 1, Marca 11 characters, at most 7 pid digits, dash 1, random letters 6,
// Giornale 8: the most a temporary and its journal add to the final name.
static_assert(ByteAggiuntiProvvisorio == 1 + 11 + CifreProcessoMassime + 1 + LettereUniche + 8);

QString nomeProvvisorio(const QString &nomeFinale)
{
    static constexpr char Lettere[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString unico;
    for (int i = 0; i < LettereUniche; ++i)
        unico += QLatin1Char(Lettere[QRandomGenerator::system()->bounded(int(sizeof Lettere) - 1)]);
    // The pid tells processoDelProvvisorio whose file this is; the six random characters keep two
    // temporaries of one process apart.
    return QLatin1Char('.') + nomeFinale + Marca + QString::number(::getpid()) + QLatin1Char('-') +
           unico;
}

// Group 1 is the final name and group 2 the pid: 1 to 7 digits with no leading zero. The optional
// Giornale suffix also catches the engine's journal of an abandoned temporary.
const QRegularExpression &formaDelNome()
{
    // The names nomeProvvisorio makes, and the engine's journal beside one.
    static const QRegularExpression forma(
        QStringLiteral(R"(^\.(.+)%1([1-9]\d{0,%2})-[A-Za-z0-9]{%3}(?:%4)?$)")
            .arg(QRegularExpression::escape(Marca))
            .arg(CifreProcessoMassime - 1)
            .arg(LettereUniche)
            .arg(QRegularExpression::escape(Giornale)));
    return forma;
}

// A full disk or quota, or a file over its size limit, reads as 3026, a missing folder as 3044,
// and anything else as 3043. The path is appended as the detail.
ErroreDb erroreDelDisco(int errore, const QString &percorso)
{
    switch (errore) {
    case ENOSPC:
    case EDQUOT:
        return ErroreDb::di(NumeroErrore::SpazioEsaurito, percorso);
    case EFBIG:
        return ErroreDb::di(NumeroErrore::SpazioEsaurito,
                            QStringLiteral("(file troppo grande) ") + percorso);
    case ENAMETOOLONG:
        return erroreNomeTroppoLungo(percorso);
    case ENOENT:
    case ENOTDIR:
        return ErroreDb::di(NumeroErrore::PercorsoNonValido, percorso);
    default:
        return ErroreDb::di(NumeroErrore::ErroreDiscoORete, percorso);
    }
}

// Flushing the folder makes a rename in it survive a crash; a folder that cannot be opened is
// skipped silently.
void sincronizzaCartella(const QString &cartella)
{
    const int fd =
        ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// write may store fewer bytes than asked, so this loops. An interrupted call is retried; a return
// of 0 or any other failure answers false, with the cause left in errno.
bool scriviTutto(int fd, const char *dati, qint64 quanti)
{
    while (quanti > 0) {
        const ssize_t scritti = ::write(fd, dati, std::size_t(quanti));
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0)
            return false;
        dati += scritti;
        quanti -= scritti;
    }
    return true;
}

FileProvvisorio::FileProvvisorio(const QString &destinazione, std::chrono::seconds etaAbbandonati)
    : m_destinazione(destinazione)
{
    const QFileInfo finale(destinazione);
    if (destinazione.isEmpty() || !QFileInfo(finale.path()).isDir())
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido, destinazione);
    rimuoviProvvisoriAbbandonati(finale.path(), finale.fileName(), etaAbbandonati);
    for (int tentativo = 0; m_fd < 0; ++tentativo) {
        m_percorso = finale.path() + QLatin1Char('/') + nomeProvvisorio(finale.fileName());
        m_fd = ::open(QFile::encodeName(m_percorso).constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // A name already taken draws a fresh one. After 102 collisions in a row, or on any other
        // failure, this throws with no file made.
        if (m_fd < 0 && (errno != EEXIST || tentativo > 100))
            throw erroreDelDisco(errno, destinazione);
    }
}

FileProvvisorio::~FileProvvisorio()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Once renamed, the name belongs to the destination and is left alone.
    if (!m_alPosto) {
        ::unlink(QFile::encodeName(m_percorso).constData());
        ::unlink(QFile::encodeName(m_percorso + Giornale).constData());
    }
}

void FileProvvisorio::scrivi(const QByteArray &byte)
{
    // Seeking each time appends after whatever the file holds, even when another descriptor has
    // written to it.
    if (::lseek(m_fd, 0, SEEK_END) < 0 || !scriviTutto(m_fd, byte.constData(), byte.size()))
        throw erroreDelDisco(errno, m_destinazione);
}

void FileProvvisorio::copiaDa(const QString &sorgente)
{
    const int da = ::open(QFile::encodeName(sorgente).constData(), O_RDONLY | O_CLOEXEC);
    if (da < 0)
        throw ErroreDb::di(errno == ENOENT ? NumeroErrore::FileNonTrovato
                                           : NumeroErrore::AperturaNegata,
                           sorgente);
    char blocco[65536];
    ssize_t letti = 0;
    bool scritto = ::lseek(m_fd, 0, SEEK_END) >= 0;
    // A read of 0 is the end of the source. A failed read or write stops the loop with scritto
    // false.
    while (scritto && (letti = ::read(da, blocco, sizeof blocco)) != 0) {
        if (letti < 0 && errno == EINTR)
            continue;
        scritto = letti > 0 && scriviTutto(m_fd, blocco, letti);
    }
    const int errore = errno;
    ::close(da);
    if (!scritto)
        throw erroreDelDisco(errore, m_destinazione);
}

void FileProvvisorio::mettiAlPosto(Modo modo)
{
    struct stat sostituito {};
    // An existing destination passes its permission bits on, so a replaced file keeps who may read
    // and write it.
    if (::stat(QFile::encodeName(m_destinazione).constData(), &sostituito) == 0)
        ::fchmod(m_fd, sostituito.st_mode & 0777);
    // fsync reaches every write to the file, those made through other descriptors included.
    if (::fsync(m_fd) != 0)
        throw erroreDelDisco(errno, m_destinazione);
    const int errore = modo == Modo::Sostituisci
                           ? (std::rename(QFile::encodeName(m_percorso).constData(),
                                          QFile::encodeName(m_destinazione).constData()) == 0
                                  ? 0
                                  : errno)
                           : rinominaSenzaSostituire(m_percorso, m_destinazione);
    // In the non-replacing mode, an existing destination shows as EEXIST and is reported as 3204;
    // the temporary stays for the destructor to remove.
    if (errore == EEXIST)
        throw ErroreDb::di(NumeroErrore::DatabaseEsistente, m_destinazione);
    if (errore != 0)
        throw erroreDelDisco(errore, m_destinazione);
    m_alPosto = true;
    sincronizzaCartella(QFileInfo(m_destinazione).path());
}

std::optional<qint64> processoDelProvvisorio(const QString &nome, const QString &nomeFinale)
{
    const QRegularExpressionMatch m = formaDelNome().match(nome);
    // For "." + "conti.db" + Marca + "1234-aB3xYz", group 1 is "conti.db" and the answer is 1234.
    // An empty nomeFinale accepts any final name.
    if (!m.hasMatch() || (!nomeFinale.isEmpty() && m.captured(1) != nomeFinale))
        return std::nullopt;
    return m.captured(2).toLongLong();
}

QStringList provvisoriDiProcessiFiniti(const QString &cartella, const QString &nomeFinale,
                                       QDir::SortFlags ordine)
{
    QStringList file;
    if (cartella.isEmpty())
        return file;
    const QDir dir(cartella);
    // Every name is matched whole: a final name may hold what a wildcard would take as its own.
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, ordine)) {
        const std::optional<qint64> processo = processoDelProvvisorio(nome, nomeFinale);
        if (processo && processoFinito(*processo))
            file.append(dir.filePath(nome));
    }
    return file;
}

void rimuoviProvvisoriAbbandonati(const QString &cartella, const QString &nomeFinale,
                                  std::chrono::seconds etaMinima)
{
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-etaMinima.count());
    for (const QString &percorso : provvisoriDiProcessiFiniti(cartella, nomeFinale)) {
        // An etaMinima of zero or less removes every match. Otherwise a file modified within
        // etaMinima is kept: with one hour, a file ten minutes old stays.
        if (etaMinima.count() > 0 && QFileInfo(percorso).lastModified().toUTC() > limite)
            continue;
        ::unlink(QFile::encodeName(percorso).constData());
    }
}

bool processoFinito(qint64 pid)
{
    // Signal 0 only probes. ESRCH means no such process, while success or EPERM counts as alive;
    // this process's own pid and pids below 1 never count as ended.
    return pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void ignoraSegnaleLimiteFile()
{
    // With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of ending
    // the process, and erroreDelDisco reports it as 3026.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace db
