#pragma once

// Installs what the windows below the journal ask of the journal and of the configuration
// window (shared/AzioniFinestre.h): the launcher shows the journal, the configuration window
// reloads it. The program runs it once at start-up, before its first window.
void CollegaFinestre();
