/*
 * Writes and reads movements by description alone: one insert per description, and a read in
 * Indice order that collects every Descrizione into a list.
 */
#include "DescrizioniMovimenti.h"

#include "shared/db/Database.h"

void aggiungiDescrizione(const QString &percorso, const QString &descrizione)
{
    db::Database::apri(percorso).esegui(
        QStringLiteral("INSERT INTO TabellaMovimenti (Descrizione) VALUES (?)"), {descrizione});
}

QStringList descrizioniSalvate(const QString &percorso)
{
    db::Database archivio = db::Database::apri(percorso);
    db::Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT Descrizione FROM TabellaMovimenti ORDER BY Indice"));
    QStringList tutte;
    // Walks the recordset to its end, one row per step.
    for (; !rs.eof(); rs.muoviSuccessivo())
        tutte.append(rs.campo(QStringLiteral("Descrizione")).toString());
    return tutte;
}
