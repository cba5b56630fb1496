/*
 * Installs the shared services' hooks, then routes the journal actions mostra, scarica and
 * occupato to F_Contabrio's matching calls.
 */
#include "CollegaFinestre.h"

#include "journal/F_Contabrio.h"

#include "shared/AzioniFinestre.h"
#include "shared/ui/FinestreDeiServizi.h"

void CollegaFinestre()
{
    CollegaFinestreDeiServizi();
    AzioniGiornale::mostra().imposta([] { F_Contabrio::mostra(); });
    AzioniGiornale::scarica().imposta([] { F_Contabrio::scarica(); });
    AzioniGiornale::occupato().imposta([] { return F_Contabrio::occupata(); });
}
