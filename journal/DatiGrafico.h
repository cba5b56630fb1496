#pragma once

#include "StatoFiltro.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The monthly chart's data, apart from the window: twelve months by four series, each series the
// sums of one measure over one year.

inline constexpr int MesiGrafico = 12;
inline constexpr int SerieGrafico = 4;

// Twelve monthly sums, January first.
using SommeMensili = std::array<double, MesiGrafico>;

// A series that takes no part (an unticked year) is empty; a year without movements is zeros.
using SerieMensile = std::optional<SommeMensili>;

struct DatiGrafico {
    std::array<SerieMensile, SerieGrafico> serie;
};

// "Gen." to "Dic.": the chart's row labels.
const QStringList &EtichetteMesi();

// The journal's filter as the chart reads it: the account, party and category filters and the
// income-only and expense-only ticks. Dates, reference year, competence dates and visibility
// are left out, so hidden movements and movements outside the grid's period count.
StatoFiltro FiltroGrafico(const StatoFiltro &giornale);

// `CalcolaSpese` and `CalcolaEntrate`: the year's expense (Dare) or income (Avere) month by month,
// under `filtro` as FiltroGrafico gives it. One grouped query for the twelve months; both
// limits of each month are inclusive, a stored time of day on the last day included. The query
// runs under the shared retry policy; a month whose reading failed stays 0. A year the archive's
// dates cannot hold has no movement.
SommeMensili CalcolaSpese(const QString &percorsoArchivio, const StatoFiltro &filtro, int anno);
SommeMensili CalcolaEntrate(const QString &percorsoArchivio, const StatoFiltro &filtro, int anno);

// A year label as the redraw reads it: its whole text as a whole number (blanks around it
// allowed), nothing when it is none.
std::optional<int> AnnoDaEtichetta(const QString &etichetta);

// A year label moved by one year with "+" or "-": the number at the start of the caption plus
// `passo`, written back as plain digits.
QString AnnoSpostato(const QString &etichetta, int passo);

// What the chart's controls hold when it is redrawn.
struct RichiestaGrafico {
    StatoFiltro filtro; // the journal's filter bar; FiltroGrafico is applied here
    bool confronto = false;
    QString anno;                               // `Anno`: the single year
    std::array<QString, SerieGrafico> anni;     // `Anno1` .. `Anno4`
    std::array<bool, SerieGrafico> abilitati{}; // `AbilitaAnno1` .. `AbilitaAnno4`
    bool entrate = true;                        // `Entrate` selected, else `Uscite`
};

// The redraw's data work. Single year: series 1 the expense, series 2 the income of `anno`,
// 3 and 4 empty. Comparison: series k the chosen measure in year k when that year is ticked,
// else empty. A year label that is no number leaves its series empty.
DatiGrafico CalcolaDatiGrafico(const QString &percorsoArchivio, const RichiestaGrafico &r);

// The four kinds of chart, by the exact text of the kind box; any other text is no kind.
enum class TipoGrafico { Isogramma, Isogramma3D, Linee, Linee3D };
std::optional<TipoGrafico> TipoDaTesto(const QString &testo);
const QStringList &TestiTipiGrafico();
