#pragma once

#include "StatoFiltro.h"

#include <QString>
#include <QVariantList>

// The filter clauses of the journal, in one place. The grid, the totals, the print and the
// charts put them after a head of their own that ends with a condition ("WHERE Indice > 0"), so
// every clause starts with " AND".
//
// Every value the user typed travels as a bound parameter, never inside the SQL text: a quote in
// a party's name needs no doubling and cannot break the statement.
struct CondizioniFiltro {
    QString sql;         // " AND ..." clauses with '?' placeholders, or empty
    QVariantList valori; // one value per '?', in order
};

// In this order: category, party, account, movement dates, income or expense only, reference
// year, competence dates, visibility.
//  - Text filters compare whole texts ignoring letter case, accented letters too (the columns'
//    collation); a text of blanks is not empty and filters on blanks.
//  - Dates are bound as ISO texts, both bounds inclusive: "to 31/01/2024" is "Data < 2024-02-01",
//    so a stored time of day on the last day still counts. An unreadable date gives no bound.
//  - The reference year is a date range on Data (2024: from 2024-01-01 to before 2025-01-01),
//    which the index on Data serves.
//  - A competence bound also demands a competence date.
CondizioniFiltro QuerySelezione(const StatoFiltro &stato);

// " ORDER BY Data DESC, Indice DESC" or " ORDER BY Data, Indice": ties of date go by the
// movement's number in the same direction.
QString OrdineGriglia(bool decrescente);
