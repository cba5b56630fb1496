#pragma once

#include "shared/PoliticaErrori.h"

// While alive, the retry policy's pause does not sleep: for tests that count the policy's
// answers and retries, not the time they take. Counts the pauses asked for.
class PausaSostituita {
public:
    PausaSostituita()
    {
        PoliticaErrori::impostaPausa([this](double) { ++m_pause; });
    }
    ~PausaSostituita() { PoliticaErrori::impostaPausa({}); }
    PausaSostituita(const PausaSostituita &) = delete;
    PausaSostituita &operator=(const PausaSostituita &) = delete;

    int pause() const { return m_pause; }

private:
    int m_pause = 0;
};
