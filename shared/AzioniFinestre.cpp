/*
 * Defines the journal's three actions as steps with no work of their own, so each must be
 * installed before it is called.
 */
#include "AzioniFinestre.h"

// Each expands to an accessor over a function-local static, created on first call, so installers
// and callers in any file share one instance.
#define CONTABRIO_AZIONE(Tipo, nome)                                                               \
    Aggancio<Tipo> &nome()                                                                         \
    {                                                                                              \
        static Aggancio<Tipo> azione;                                                              \
        return azione;                                                                             \
    }

namespace AzioniGiornale {
CONTABRIO_AZIONE(void(), mostra)
CONTABRIO_AZIONE(void(), scarica)
CONTABRIO_AZIONE(bool(), occupato)
} // namespace AzioniGiornale
