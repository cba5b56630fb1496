#pragma once

#include "Esportazione.h"

#include <xlsxwriter.h>

#include <functional>

// Writes the exported sheet into a workbook the caller made and will close: sheet row i + 1
// takes grid row i when the template leaves its column A empty, the template's own cells
// otherwise, and every template cell the grid does not cover is kept. Empty texts leave their
// cell blank.
//
// The rows are read on the calling thread and written by another beside it, so reading the
// archive and writing the file overlap, and the library sees the sheet only from that thread
// until this returns. `avanzamento` is told on the calling thread how many grid rows are
// written, at the pace of RitmoAvanzamento, and of the last once the sheet is complete.
void ScriviFoglio(lxw_workbook *libro, lxw_worksheet *foglio, const ModelloFoglio &modello,
                  const SorgenteRighe &sorgente, const std::function<void(int fatte)> &avanzamento);
