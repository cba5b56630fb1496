#pragma once

#include <climits>

namespace db {

// How long, in bytes as the file system stores them, the file name of an archive the program
// creates may be: a file name holds NAME_MAX (255) bytes, and the names the program makes beside
// the archive or from its name must fit as well. The longest of those today (a process number
// has at most 7 digits; each temporary name of the engine, ".<name>.<pid>.tmp", brings its
// "-journal" too):
// - a restore's safety copy "<name>.<yyyyMMdd-HHmmss>.sicurezza[-<n>]", written under the
//   engine's temporary name: 47 bytes more than the name, and the counter;
// - a backup "<ddMMyy>-<name>", written as ".<that>.<pid>.parziale" under the engine's
//   temporary name: 46;
// - a restore's ".<name>.<pid>.ripristino" under the engine's temporary name: 41;
// - a compaction's ".<name>.compatto-<pid>" under the engine's temporary name: 39;
// - the archive's own "-journal": 8; its lock file "<name without extension>.ldb": at most 4.
// The room left beyond the longest is for a longer unique part in those temporary names.
inline constexpr int MargineNomiAccanto = 64;
inline constexpr int LunghezzaMassimaNomeFileArchivio = NAME_MAX - MargineNomiAccanto;

} // namespace db
