/*
 * Puts the process-wide globals back to their start-of-program values between tests. The retry
 * counter, access check, folders, flags, printer names and field captions each go to empty, false
 * or zero. A test then starts from the same state as the one before it.
 */
#include "support/StatoDelProcesso.h"

#include "journal/ImpostazioniGiornale.h"
#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"

void AzzeraStatoDelProcesso()
{
    // Zero is the fresh count, unlike the spent budget that TentativiEsauriti sets.
    PoliticaErrori::impostaContatore(0);

    AccessoConsentito = false;
    DimenticaAccessoVerificato();

    // Tests point it at a folder of their own, which goes with the test.
    CartellaProgramma.clear();

    ParametriDaRileggere = false;
    SalvataggioSilenzioso = false;
    VersioneArchivio.clear();

    VisualizzazioneLogo.clear();
    VisualizzazioneIntestazione.clear();
    CartellaBackup.clear();
    NomeStampante.clear();
    StampanteConfigurata.clear();
    StampanteDisponibile = false;

    DataCompetenzaAttiva = false;
    PropostaDataCompetenza = false;
    // Each caption of the journal's fields is emptied as one list, so none keeps a name from an
    // earlier test.
    for (QString *didascalia :
         {&NomeCampoData, &NomeCampoDescrizione, &NomeCampoTipo, &NomeCampoSoggetto,
          &NomeCampoTipologiaConto, &NomeCampoDataCompetenza, &NomeCampoDare, &NomeCampoAvere})
        didascalia->clear();
    CartellaEsportazione.clear();
    StampanteCorrente.clear();
}
