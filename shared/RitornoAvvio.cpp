#include "RitornoAvvio.h"

namespace {
std::function<void()> &registrato()
{
    static std::function<void()> ritorno;
    return ritorno;
}
} // namespace

void impostaRitornoAvvio(std::function<void()> ritorno)
{
    registrato() = std::move(ritorno);
}

bool RitornaAllAvvio()
{
    if (!registrato())
        return false;
    registrato()();
    return true;
}
