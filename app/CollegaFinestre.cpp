#include "CollegaFinestre.h"

#include "journal/F_Contabrio.h"

#include "shared/AzioniFinestre.h"

void CollegaFinestre()
{
    AzioniGiornale::mostra().imposta([] { F_Contabrio::mostra(); });
    AzioniGiornale::scarica().imposta([] { F_Contabrio::scarica(); });
    AzioniGiornale::occupato().imposta([] { return F_Contabrio::occupata(); });
}
