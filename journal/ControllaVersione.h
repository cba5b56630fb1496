#pragma once

#include <QString>

// Compares the schema version stored in the archive at PercorsoArchivio (`TabellaVersione`,
// first row) with the program's version v, by their digits alone ("2.2.0" is 220):
// - no row: the schema is checked and completed, then v is stored; no message;
// - older (or empty): the schema is checked and completed, v is stored and
//   "E' stato eseguito un aggiornamento" is shown;
// - the same: nothing;
// - newer: the user is told the program must be updated, and the program ends.
// The journal's load calls it with VersioneProgramma.
//
// The new version is stored only when the archive really has every column of the schema
// afterwards; otherwise the user is told, and the stored version stays, so the next start
// tries the upgrade again.
void ControllaVersione(const QString &v);
