#include "RecuperoArchivio.h"

#include "ArchivioRiconosciuto.h"
#include "Messaggi.h"
#include "db/Database.h"
#include "db/FileProvvisorio.h"
#include "db/Rinomina.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// A copy that a stopped compaction or restore wrote whole: it opens as one of our archives,
// every page of it sound. One cut short fails that check.
bool copiaCompleta(const QString &percorso)
{
    try {
        db::Database copia = db::Database::apriInSolaLettura(percorso);
        VerificaArchivioNostro(copia);
        const bool sana = copia.verificaIntegrita() == QLatin1String("ok");
        copia.chiudi();
        return sana;
    } catch (const ErroreDb &) {
        return false;
    }
}

// The provisional copies of the archive whose process has ended, the newest first.
QStringList copieLasciate(const QFileInfo &archivio)
{
    QStringList copie =
        db::provvisoriDiProcessiFiniti(archivio.path(), archivio.fileName(), QDir::Time);
    // Neither the engine's journal of one nor what is no plain file (a pipe would never open).
    copie.removeIf([](const QString &c) {
        return c.endsWith(QLatin1String("-journal")) || !QFileInfo(c).isFile();
    });
    return copie;
}

} // namespace

bool RecuperaArchivioMancante(const QString &archivio, const QString &cartellaLavoro)
{
    const QFileInfo info(archivio);
    if (archivio.isEmpty() || info.exists() || info.isSymLink())
        return true;

    for (const QString &copia : copieLasciate(info)) {
        if (copiaCompleta(copia) && db::rinominaSenzaSostituire(copia, archivio) == 0) {
            MsgBox(QStringLiteral(
                       "L'archivio mancante è stato rimesso al suo posto con la copia "
                       "completa lasciata da un'ottimizzazione o da un ripristino interrotti:\r") +
                       archivio,
                   Messaggi::Pulsanti::OK, Messaggi::Icona::Informazione);
            return true;
        }
    }

    QStringList altrove;
    if (!cartellaLavoro.isEmpty()) {
        const QDir lavoro(cartellaLavoro);
        for (const QString &nome :
             lavoro.entryList({QStringLiteral("compatto.mdb"), QStringLiteral("vecchio.mdb")},
                              QDir::Files | QDir::Hidden, QDir::Name))
            altrove.append(lavoro.filePath(nome));
    }
    if (altrove.isEmpty())
        return true;
    MsgBox(QStringLiteral("ATTENZIONE! L'archivio non si trova in:\r") + archivio +
               QStringLiteral("\rI dati di un'ottimizzazione o di un backup interrotti potrebbero "
                              "trovarsi in:\r") +
               altrove.join(QLatin1Char('\r')) +
               QStringLiteral("\rNessun archivio vuoto è stato creato al suo posto: rimettere il "
                              "file giusto al posto dell'archivio."),
           Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    return false;
}
