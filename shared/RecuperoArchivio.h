#pragma once

#include <QString>

// What a later run does when it finds an archive gone and work files that may hold its data.

// Before a missing archive is made anew: a complete compacted or restored copy of it that a
// stopped copy of the program left beside its path (db::FileProvvisorio) is put back there; a
// work file that may hold its data elsewhere (the work folder's "compatto.mdb" and "vecchio.mdb"
// of an older version's compaction) is shown to the user with where it lies. Answers false in
// that last case: no empty archive may then take the place of the data. True when the archive
// is there (again) or nothing holds its data.
bool RecuperaArchivioMancante(const QString &archivio, const QString &cartellaLavoro);
