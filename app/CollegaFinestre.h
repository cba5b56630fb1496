#pragma once

// Installs what the layers below ask of the windows above them: the shared services' password
// prompt and busy notice (shared/ui/FinestreDeiServizi.h), and the configuration window's reload
// of the journal (shared/AzioniFinestre.h). The program runs it once at start-up, before its
// first window; so does every test program.
void CollegaFinestre();
