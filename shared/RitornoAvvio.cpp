/*
 * Keeps one process-wide function that shows the launcher again, called only once registered.
 */
#include "RitornoAvvio.h"

#include "Aggancio.h"

namespace {
Aggancio<void()> &registrato()
{
    static Aggancio<void()> ritorno;
    return ritorno;
}
} // namespace

void impostaRitornoAvvio(std::function<void()> ritorno)
{
    registrato().imposta(std::move(ritorno));
}

bool RitornaAllAvvio()
{
    // Without a registered launcher the caller learns so through false.
    if (!registrato().sostituito())
        return false;
    registrato()();
    return true;
}
