#pragma once

// Installs what the layers below ask of the windows above them: the configuration window reloads
// the journal (shared/AzioniFinestre.h). The program runs it once at start-up, before its first
// window; so does every test program.
void CollegaFinestre();
