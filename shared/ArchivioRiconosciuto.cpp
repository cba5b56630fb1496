/*
 * Tells the program's archives from other databases by looking for TabellaMovimenti, in any letter
 * case, among the tables of an open handle or of a file opened read-only.
 */
#include "ArchivioRiconosciuto.h"

#include "db/Database.h"

void VerificaArchivioNostro(const db::Database &archivio)
{
    if (!archivio.tabelle().contains(QStringLiteral("TabellaMovimenti"), Qt::CaseInsensitive))
        throw ErroreDb::di(NumeroErrore::TabellaNonTrovata, QStringLiteral("TabellaMovimenti"));
}

void VerificaArchivioLeggibile(const QString &percorso)
{
    db::Database archivio = db::Database::apriInSolaLettura(percorso);
    VerificaArchivioNostro(archivio);
    archivio.chiudi();
}
