/*
 * Handles the work files that interrupted compactions and backups leave behind. Each work file
 * name carries the number of the process that made it. The cleanup reads that number and asks the
 * system whether the process still runs, so only files of ended processes that are old enough are
 * deleted. A missing archive is first put back from its hidden compacted copy. Failing that, the
 * user is told where leftover data lies, and the caller learns that no empty archive may replace
 * it.
 */
#include "FileDiLavoro.h"

#include "Messaggi.h"
#include "db/Rinomina.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

const QString SuffissoCompatto = QStringLiteral(".compatto-");

// The names of the work files, each with the number of the process that made it, and the
// rollback journals the engine left beside them.
const QRegularExpression &nomiDiLavoro()
{
    // Each alternative has its own capture group for the process number, and an optional
    // "-journal" suffix also matches the engine's rollback file.
    static const QRegularExpression nomi(
        QStringLiteral(R"(^(?:\..*\.(\d+)\.tmp|\..*\.compatto-(\d+)|\..*\.(\d+)\.parziale|)"
                       R"(copia-(\d+)\.(?:mdb|ldb))(?:-journal)?$)"));
    return nomi;
}

bool processoVivo(qint64 pid)
{
    // Signal 0 only probes the process. Any error other than "no such process", for example a lack
    // of permission, still counts the process as running.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

qint64 processoDelNome(const QString &nome)
{
    const QRegularExpressionMatch m = nomiDiLavoro().match(nome);
    if (!m.hasMatch())
        return 0;
    // Only one group can have matched, so the first captured one holds the number. A name that is
    // not a work file answers 0.
    for (int i = 1; i <= m.lastCapturedIndex(); ++i)
        if (m.hasCaptured(i))
            return m.captured(i).toLongLong();
    return 0;
}

// The files of the folder whose name, leading dots aside, begins with `inizio`.
QStringList fileCheIniziano(const QString &cartella, const QString &inizio)
{
    QStringList trovati;
    for (const QString &nome :
         QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        qsizetype punti = 0;
        while (punti < nome.size() && nome.at(punti) == QLatin1Char('.'))
            ++punti;
        if (QStringView(nome).mid(punti).startsWith(inizio))
            trovati.append(nome);
    }
    return trovati;
}

} // namespace

QString FileCompattoPer(const QString &archivio)
{
    const QFileInfo info(archivio);
    // For "/d/a.mdb" in process 42 this gives "/d/.a.mdb.compatto-42".
    return info.path() + QStringLiteral("/.") + info.fileName() + SuffissoCompatto +
           QString::number(::getpid());
}

void RimuoviFileDiLavoroAbbandonati(const QString &cartella, const QString &inizio,
                                    std::chrono::seconds etaMinima)
{
    if (cartella.isEmpty())
        return;
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-etaMinima.count());
    const QDir dir(cartella);
    for (const QString &nome : fileCheIniziano(cartella, inizio)) {
        const qint64 pid = processoDelNome(nome);
        // Names without a process number are never removed, nor are the files of processes that
        // still run.
        if (pid == 0 || processoVivo(pid))
            continue;
        const QFileInfo info(dir.filePath(nome));
        // With etaMinima zero the age test is skipped and every file of an ended process goes.
        if (etaMinima.count() > 0 && info.lastModified().toUTC() > limite)
            continue;
        QFile::remove(info.filePath());
    }
}

bool RecuperaArchivioMancante(const QString &archivio, const QString &cartellaLavoro)
{
    const QFileInfo info(archivio);
    // A link at the archive's path counts as present even when it leads nowhere, so nothing is
    // recovered or reported.
    if (archivio.isEmpty() || info.exists() || info.isSymLink())
        return true;

    // A complete compacted copy: renamed to its waiting name only once flushed to the disk.
    const QString inizio = QLatin1Char('.') + info.fileName() + SuffissoCompatto;
    for (const QString &nome :
         QDir(info.path()).entryList({inizio + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        const QString copia = QDir(info.path()).filePath(nome);
        // The copies are tried one by one until a rename puts one at the archive's path.
        if (db::rinominaSenzaSostituire(copia, archivio) == 0) {
            MsgBox(QStringLiteral("L'archivio mancante è stato rimesso al suo posto con la copia "
                                  "completa lasciata da un'ottimizzazione interrotta:\r") +
                       archivio,
                   Messaggi::Pulsanti::OK, Messaggi::Icona::Informazione);
            return true;
        }
    }

    QStringList altrove;
    if (!cartellaLavoro.isEmpty()) {
        const QDir lavoro(cartellaLavoro);
        for (const QString &nome :
             lavoro.entryList({QStringLiteral("compatto.mdb"), QStringLiteral("vecchio.mdb"),
                               QStringLiteral("copia-*.mdb")},
                              QDir::Files | QDir::Hidden, QDir::Name))
            altrove.append(lavoro.filePath(nome));
    }
    // No leftover data anywhere: the caller may make a new archive.
    if (altrove.isEmpty())
        return true;
    MsgBox(QStringLiteral("ATTENZIONE! L'archivio non si trova in:\r") + archivio +
               QStringLiteral("\rI dati di un'ottimizzazione o di un backup interrotti potrebbero "
                              "trovarsi in:\r") +
               altrove.join(QLatin1Char('\r')) +
               QStringLiteral("\rNessun archivio vuoto è stato creato al suo posto: rimettere il "
                              "file giusto al posto dell'archivio."),
           Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    // Answers false so the caller does not create an empty archive over data the user must
    // restore.
    return false;
}
