#pragma once

#include "shared/TerminaProgramma.h"

// Thrown in place of ending the process, so a test can see that the program would have ended.
struct ProgrammaTerminato {
    int codice;
};

// Replaces the program's ending while alive.
class TerminazioneOsservata {
public:
    TerminazioneOsservata()
    {
        impostaTerminaProgramma([](int codice) { throw ProgrammaTerminato{codice}; });
    }
    ~TerminazioneOsservata() { impostaTerminaProgramma({}); }
    TerminazioneOsservata(const TerminazioneOsservata &) = delete;
    TerminazioneOsservata &operator=(const TerminazioneOsservata &) = delete;
};
