#pragma once

#include <functional>

// The way back from the journal to the launcher. The launcher registers how it shows itself
// again; the journal's "Disconnetti" calls RitornaAllAvvio before it closes, so the program
// always has a visible window.
void impostaRitornoAvvio(std::function<void()> ritorno);

// Shows the launcher again; answers false when no launcher registered itself.
bool RitornaAllAvvio();
