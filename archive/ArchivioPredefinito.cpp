/*
 * Finds and readies the default archive. ScegliArchivioPredefinito resolves the Documents folder
 * and records the path in the globals. PreparaArchivio then creates the folder and file as needed
 * and checks each table.
 */
#include "ArchivioPredefinito.h"

#include "archive/SchemaArchivio.h"
#include "shared/Globali.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

#include <QDir>
#include <QFileInfo>

QString PercorsoArchivioPredefinito(const QString &cartellaDocumenti)
{
    return cartellaDocumenti + QStringLiteral("/Archivi Contabrio/Archivio.mdb");
}

std::optional<ErroreDb> PreparaArchivio(const QString &percorso)
{
    const QFileInfo archivio(percorso);
    if (!QDir().mkpath(archivio.absolutePath()))
        return ErroreDb::di(NumeroErrore::PercorsoNonValido, archivio.absolutePath());

    EsecutoreDati esegui;
    // An existing file is left alone. Only a missing one is created, and it is closed at once so
    // that the table checks can open it.
    if (!archivio.exists() && !esegui([&] { db::Database::crea(percorso).chiudi(); }))
        return esegui.ultimoSaltato();
    for (const auto &controllo : ControlliTabelle()) {
        if (!esegui([&] { ControllaTabella(controllo, percorso, {}); }))
            return esegui.ultimoSaltato();
    }
    return std::nullopt;
}

std::optional<ErroreDb> ScegliArchivioPredefinito()
{
    QString documenti;
    EsecutoreDati esegui;
    if (!esegui(
            [&] { documenti = PercorsoSpeciale(nullptr, QStringLiteral("CartellaDocumenti")); }))
        return esegui.ultimoSaltato();
    // An empty answer falls back to the home folder, giving for example /home/u/Archivi
    // Contabrio/Archivio.mdb.
    if (documenti.isEmpty())
        documenti = QDir::homePath();

    const QString percorso = PercorsoArchivioPredefinito(documenti);
    // The globals are set before preparation, so they name this archive even when preparing it
    // fails.
    PercorsoArchivio = percorso;
    NomeFileArchivio = QFileInfo(percorso).fileName();
    CartellaFileArchivio = QFileInfo(percorso).absolutePath();
    return PreparaArchivio(percorso);
}
