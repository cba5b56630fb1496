#pragma once

#include <QString>

#include <optional>

namespace db {
class Database;
}

// The schema version an archive carries: `Versione` of the first row of `TabellaVersione`, the
// one with the lowest Indice. Nothing when the table has no row; the engine's error when it
// cannot be read (3078 when the table is missing).
std::optional<QString> LeggiVersioneMemorizzata(db::Database &archivio);
