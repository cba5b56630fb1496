#pragma once

#include <QString>

namespace db {
class Database;
}

// The engine's own indexes on the movements, beside the named ones of the schema. Each of the
// grid's filters has one that serves it whole: the filter's column first, then Data and Indice,
// so the grid's order ("Data, Indice", either way) reads straight from it, then both amounts and
// the hidden flag, so the keys and the totals of the visible, the hidden or all movements come
// from one pass over the index without touching the table:
//  - Data (no lookup filter; the monthly chart's sums read it alone),
//  - Tipo, Soggetto or TipologiaConto (a lookup filter; the lookup lists also step through their
//    distinct values on them);
// and one on Descrizione for the description's type-ahead. The hidden flag comes last, so hiding
// a movement rewrites its entries where they stand. Their names start with "auto|", so the
// engine keeps them out of the table definitions and the schema stays as written. Indexes an
// older version of the program built and these replace are dropped.
//
// Callers: the journal window's first refresh after its load; an archive that missed it (a
// restored old copy) only loses speed until the next load.
//
// Answers true when every index is there afterwards. Cheap when they already are: one look at
// the archive's catalogue. Building them on a large archive takes seconds, once. A failure (a
// read-only or busy archive) is left for the next call: the indexes only make queries faster,
// so no user needs to hear of it.
bool AssicuraIndiciMotore(db::Database &archivio);
bool AssicuraIndiciMotore(const QString &percorso);
