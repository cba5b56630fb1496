#include "CollegaFinestre.h"

#include "journal/F_Contabrio.h"

#include "settings/F_Configurazioni.h"
#include "shared/AzioniFinestre.h"

void CollegaFinestre()
{
    AzioniGiornale::mostra().imposta([] { F_Contabrio::mostra(); });
    AzioniGiornale::scarica().imposta([] { F_Contabrio::scarica(); });
    AzioniGiornale::caricato().imposta([] { return F_Contabrio::caricata() != nullptr; });
    AzioniGiornale::occupato().imposta([] { return F_Contabrio::occupata(); });
    AzioniConfigurazione::backup().imposta([] { F_Configurazioni::BackupArchivio(); });
}
