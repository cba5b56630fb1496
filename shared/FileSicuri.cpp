/*
 * Moves a file without replacing one at the destination: a plain rename first, and only when that
 * fails across file systems, a copy put in place without replacing, then removal of the source.
 */
#include "FileSicuri.h"

#include "db/ErroreDb.h"
#include "db/FileProvvisorio.h"
#include "db/Rinomina.h"

#include <QFile>

#include <cerrno>

namespace {

ErroreDb giaEsistente(const QString &a)
{
    return ErroreDb(NumeroErrore::FileGiaEsistente, QStringLiteral("File già esistente: ") + a);
}

} // namespace

void SpostaSenzaSostituire(const QString &da, const QString &a)
{
    const int esito = db::rinominaSenzaSostituire(da, a);
    if (esito == 0)
        return;
    if (esito == EEXIST)
        throw giaEsistente(a);
    if (esito != EXDEV)
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, a);

    try {
        db::FileProvvisorio copia(a);
        copia.copiaDa(da);
        copia.mettiAlPosto(db::FileProvvisorio::Modo::NonSostituire);
    } catch (const ErroreDb &e) {
        // An occupied destination reported by the copy becomes the same error an occupied rename
        // gives.
        if (e.numero() == NumeroErrore::DatabaseEsistente)
            throw giaEsistente(a);
        throw;
    }
    if (!QFile::remove(da)) {
        QFile::remove(a);
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, da);
    }
}
