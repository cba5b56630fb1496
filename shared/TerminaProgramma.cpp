#include "TerminaProgramma.h"

#include "Aggancio.h"
#include "FileLavoro.h"
#include "db/Database.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
Aggancio<void(int)> &sostituto()
{
    static Aggancio<void(int)> a;
    return a;
}
} // namespace

void TerminaProgramma(int codice)
{
    // A replacement, when a test installed one, must not return; if it does, end anyway.
    if (sostituto().sostituito())
        sostituto()(codice);
    db::chiudiTuttiGliArchivi();
    RimuoviCartellaLavoroPrivata();
    std::fflush(nullptr);
    _exit(codice);
}

void impostaTerminaProgramma(std::function<void(int)> nuovo)
{
    sostituto().imposta(std::move(nuovo));
}
