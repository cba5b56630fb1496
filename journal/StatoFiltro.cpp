/*
 * Converts the filter bar's stored values: visibility letters in both directions, a period button
 * into a day range of the reference year, and the reference-year text into a four-digit year. Also
 * resets the bar while keeping visibility and order.
 */
#include "StatoFiltro.h"

#include "shared/FunzioniPerVariabili.h"
#include "shared/TestiData.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

Visibilita VisibilitaDaLettera(const QString &lettera)
{
    if (lettera == QLatin1String("T"))
        return Visibilita::Tutti;
    if (lettera == QLatin1String("N"))
        return Visibilita::Nascosti;
    return Visibilita::Visibili;
}

QString LetteraVisibilita(Visibilita v)
{
    switch (v) {
    case Visibilita::Tutti:
        return QStringLiteral("T");
    case Visibilita::Nascosti:
        return QStringLiteral("N");
    case Visibilita::Visibili:
        break;
    }
    return QStringLiteral("V");
}

namespace {

struct Limiti {
    const char *inizio;
    const char *fine;
};

// Start and end of each period, day and month; February's end is settled by the year.
constexpr std::array<Limiti, 16> LimitiPeriodi{{
    {"01/01/", "31/01/"},
    {"01/02/", "29/02/"},
    {"01/03/", "31/03/"},
    {"01/04/", "30/04/"},
    {"01/05/", "31/05/"},
    {"01/06/", "30/06/"},
    {"01/07/", "31/07/"},
    {"01/08/", "31/08/"},
    {"01/09/", "30/09/"},
    {"01/10/", "31/10/"},
    {"01/11/", "30/11/"},
    {"01/12/", "31/12/"},
    {"01/01/", "31/03/"},
    {"01/04/", "30/06/"},
    {"01/07/", "30/09/"},
    {"01/10/", "31/12/"},
}};

} // namespace

void ImpostaPeriodo(StatoFiltro &stato, Periodo periodo, int annoCorrente)
{
    // The leading number of annoRif is truncated to a whole year.
    const long long anno = stato.annoRif.isEmpty()
                               ? annoCorrente
                               : static_cast<long long>(std::trunc(NumeroIniziale(stato.annoRif)));
    const QString y = QString::number(anno);
    // The table is indexed by the enum's position, so Periodo's sixteen values must keep the same
    // order as LimitiPeriodi.
    const Limiti &l = LimitiPeriodi[static_cast<size_t>(periodo)];
    stato.daData = QLatin1String(l.inizio) + y;
    stato.aData = QLatin1String(l.fine) + y;
    // 29/02 is tried first; in a year without it DataDaTesto gives an invalid date and the end
    // drops to 28/02. So 2023 ends on 28/02/2023, 2024 on 29/02/2024.
    if (periodo == Periodo::Febbraio && !DataDaTesto(stato.aData).isValid())
        stato.aData = QStringLiteral("28/02/") + y;
}

QStringList AnniRiferimento(int annoCorrente)
{
    QStringList anni;
    // k runs from 1 down to -5, seven years in all: 2025 gives 2026 down to 2020.
    for (int k = 1; k >= -5; --k)
        anni.append(QString::number(annoCorrente + k));
    return anni;
}

QString AnnoRifNormalizzato(const QString &testo, int annoCorrente)
{
    static const QRegularExpression dueCifre(QStringLiteral("^\\d{1,2}$"));
    const QString t = testo.trimmed();
    // One or two digits go through AnnoCompleto. Any other text is read as the year of 01/01/text,
    // so whatever DataDaTesto rejects, the empty text included, becomes the current year.
    if (dueCifre.match(t).hasMatch())
        return QString::number(AnnoCompleto(t.toInt()));
    const QDate d = DataDaTesto(QStringLiteral("01/01/") + t);
    return QString::number(d.isValid() ? d.year() : annoCorrente);
}

void SvuotaFiltro(StatoFiltro &stato)
{
    const Visibilita v = stato.visibilita;
    const bool decrescente = stato.decrescente;
    // Assigning a fresh StatoFiltro returns every field to its default; the two saved values are
    // put back afterwards.
    stato = StatoFiltro{};
    stato.visibilita = v;
    stato.decrescente = decrescente;
}
