#include "TerminaProgramma.h"

#include "db/Database.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
std::function<void(int)> &sostituto()
{
    static std::function<void(int)> f;
    return f;
}
} // namespace

void TerminaProgramma(int codice)
{
    if (sostituto()) {
        sostituto()(codice);
        // A replacement must not return; if it does, end anyway.
    }
    db::chiudiTuttiGliArchivi();
    std::fflush(nullptr);
    _exit(codice);
}

void impostaTerminaProgramma(std::function<void(int)> nuovo)
{
    sostituto() = std::move(nuovo);
}
