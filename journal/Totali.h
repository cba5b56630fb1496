#pragma once

#include <QString>

// The totals line under the grid: number of movements, total expense, total income and the
// balance, for exactly the movements the grid shows. The grid's refresh sums them in the same
// pass that reads its keys (ModelloGriglia::aggiorna). A movement with no income (0 or Null) adds
// nothing to the income sum, so this is the same as summing only the rows with an income, and
// likewise for the expense.

struct Totali {
    double entrate = 0; // sum of Avere
    double uscite = 0;  // sum of Dare
    qint64 movimenti = 0;
};

struct TestiTotali {
    QString entrate;   // `TotaleEntrate`: "€ 1.234,50"
    QString uscite;    // `TotaleUscite`
    QString saldo;     // `Differenza`: "€ -70,00"
    QString movimenti; // `TotaleMovimenti`: "12", "0"
};

// The four boxes. The totals are rounded to two decimals; the balance is worked out from the
// totals as shown, so it always agrees with them.
TestiTotali TestiDiTotali(const Totali &totali, bool inverti);

// "€ " and the amount rounded to two decimals in the grid's form; a negative total shows its
// sign after the euro sign, as the balance does.
QString TestoTotale(double totale);

// `CalcolaDifferenza_Click`: the balance from the two boxes' texts, expense minus income, or
// income minus expense when `Inverti` is ticked.
QString TestoSaldo(const QString &testoUscite, const QString &testoEntrate, bool inverti);

// The heading `ll_saldo`: the subtraction the balance shows ("USCITE - ENTRATE: ").
QString DidascaliaSaldo(const QString &nomeDare, const QString &nomeAvere, bool inverti);
