#pragma once

#include "Esportazione.h"

class ModelloGriglia;

// The grid's rows as the export writes them: its header row, then every row in the grid's order,
// columns date to income with the texts the grid shows. Rows are read from the model one at a
// time, a block from the archive whenever the model has not got it, so no grid is ever held whole.
SorgenteRighe RigheDellaGriglia(const ModelloGriglia &modello);
