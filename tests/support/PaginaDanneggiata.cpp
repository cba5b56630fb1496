/*
 * Corrupts the movements table's first page in place, then checks that the schema still reads.
 */
#include "PaginaDanneggiata.h"

#include "shared/db/Database.h"

#include <QFile>

bool danneggiaPaginaMovimenti(const QString &percorso)
{
    qint64 pagina = 0;
    qint64 dimensione = 0;
    {
        db::Database archivio = db::Database::apri(percorso);
        pagina = archivio
                     .apriRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                   "name = 'TabellaMovimenti'"))
                     .campo(QStringLiteral("rootpage"))
                     .toLongLong();
        dimensione = archivio.apriRecordset(QStringLiteral("PRAGMA page_size"))
                         .campo(QStringLiteral("page_size"))
                         .toLongLong();
        archivio.chiudi();
    }
    QFile file(percorso);
    // SQLite numbers pages from 1, so page p starts at (p - 1) * page size; page 1 holds the
    // schema itself and is refused.
    if (pagina < 2 || dimensione <= 0 || !file.open(QIODevice::ReadWrite) ||
        !file.seek((pagina - 1) * dimensione) ||
        file.write(QByteArray(dimensione, '\x55')) != dimensione)
        return false;
    file.close();
    return db::Database::apriInSolaLettura(percorso).tabelle().contains(
        QStringLiteral("TabellaMovimenti"), Qt::CaseInsensitive);
}
