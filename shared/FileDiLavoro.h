#pragma once

#include <QString>

#include <chrono>

// The work files that compactions and backups leave when they are stopped half way (the program
// killed, a crash, a power cut), and what a later run does with them.

// The compacted copy of an archive, complete and flushed to the disk, as it waits to be renamed
// over the archive: hidden, beside the archive, named after it and after this process.
QString FileCompattoPer(const QString &archivio);

// Removes from `cartella` the work files of runs that were stopped: the hidden partial and
// complete copies of compactions and backups and the backup's working copies, each named with
// the number of the process that made it. Only those whose name, leading dots aside, begins
// with `inizio`, whose
// process no longer runs and that nobody has written for `etaMinima` go: a copy being written by
// a program on another computer of a network share keeps changing.
void RimuoviFileDiLavoroAbbandonati(const QString &cartella, const QString &inizio = {},
                                    std::chrono::seconds etaMinima = std::chrono::hours(1));

// Before a missing archive is made anew: a complete compacted copy of it left beside its path is
// put back there; a work file that may hold its data elsewhere (the work folder's "compatto.mdb"
// and "vecchio.mdb" of an older version's compaction, a backup's working copy) is shown to the
// user with where it lies. Answers false in that last case: no empty archive may then take the
// place of the data. True when the archive is there (again) or nothing holds its data.
bool RecuperaArchivioMancante(const QString &archivio, const QString &cartellaLavoro);
