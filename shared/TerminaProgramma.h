#pragma once

#include <functional>

// Ends the program at once: open archives are closed, no window's close handling runs.
// Used for a wrong password, an archive newer than the program and the error counter's limit.
[[noreturn]] void TerminaProgramma(int codice = 0);

// Tests replace the ending with a function that throws, so the call can be observed.
// An empty function puts the real ending back.
void impostaTerminaProgramma(std::function<void(int)> sostituto);
