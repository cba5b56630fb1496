/*
 * Builds the journal filter's tail from StatoFiltro. Each set filter appends one AND clause and
 * pushes its values onto valori in the order of its '?' marks. QuerySelezione calls the helpers in
 * a fixed order, so placeholders and values stay aligned. A filter that is not set adds neither
 * SQL nor values.
 */
#include "QuerySelezione.h"

#include "shared/FunzioniPerVariabili.h"
#include "shared/TestiData.h"

#include <cmath>

namespace {

QString iso(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

void testo(CondizioniFiltro &c, const char *colonna, const QString &valore)
{
    if (valore.isEmpty())
        return;
    // Only the fixed column name enters the SQL text; the typed value is bound.
    c.sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(colonna));
    c.valori.append(valore);
}

// Inclusive bounds on a date column; `richiesto` adds the test that a date is there at all.
void intervallo(CondizioniFiltro &c, const char *colonna, const QString &da, const QString &a,
                bool richiesto)
{
    const QDate inizio = DataDaTesto(da);
    const QDate fine = DataDaTesto(a);
    // An unreadable bound is dropped on its own; when both are unreadable, no clause is added, not
    // even the test that a date is present.
    if (!inizio.isValid() && !fine.isValid())
        return;
    const QLatin1String nome(colonna);
    if (inizio.isValid()) {
        c.sql += QStringLiteral(" AND %1 >= ?").arg(nome);
        c.valori.append(iso(inizio));
    }
    if (fine.isValid()) {
        c.sql += QStringLiteral(" AND %1 < ?").arg(nome);
        c.valori.append(iso(fine.addDays(1)));
    }
    // QuerySelezione passes true only for DataCompetenza, so a movement without one is left out
    // whenever a competence bound is set.
    if (richiesto)
        c.sql += QStringLiteral(" AND %1 IS NOT NULL").arg(nome);
}

// An amount never filled in (Null) counts as no amount.
void importi(CondizioniFiltro &c, bool soloEntrate, bool soloUscite)
{
    // With both flags set, both amounts must be non-zero. With one flag, that amount must be
    // non-zero and the other zero or Null.
    if (soloEntrate && soloUscite)
        c.sql += QStringLiteral(" AND Dare <> 0 AND Avere <> 0");
    else if (soloEntrate)
        c.sql += QStringLiteral(" AND Avere <> 0 AND COALESCE(Dare, 0) = 0");
    else if (soloUscite)
        c.sql += QStringLiteral(" AND Dare <> 0 AND COALESCE(Avere, 0) = 0");
}

void anno(CondizioniFiltro &c, const QString &annoRif)
{
    if (annoRif.isEmpty())
        return;
    // A fractional year is cut: 2024.7 gives 2024.
    const double n = std::trunc(NumeroIniziale(annoRif));
    // Years the ISO form cannot write hold no movement.
    if (n < 1 || n > 9998) {
        // A condition that is always false keeps the clause's " AND" form while matching no row.
        c.sql += QStringLiteral(" AND 0");
        return;
    }
    // The limit 9998 keeps y + 1 within four digits: 9998 runs up to 9999-01-01.
    const int y = int(n);
    c.sql += QStringLiteral(" AND Data >= ? AND Data < ?");
    c.valori.append(iso(QDate(y, 1, 1)));
    c.valori.append(iso(QDate(y + 1, 1, 1)));
}

void visibilita(CondizioniFiltro &c, Visibilita v)
{
    switch (v) {
    case Visibilita::Visibili:
        // A Nascosto of Null matches neither this test nor the next one, only Tutti.
        c.sql += QStringLiteral(" AND Nascosto = 0");
        break;
    case Visibilita::Nascosti:
        c.sql += QStringLiteral(" AND Nascosto <> 0");
        break;
    case Visibilita::Tutti:
        break;
    }
}

} // namespace

CondizioniFiltro QuerySelezione(const StatoFiltro &s)
{
    CondizioniFiltro c;
    testo(c, "TipologiaConto", s.tipologiaConto);
    testo(c, "Soggetto", s.soggetto);
    testo(c, "Tipo", s.tipo);
    intervallo(c, "Data", s.daData, s.aData, false);
    importi(c, s.soloEntrate, s.soloUscite);
    anno(c, s.annoRif);
    intervallo(c, "DataCompetenza", s.daDataCompetenza, s.aDataCompetenza, true);
    visibilita(c, s.visibilita);
    return c;
}

QString OrdineGriglia(bool decrescente)
{
    return decrescente ? QStringLiteral(" ORDER BY Data DESC, Indice DESC")
                       : QStringLiteral(" ORDER BY Data, Indice");
}
