#pragma once

#include "shared/Aggancio.h"

// What the windows below the journal and the configuration window may ask of them. The journal
// installs the real actions at start-up (app/CollegaFinestre.h); until then nothing is
// loaded and every action does nothing.

namespace AzioniGiornale {
// Loads the program's journal when it is not loaded, then shows it.
Aggancio<void()> &mostra();
// Unloads the journal.
Aggancio<void()> &scarica();
// Whether the journal is loaded.
Aggancio<bool()> &caricato();
// Whether a procedure of the loaded journal is under way: it may not be unloaded then.
Aggancio<bool()> &occupato();
} // namespace AzioniGiornale

namespace AzioniConfigurazione {
// The manual backup of the configuration window, loaded hidden when it is not.
Aggancio<void()> &backup();
} // namespace AzioniConfigurazione
