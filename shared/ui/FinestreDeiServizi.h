#pragma once

// Installs the windows the shared services show without opening them themselves: the access
// check's password prompt (F_Pass) and the retry policy's busy notice (Attendere). Run once at
// start-up, with the program's other hooks (app/CollegaFinestre.h).
void CollegaFinestreDeiServizi();
