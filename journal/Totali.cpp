/*
 * Formats the totals line. Each total becomes "€ " plus its rounded amount. The balance is
 * recomputed from those formatted texts, so it matches the boxes the user sees.
 */
#include "Totali.h"

#include "shared/Importi.h"

namespace {
const QString Euro = QStringLiteral("€ ");
}

QString TestoTotale(double totale)
{
    const QString importo = FormattaImporto(totale);
    // An empty result from FormattaImporto is shown as 0,00.
    return Euro + (importo.isEmpty() ? QStringLiteral("0,00") : importo);
}

QString TestoSaldo(const QString &testoUscite, const QString &testoEntrate, bool inverti)
{
    const double u = ConvertiInImporto(testoUscite);
    const double e = ConvertiInImporto(testoEntrate);
    // With expense 100 and income 30 this gives 70, or -70 when inverti is set.
    return Euro + FormattaImporto(inverti ? e - u : u - e);
}

TestiTotali TestiDiTotali(const Totali &totali, bool inverti)
{
    TestiTotali t;
    t.entrate = TestoTotale(totali.entrate);
    t.uscite = TestoTotale(totali.uscite);
    t.saldo = TestoSaldo(t.uscite, t.entrate, inverti);
    t.movimenti = QString::number(totali.movimenti);
    return t;
}

QString DidascaliaSaldo(const QString &nomeDare, const QString &nomeAvere, bool inverti)
{
    return inverti ? nomeAvere + QStringLiteral(" - ") + nomeDare + QStringLiteral(": ")
                   : nomeDare + QStringLiteral(" - ") + nomeAvere + QStringLiteral(": ");
}
