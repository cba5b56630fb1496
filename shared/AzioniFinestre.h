#pragma once

#include "shared/Aggancio.h"

// What the configuration window, below the journal, asks of it: "Chiudi" reloads the journal and
// waits while a journal procedure is under way. The real actions are installed at start-up
// (app/CollegaFinestre.h); one called before that stops the program.

namespace AzioniGiornale {
// Loads the program's journal when it is not loaded, then shows it.
Aggancio<void()> &mostra();
// Unloads the journal.
Aggancio<void()> &scarica();
// Whether a procedure of the loaded journal is under way: it may not be unloaded then.
Aggancio<bool()> &occupato();
} // namespace AzioniGiornale
