/*
 * Moves the journal's field captions and proposal sources between the stored settings and a
 * ParametriCampi value. LeggiParametriCampi reads each key, turning "S" texts into switches and
 * source texts into OrigineProposte; ScriviParametriCampi writes the same keys back, turning
 * switches into "S"/"N" and "1"/"0" and sources into text through TestoOrigine. The two source
 * functions undo each other for the three known texts, so a read followed by a write keeps them.
 * Unknown source text reads as the history and is written back as "STORICO".
 */
#include "ParametriCampi.h"

#include "settings/ListaVoci.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"

namespace {

// Reading compares with Si exactly, so "s", blank or any other text reads as an unchecked switch.
const QString Si = QStringLiteral("S");
const QString No = QStringLiteral("N");

} // namespace

// The history is the fallback: an empty text from an unread setting gives Storico.
OrigineProposte OrigineDaImpostazione(const QString &testo)
{
    if (testo == QLatin1String("TABELLA"))
        return OrigineProposte::Tabella;
    if (testo == QLatin1String("STORICO+TABELLA"))
        return OrigineProposte::StoricoTabella;
    return OrigineProposte::Storico;
}

// Storico breaks out to the shared return, so the fallback text also covers a value outside the
// three listed.
QString TestoOrigine(OrigineProposte origine)
{
    switch (origine) {
    case OrigineProposte::Tabella:
        return QStringLiteral("TABELLA");
    case OrigineProposte::StoricoTabella:
        return QStringLiteral("STORICO+TABELLA");
    case OrigineProposte::Storico:
        break;
    }
    // Round trip: "STORICO+TABELLA" gives StoricoTabella and back the same text, while "xyz" gives
    // Storico and is saved as "STORICO".
    return QStringLiteral("STORICO");
}

ParametriCampi LeggiParametriCampi()
{
    ParametriCampi p;
    p.data = LeggiVariabile(Chiavi::NomeDeiCampi_Data);
    p.descrizione = LeggiVariabile(Chiavi::NomeDeiCampi_Descrizione);
    p.tipo = LeggiVariabile(Chiavi::NomeDeiCampi_Tipo);
    p.origineTipo = OrigineDaImpostazione(LeggiVariabile(Chiavi::NomeDeiCampi_Combo_Tipo));
    p.soggetto = LeggiVariabile(Chiavi::NomeDeiCampi_Soggetto);
    p.origineSoggetto = OrigineDaImpostazione(LeggiVariabile(Chiavi::NomeDeiCampi_Combo_Soggetto));
    p.tipologiaConto = LeggiVariabile(Chiavi::NomeDeiCampi_TipologiaConto);
    p.origineTipologiaConto =
        OrigineDaImpostazione(LeggiVariabile(Chiavi::NomeDeiCampi_Combo_TipologiaConto));
    p.dataCompetenza = LeggiVariabile(Chiavi::NomeDeiCampi_DataCompetenza);
    p.dataCompetenzaAttiva = LeggiVariabile(Chiavi::NomeDeiCampi_DataCompetenza_SN) == Si;
    // Like the switch above, only an exact "S" turns it on.
    p.proponiDataCompetenza = LeggiVariabile(Chiavi::NomeDeiCampi_Proponi_DataCampetenza_SN) == Si;
    p.dare = LeggiVariabile(Chiavi::NomeDeiCampi_Dare);
    p.avere = LeggiVariabile(Chiavi::NomeDeiCampi_Avere);
    // The suggestions switch is stored as a number, not a letter: it is on when the leading
    // number, as an int, is not zero.
    p.suggerimenti = int(NumeroIniziale(LeggiVariabile(Chiavi::Contabrio_Suggerimenti))) != 0;
    return p;
}

void ScriviParametriCampi(const ParametriCampi &p)
{
    ScriviVariabile(Chiavi::NomeDeiCampi_Data, p.data);
    ScriviVariabile(Chiavi::NomeDeiCampi_Descrizione, p.descrizione);
    ScriviVariabile(Chiavi::NomeDeiCampi_Tipo, p.tipo);
    ScriviVariabile(Chiavi::NomeDeiCampi_Combo_Tipo, TestoOrigine(p.origineTipo));
    ScriviVariabile(Chiavi::NomeDeiCampi_Soggetto, p.soggetto);
    ScriviVariabile(Chiavi::NomeDeiCampi_Combo_Soggetto, TestoOrigine(p.origineSoggetto));
    ScriviVariabile(Chiavi::NomeDeiCampi_TipologiaConto, p.tipologiaConto);
    ScriviVariabile(Chiavi::NomeDeiCampi_Combo_TipologiaConto,
                    TestoOrigine(p.origineTipologiaConto));
    ScriviVariabile(Chiavi::NomeDeiCampi_DataCompetenza, p.dataCompetenza);
    // An unchecked switch writes "N", not an empty text, so after a save each switch holds one of
    // the two letters.
    ScriviVariabile(Chiavi::NomeDeiCampi_DataCompetenza_SN, p.dataCompetenzaAttiva ? Si : No);
    ScriviVariabile(Chiavi::NomeDeiCampi_Proponi_DataCampetenza_SN,
                    p.proponiDataCompetenza ? Si : No);
    ScriviVariabile(Chiavi::NomeDeiCampi_Dare, p.dare);
    ScriviVariabile(Chiavi::NomeDeiCampi_Avere, p.avere);
    // "1" and "0" are the numbers the read at the top turns back into on and off.
    ScriviVariabile(Chiavi::Contabrio_Suggerimenti,
                    p.suggerimenti ? QStringLiteral("1") : QStringLiteral("0"));
}

// The three sources and both date switches keep the struct's own values (history, unchecked); only
// the captions and the suggestions switch are set.
ParametriCampi ParametriCampiPredefiniti(bool suggerimenti)
{
    ParametriCampi p;
    p.data = QStringLiteral("Data");
    p.descrizione = QStringLiteral("Descrizione");
    p.tipo = QStringLiteral("Conto");
    p.soggetto = QStringLiteral("Soggetto");
    p.tipologiaConto = QStringLiteral("Causale");
    p.dataCompetenza = QStringLiteral("Data Com.");
    p.dare = QStringLiteral("Dare");
    p.avere = QStringLiteral("Avere");
    p.suggerimenti = suggerimenti;
    return p;
}

QStringList AnteprimaLista(const QString &genere)
{
    QStringList voci = LeggiListaVoci(PercorsoArchivio, genere);
    // Qt counts null and empty strings as equal here, so both kinds of blank entry go, and the
    // remaining entries keep their order.
    voci.removeAll(QString());
    return voci;
}
