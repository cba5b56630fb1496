/*
 * Turns TabellaMovimenti into the monthly chart's series. sommeMensili sums Dare or Avere over one
 * year with a single grouped query, and CalcolaDatiGrafico decides which year and which measure
 * each of the four series takes. The journal's filter is first narrowed by FiltroGrafico, and each
 * year label is read by AnnoDaEtichetta. Each sum opens the archive, reads it under EsecutoreDati
 * and closes it again on its own.
 */
#include "DatiGrafico.h"

#include "QuerySelezione.h"

#include "shared/FunzioniPerVariabili.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

#include <QDate>

#include <cmath>

namespace {

enum class Misura { Uscite, Entrate };

// The first and the last year whose 1 January the stored ISO dates can write and follow.
constexpr int PrimoAnno = 1;
constexpr int UltimoAnno = 9998;

SommeMensili sommeMensili(const QString &percorso, const StatoFiltro &filtro, int anno,
                          Misura misura)
{
    // Zero-filled, so a year out of range, a month without rows or a failed read all give 0.
    SommeMensili somme{};
    if (anno < PrimoAnno || anno > UltimoAnno)
        return somme;
    const QLatin1String colonna(misura == Misura::Uscite ? "Dare" : "Avere");
    // The filter's extra conditions come after the date range, so their bound values must follow
    // the two dates in valori.
    const CondizioniFiltro condizioni = QuerySelezione(filtro);
    // The month is the ISO date's own digits: a range on Data that its index serves, then one
    // group per month, instead of a scan per month.
    const QString sql = QStringLiteral("SELECT CAST(substr(Data, 6, 2) AS INTEGER) AS Mese, "
                                       "SUM(%1) AS Somma FROM TabellaMovimenti WHERE Indice > 0 "
                                       "AND %1 <> 0 AND Data >= ? AND Data < ?")
                            .arg(colonna) +
                        condizioni.sql + QStringLiteral(" GROUP BY Mese");
    // For anno 2023 the bounds are "2023-01-01" and "2024-01-01"; a row dated "2023-03-15" gives
    // Mese 3 and lands in somme[2].
    QVariantList valori{QDate(anno, 1, 1).toString(Qt::ISODate),
                        QDate(anno + 1, 1, 1).toString(Qt::ISODate)};
    valori.append(condizioni.valori);

    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    esegui([&] { archivio = db::Database::apri(percorso); });
    esegui([&] { rs = archivio.apriRecordset(sql, valori); });
    esegui([&] {
        for (; rs.impostato() && !rs.eof(); rs.muoviSuccessivo()) {
            const int mese = rs.campo(QStringLiteral("Mese")).toInt();
            // A month outside 1 to 12, as a malformed date would give, is skipped so the index
            // stays inside the array.
            if (mese >= 1 && mese <= MesiGrafico)
                somme[std::size_t(mese - 1)] = rs.campo(QStringLiteral("Somma")).toDouble();
        }
    });
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
    return somme;
}

// A label that is no number gives an empty series rather than zeros, so the series takes no part.
SerieMensile serieDellAnno(const QString &percorso, const StatoFiltro &filtro,
                           const QString &etichetta, Misura misura)
{
    const std::optional<int> anno = AnnoDaEtichetta(etichetta);
    if (!anno)
        return std::nullopt;
    return sommeMensili(percorso, filtro, *anno, misura);
}

} // namespace

const QStringList &EtichetteMesi()
{
    static const QStringList mesi{
        QStringLiteral("Gen."), QStringLiteral("Feb."), QStringLiteral("Mar."),
        QStringLiteral("Apr."), QStringLiteral("Mag."), QStringLiteral("Giu."),
        QStringLiteral("Lug."), QStringLiteral("Ago."), QStringLiteral("Set."),
        QStringLiteral("Ott."), QStringLiteral("Nov."), QStringLiteral("Dic.")};
    return mesi;
}

// Only the listed fields are copied into a fresh StatoFiltro; visibility is forced to Tutti, and
// every other field keeps its default.
StatoFiltro FiltroGrafico(const StatoFiltro &giornale)
{
    StatoFiltro f;
    f.tipo = giornale.tipo;
    f.soggetto = giornale.soggetto;
    f.tipologiaConto = giornale.tipologiaConto;
    f.soloEntrate = giornale.soloEntrate;
    f.soloUscite = giornale.soloUscite;
    f.visibilita = Visibilita::Tutti;
    return f;
}

SommeMensili CalcolaSpese(const QString &percorsoArchivio, const StatoFiltro &filtro, int anno)
{
    return sommeMensili(percorsoArchivio, filtro, anno, Misura::Uscite);
}

SommeMensili CalcolaEntrate(const QString &percorsoArchivio, const StatoFiltro &filtro, int anno)
{
    return sommeMensili(percorsoArchivio, filtro, anno, Misura::Entrate);
}

std::optional<int> AnnoDaEtichetta(const QString &etichetta)
{
    bool numero = false;
    // " 2023 " gives 2023; "2023a" gives nothing.
    const int anno = etichetta.trimmed().toInt(&numero);
    if (!numero)
        return std::nullopt;
    return anno;
}

QString AnnoSpostato(const QString &etichetta, int passo)
{
    // The leading number is truncated toward zero and the step is added in 64 bits: a caption
    // starting with 2023 and passo -1 gives "2022".
    const double n = std::trunc(NumeroIniziale(etichetta));
    return QString::number(qint64(n) + passo);
}

DatiGrafico CalcolaDatiGrafico(const QString &percorsoArchivio, const RichiestaGrafico &r)
{
    const StatoFiltro filtro = FiltroGrafico(r.filtro);
    DatiGrafico dati;
    if (!r.confronto) {
        dati.serie[0] = serieDellAnno(percorsoArchivio, filtro, r.anno, Misura::Uscite);
        dati.serie[1] = serieDellAnno(percorsoArchivio, filtro, r.anno, Misura::Entrate);
        return dati;
    }
    // In comparison one measure serves all four series; an unticked year keeps its series empty.
    const Misura misura = r.entrate ? Misura::Entrate : Misura::Uscite;
    for (std::size_t k = 0; k < SerieGrafico; ++k) {
        if (r.abilitati[k])
            dati.serie[k] = serieDellAnno(percorsoArchivio, filtro, r.anni[k], misura);
    }
    return dati;
}

std::optional<TipoGrafico> TipoDaTesto(const QString &testo)
{
    const QStringList &tipi = TestiTipiGrafico();
    // The match is exact and case-sensitive, and the index is cast straight to TipoGrafico, so
    // "Linee" at index 2 gives Linee.
    const auto i = tipi.indexOf(testo);
    if (i < 0)
        return std::nullopt;
    return TipoGrafico(i);
}

const QStringList &TestiTipiGrafico()
{
    static const QStringList tipi{QStringLiteral("Isogramma"), QStringLiteral("Isogramma 3D"),
                                  QStringLiteral("Linee"), QStringLiteral("Linee 3D")};
    return tipi;
}
