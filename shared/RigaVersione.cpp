/*
 * Reads the stored schema version from the lowest-Indice row of TabellaVersione.
 */
#include "RigaVersione.h"

#include "db/Database.h"

std::optional<QString> LeggiVersioneMemorizzata(db::Database &archivio)
{
    db::Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT Versione FROM TabellaVersione ORDER BY Indice LIMIT 1"));
    // An empty table gives no value rather than an empty string.
    if (rs.vuoto())
        return std::nullopt;
    return rs.campo(QStringLiteral("Versione")).toString();
}
