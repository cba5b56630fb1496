#pragma once

#include "shared/PoliticaErrori.h"

#include <functional>
#include <utility>

// While alive, the retry policy's pause does not sleep: for tests that count the policy's
// answers and retries, not the time they take. Counts the pauses asked for, and after each runs
// `dopoLaPausa` with the count so far: there a test lets go of what kept the policy waiting.
// Declared after whatever that callback touches, so the hook is gone before it is, whichever way
// the test ends.
class PausaSostituita {
public:
    explicit PausaSostituita(std::function<void(int pause)> dopoLaPausa = {})
        : m_dopoLaPausa(std::move(dopoLaPausa))
    {
        PoliticaErrori::impostaPausa([this](double) {
            ++m_pause;
            if (m_dopoLaPausa)
                m_dopoLaPausa(m_pause);
        });
    }
    ~PausaSostituita() { PoliticaErrori::impostaPausa({}); }
    PausaSostituita(const PausaSostituita &) = delete;
    PausaSostituita &operator=(const PausaSostituita &) = delete;

    int pause() const { return m_pause; }

private:
    int m_pause = 0;
    std::function<void(int pause)> m_dopoLaPausa;
};
