#include "FileLavoro.h"

#include "Percorsi.h"
#include "db/ErroreDb.h"
#include "db/FileProvvisorio.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString PrefissoCartella = QStringLiteral("lavoro-");

// A folder the user owns, entered through no link, that no one else may write in.
bool cartellaSoloDellUtente(const QString &cartella)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(cartella).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 0077) == 0)
        return true;
    return ::chmod(QFile::encodeName(cartella).constData(), 0700) == 0;
}

// "lavoro-<pid>-XXXXXX" of a process that is gone.
bool diUnaCopiaFinita(const QString &nome)
{
    bool numero = false;
    const qint64 pid = nome.section(QLatin1Char('-'), 1, 1).toLongLong(&numero);
    return numero && db::processoFinito(pid);
}

void rimuoviCartelleAbbandonate(const QString &lavoro)
{
    const QStringList nomi = QDir(lavoro).entryList({PrefissoCartella + QLatin1Char('*')},
                                                    QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &nome : nomi) {
        if (diUnaCopiaFinita(nome))
            QDir(QDir(lavoro).filePath(nome)).removeRecursively();
    }
}

// This process's folder, removed when the process ends in order.
class CartellaDelProcesso {
public:
    ~CartellaDelProcesso() { rimuovi(); }

    void rimuovi()
    {
        if (!m_cartella.isEmpty())
            QDir(m_cartella).removeRecursively();
        m_cartella.clear();
        m_lavoro.clear();
    }

    QString cartella()
    {
        const QString lavoro = CartellaLavoro();
        if (lavoro.isEmpty() || !cartellaSoloDellUtente(lavoro))
            return {};
        if (m_lavoro == lavoro && cartellaSoloDellUtente(m_cartella))
            return m_cartella;
        rimuoviCartelleAbbandonate(lavoro);
        QByteArray modello = QFile::encodeName(QDir(lavoro).filePath(
            PrefissoCartella + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
        if (!::mkdtemp(modello.data())) // 0700, a name no one had
            return {};
        if (!m_cartella.isEmpty())
            QDir(m_cartella).removeRecursively();
        m_lavoro = lavoro;
        m_cartella = QFile::decodeName(modello);
        return m_cartella;
    }

private:
    QString m_lavoro;   // the work folder it was made in
    QString m_cartella; // "" until made
};

CartellaDelProcesso &cartellaDelProcesso()
{
    static CartellaDelProcesso propria;
    return propria;
}

} // namespace

QString CartellaLavoroPrivata()
{
    return cartellaDelProcesso().cartella();
}

void RimuoviCartellaLavoroPrivata()
{
    cartellaDelProcesso().rimuovi();
}

QString CreaFileLavoro(QFile &file, const QString &nome)
{
    const QString cartella = CartellaLavoroPrivata();
    if (cartella.isEmpty()) // never a file in whatever folder the program was started from
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido, nome);
    const QString percorso = QDir(cartella).filePath(nome);
    const QByteArray nativo = QFile::encodeName(percorso);
    // Not the busy numbers of an archive another copy holds: a work file is no reason to wait.
    if (::unlink(nativo.constData()) != 0 && errno != ENOENT)
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, percorso);
    const int fd =
        ::open(nativo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ErroreDb::di(errno == ENOSPC ? NumeroErrore::SpazioEsaurito
                                           : NumeroErrore::ErroreDiscoORete,
                           percorso);
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, percorso);
    }
    return percorso;
}
