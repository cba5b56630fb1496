/*
 * Keeps two fixed tables for the schema creator: the journal fields' settings and the starting
 * account list. Each is a function-local static, built on the first call and handed out by
 * reference, so every caller reads the same list.
 */
#include "ParametriBase.h"

#include "shared/FunzioniPerVariabili.h"

const QList<ImpostazioneCampo> &ImpostazioniCampiPredefinite()
{
    using namespace Chiavi;
    // Each entry holds the key, the value for a new archive and the value for an old-version
    // archive. The old captions differ for Tipo ("Conto"/"Tipo"), TipologiaConto, Dare ("Uscite")
    // and Avere ("Entrate"), and the Combo_Tipo source is "STORICO+TABELLA" only for new archives.
    static const QList<ImpostazioneCampo> impostazioni{
        {NomeDeiCampi_Data, QStringLiteral("Data"), QStringLiteral("Data")},
        {NomeDeiCampi_Descrizione, QStringLiteral("Descrizione"), QStringLiteral("Descrizione")},
        {NomeDeiCampi_Tipo, QStringLiteral("Conto"), QStringLiteral("Tipo")},
        {NomeDeiCampi_Combo_Tipo, QStringLiteral("STORICO+TABELLA"), QStringLiteral("STORICO")},
        {NomeDeiCampi_Soggetto, QStringLiteral("Soggetto"), QStringLiteral("Soggetto")},
        {NomeDeiCampi_Combo_Soggetto, QStringLiteral("STORICO"), QStringLiteral("STORICO")},
        {NomeDeiCampi_TipologiaConto, QStringLiteral("Causale"), QStringLiteral("Tipologia")},
        {NomeDeiCampi_Combo_TipologiaConto, QStringLiteral("STORICO"), QStringLiteral("STORICO")},
        {NomeDeiCampi_DataCompetenza, QStringLiteral("Data Com."), QStringLiteral("Data Com.")},
        {NomeDeiCampi_DataCompetenza_SN, QStringLiteral("N"), QStringLiteral("N")},
        {NomeDeiCampi_Dare, QStringLiteral("Dare"), QStringLiteral("Uscite")},
        {NomeDeiCampi_Avere, QStringLiteral("Avere"), QStringLiteral("Entrate")},
    };
    return impostazioni;
}

const QList<VoceElenco> &VociElencoNuovoArchivio()
{
    // All three entries share the genere "TIPO"; ordine gives their place in the list.
    static const QList<VoceElenco> voci{
        {QStringLiteral("TIPO"), QStringLiteral("CASSA"), 0},
        {QStringLiteral("TIPO"), QStringLiteral("BANCA"), 1},
        {QStringLiteral("TIPO"), QStringLiteral("FUORI CASSA"), 2},
    };
    return voci;
}
