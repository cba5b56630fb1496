#pragma once

#include "Esportazione.h"

class ModelloGriglia;

// The grid's rows as the export writes them: its header row of captions, then its movements in
// the grid's order, columns date to income with the values the grid shows: dates as dates,
// amounts as numbers rounded to the cent, a blank where the grid shows none. The movements are
// those of the grid's last refresh, read from its archive a block at a time while the export
// goes, so no grid is ever held whole; the archive stays open for those reads while the source
// lives, so keep it no longer than the export.
SorgenteRighe RigheDellaGriglia(const ModelloGriglia &modello);
