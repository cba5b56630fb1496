#pragma once

#include "FileProvvisorio.h"

#include <climits>

namespace db {

// How long, in bytes as the file system stores them, the file name of an archive the program
// creates may be. A file name holds NAME_MAX (255) bytes, and the names the program makes beside
// the archive or from its name must fit as well. Every file written whole before it takes its
// name is first written under a provisional name, with its journal: ByteAggiuntiProvvisorio more
// than the final name. The longest final names made from an archive's name:
// - a restore's safety copy "<name>.<yyyyMMdd-HHmmss>.sicurezza", with "-<n>" when one of the
//   same second stands there already: 26 bytes, and up to 5 for the counter;
// - a backup "<ddMMyy>-<name>": 7;
// - the archive itself, compacted or restored in place: 0;
// - besides those, the archive's own "-journal" (8) and its lock file "<name without
//   extension>.ldb" (at most 4).
inline constexpr int MargineNomiAccanto = 26 + 5 + ByteAggiuntiProvvisorio;
inline constexpr int LunghezzaMassimaNomeFileArchivio = NAME_MAX - MargineNomiAccanto;

} // namespace db
