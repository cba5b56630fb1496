#pragma once

#include "shared/PoliticaErrori.h"

// While alive, the retry policy has no retries left: every busy failure is skipped at once, in
// every data procedure run meanwhile. The budget is one procedure's, set back when the outermost
// one ends; this object is that outermost procedure, so the budget stays spent from one call to
// the next and is set back when it goes.
class TentativiEsauriti {
public:
    TentativiEsauriti() { PoliticaErrori::impostaContatore(PoliticaErrori::LimiteTentativi); }
    TentativiEsauriti(const TentativiEsauriti &) = delete;
    TentativiEsauriti &operator=(const TentativiEsauriti &) = delete;

private:
    PoliticaErrori::Procedura m_procedura;
};
