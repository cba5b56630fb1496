#pragma once

#include "shared/TerminaProgramma.h"

#include <cstdio>
#include <cstdlib>

// Thrown in place of ending the process, so a test can see that the program would have ended.
struct ProgrammaTerminato {
    int codice;
};

// Outside a TerminazioneOsservata, the program ending at once is a fault: the test program
// stops with a failure instead of leaving quietly, which would count as a pass and skip the
// tests after it. Every test program installs this before its first test.
inline void vietaTerminazione()
{
    impostaTerminaProgramma([](int codice) {
        std::fprintf(stderr,
                     "FAIL: the program ended at once (code %d) where no test expected it\n",
                     codice);
        std::fflush(stderr);
        std::abort();
    });
}

// Replaces the program's ending while alive.
class TerminazioneOsservata {
public:
    TerminazioneOsservata()
    {
        impostaTerminaProgramma([](int codice) { throw ProgrammaTerminato{codice}; });
    }
    ~TerminazioneOsservata() { vietaTerminazione(); }
    TerminazioneOsservata(const TerminazioneOsservata &) = delete;
    TerminazioneOsservata &operator=(const TerminazioneOsservata &) = delete;
};
