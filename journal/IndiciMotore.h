#pragma once

#include <QString>

namespace db {
class Database;
}

// The engine's own indexes on the movements, beside the named ones of the schema: on Data (with
// the movement number SQLite keeps in every index entry, so "Data, Indice" order reads straight
// from it), on Data with both amounts (the monthly chart's sums read it alone, never the
// table), on Nascosto and Data for the visibility modes, on Tipo, Soggetto and TipologiaConto
// for the filters and the lookup lists, and on Descrizione for the description's type-ahead.
// Their names start with "auto|", so the
// engine keeps them out of the table definitions and the schema stays as written.
//
// Callers: the schema creator at the end of its run, and the journal window's load once the
// archive's version is checked; an archive that missed both (a restored old copy) only loses
// speed.
//
// Answers true when every index is there afterwards. Cheap when they already are: one look at
// the archive's catalogue. Building them on a large archive takes seconds, once. A failure (a
// read-only or busy archive) is left for the next call: the indexes only make queries faster,
// so no user needs to hear of it.
bool AssicuraIndiciMotore(db::Database &archivio);
bool AssicuraIndiciMotore(const QString &percorso);
