#pragma once

#include <QtGlobal>

#include <algorithm>
#include <utility>

// Where things stand on a journal page, in tenths of a millimetre on A4 landscape, and how many
// pages a number of movements takes: every row has the same height, so the page count and the
// rows of any page come from arithmetic, without painting a page first.
namespace Impaginazione {

inline constexpr int Larghezza = 2970;
inline constexpr int Altezza = 2100;
inline constexpr int Margine = 100;
// The company header, the title and the filter values: first page only.
inline constexpr int Testata = 400;
inline constexpr int IntestazioneColonne = 60;
inline constexpr int Riga = 34;
inline constexpr int Piede = 80;
// The totals and the balance, after the last row.
inline constexpr int Totali = 190;

// Room for rows on a page, between the column heads and the footer.
constexpr int Corpo(bool primaPagina)
{
    return Altezza - 2 * Margine - Piede - IntestazioneColonne - (primaPagina ? Testata : 0);
}
inline constexpr int RighePrimaPagina = Corpo(true) / Riga;
inline constexpr int RigheAltrePagine = Corpo(false) / Riga;

struct Pagine {
    qint64 righe = 0;

    // The totals go under the last row, or on a page of their own when it has no room left.
    int numero() const
    {
        if (righe <= RighePrimaPagina)
            return righe * Riga + Totali <= Corpo(true) ? 1 : 2;
        const qint64 dopo = righe - RighePrimaPagina;
        const qint64 piene = (dopo + RigheAltrePagine - 1) / RigheAltrePagine;
        const qint64 sullUltima = dopo - (piene - 1) * RigheAltrePagine;
        return int(1 + piene + (sullUltima * Riga + Totali <= Corpo(false) ? 0 : 1));
    }

    // The first row of a page and how many rows it shows.
    std::pair<qint64, int> righeDi(int pagina) const
    {
        const qint64 inizio =
            pagina == 0 ? 0 : RighePrimaPagina + qint64(pagina - 1) * RigheAltrePagine;
        const int capienza = pagina == 0 ? RighePrimaPagina : RigheAltrePagine;
        const qint64 quante = std::max<qint64>(0, std::min<qint64>(capienza, righe - inizio));
        return {std::min(inizio, righe), int(quante)};
    }
};

} // namespace Impaginazione
