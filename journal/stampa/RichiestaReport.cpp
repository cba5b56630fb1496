/*
 * Turns the filter bar's state into a report request: a selection formula in the engine's
 * {Table.field} syntax, two sort keys and nine "name;value;TRUE" parameters. The formula starts
 * from indice > 0, and each helper appends an " and" clause only for a filter that is set, so an
 * empty filter bar selects every movement with a positive index.
 */
#include "RichiestaReport.h"

#include "shared/FunzioniPerVariabili.h"
#include "shared/FunzioniTesto.h"
#include "shared/TestiData.h"

#include <cmath>

namespace {

const QString Campo = QStringLiteral("{TabellaMovimenti.%1}");

QString campo(const char *nome)
{
    return Campo.arg(QLatin1String(nome));
}

void testo(QString &f, const char *nome, const QString &valore)
{
    // An empty box adds no clause.
    if (valore.isEmpty())
        return;
    // The value is quoted with its single quotes doubled, so a quote typed in the box cannot end
    // the literal.
    f += QStringLiteral(" and  ") + campo(nome) + QStringLiteral(" = '") + RaddoppiaApici(valore) +
         QStringLiteral("' ");
}

// A bound counts when its box holds a date; the box's text goes in as typed.
void intervallo(QString &f, const char *nome, const QString &da, const QString &a)
{
    const auto limite = [&](const QString &testoData, const char *operatore) {
        // A bound whose text is not a date is left out; each bound is checked on its own.
        if (!DataDaTesto(testoData).isValid())
            return;
        // The text goes into datevalue exactly as typed, not reformatted.
        f += QStringLiteral(" and ") + campo(nome) + QLatin1String(operatore) +
             QStringLiteral(" datevalue( '") + testoData + QStringLiteral("') ");
    };
    limite(da, " >=");
    limite(a, " <=");
}

void importi(QString &f, bool soloEntrate, bool soloUscite)
{
    // Both ticks together keep only rows with both amounts non-zero; a single tick keeps rows
    // where only that side is non-zero.
    if (soloEntrate && soloUscite)
        f += QStringLiteral(" and {TabellaMovimenti.dare} <> 0 and {TabellaMovimenti.avere} <> 0 ");
    else if (soloEntrate)
        f += QStringLiteral(" and {TabellaMovimenti.avere} <> 0 and {TabellaMovimenti.dare} = 0 ");
    else if (soloUscite)
        f += QStringLiteral(" and {TabellaMovimenti.dare} <> 0 and {TabellaMovimenti.avere} = 0 ");
}

// The year as a whole number; one no date can have is written as 0, which no movement has.
void anno(QString &f, const QString &annoRif)
{
    if (annoRif.isEmpty())
        return;
    const double n = std::trunc(NumeroIniziale(annoRif));
    // Anything outside 0–99999, NaN included, becomes 0; e.g. 123456 selects year 0.
    const qint64 y = n >= 0 && n <= 99999 ? qint64(n) : 0;
    f += QStringLiteral(" and year({TabellaMovimenti.data}) = ") + QString::number(y) +
         QStringLiteral(" ");
}

void visibilita(QString &f, Visibilita v)
{
    switch (v) {
    case Visibilita::Visibili:
        f += QStringLiteral(" and {TabellaMovimenti.nascosto} = false ");
        break;
    case Visibilita::Nascosti:
        f += QStringLiteral(" and {TabellaMovimenti.nascosto} = true ");
        break;
    case Visibilita::Tutti:
        break;
    }
}

QString parametro(const char *nome, const QString &valore)
{
    // The same shape that parametroLetto in ReportGiornale splits apart again.
    return QLatin1String(nome) + QLatin1Char(';') + valore + QStringLiteral(";TRUE");
}

} // namespace

QString FormulaSelezione(const StatoFiltro &s)
{
    QString f = QStringLiteral(" {TabellaMovimenti.indice} > 0 ");
    testo(f, "tipologiaconto", s.tipologiaConto);
    testo(f, "soggetto", s.soggetto);
    testo(f, "tipo", s.tipo);
    intervallo(f, "data", s.daData, s.aData);
    intervallo(f, "datacompetenza", s.daDataCompetenza, s.aDataCompetenza);
    importi(f, s.soloEntrate, s.soloUscite);
    anno(f, s.annoRif);
    visibilita(f, s.visibilita);
    return f;
}

std::array<QString, 2> CampiOrdinamento(bool decrescente)
{
    const QString segno = decrescente ? QStringLiteral("-") : QStringLiteral("+");
    // Date first, index second as the tie-break, both with the same sign.
    return {segno + campo("data"), segno + campo("indice") + QLatin1Char(' ')};
}

std::array<QString, 9> ParametriReport(const StatoFiltro &s, const TestiParametri &t)
{
    // The header switch is on unless both texts are exactly "0"; an empty text counts as on.
    const bool intestazione = t.visualizzazioneIntestazione != QLatin1String("0") ||
                              t.visualizzazioneLogo != QLatin1String("0");
    return {
        parametro("Dadata", s.daData),
        parametro("adata", s.aData),
        parametro("Tipo", s.tipo),
        parametro("soggetto", s.soggetto),
        parametro("Tipologia", s.tipologiaConto),
        parametro("VisualizzaLogoIntestazione",
                  intestazione ? QStringLiteral("1") : QStringLiteral("0")),
        parametro("DaDataCom", s.daDataCompetenza),
        parametro("aDataCom", s.aDataCompetenza),
        parametro("TotDifferenza",
                  QLatin1Char('(') + t.didascaliaSaldo + t.saldo + QLatin1Char(')')),
    };
}

RichiestaReport CostruisciRichiesta(const QString &percorsoArchivio, const StatoFiltro &stato,
                                    const TestiParametri &testi, bool anteprima,
                                    const std::optional<StampanteReport> &stampante)
{
    RichiestaReport r;
    // The same archive path fills both data slots; apri opens only the first.
    r.fileDati = {percorsoArchivio, percorsoArchivio};
    r.formulaSelezione = FormulaSelezione(stato);
    r.campiOrdinamento = CampiOrdinamento(stato.decrescente);
    r.parametri = ParametriReport(stato, testi);
    // The name apri checks, case-insensitively, before anything else.
    r.fileReport = QStringLiteral("stampa.rpt");
    r.stampante = stampante;
    r.destinazione = anteprima ? DestinazioneAnteprima : DestinazioneStampante;
    // Without AzioneEsegui, EseguiRichiesta does nothing.
    r.azione = AzioneEsegui;
    return r;
}
