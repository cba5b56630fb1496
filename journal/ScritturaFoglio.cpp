#include "ScritturaFoglio.h"

#include "PassaggioRighe.h"
#include "RitmoAvanzamento.h"

#include "shared/TestiData.h"

#include <QScopeGuard>

#include <algorithm>
#include <set>
#include <thread>

namespace {

// The serial number a spreadsheet stores for a day: days since 30/12/1899. Spreadsheets count
// a 29 February 1900 that never was, so only from March 1900 on does the count agree with the
// calendar; an earlier day has no serial.
std::optional<double> serialeDelGiorno(const QDate &giorno)
{
    static const qint64 Origine = QDate(1899, 12, 30).toJulianDay();
    if (!giorno.isValid() || giorno < QDate(1900, 3, 1))
        return std::nullopt;
    return double(giorno.toJulianDay() - Origine);
}

// The sheet's cells as they are written, with the two number formats made once per workbook.
class Celle {
public:
    Celle(lxw_workbook *libro, lxw_worksheet *foglio)
        : m_foglio(foglio)
        , m_importo(workbook_add_format(libro))
        , m_data(workbook_add_format(libro))
    {
        format_set_num_format(m_importo, "#,##0.00");
        format_set_num_format(m_data, "dd/mm/yyyy");
    }

    // A cell of the template, as it was there.
    void scrivi(int riga, int colonna, const QVariant &valore)
    {
        const auto r = lxw_row_t(riga);
        const auto c = lxw_col_t(colonna);
        if (valore.typeId() == QMetaType::Double)
            worksheet_write_number(m_foglio, r, c, valore.toDouble(), nullptr);
        else if (valore.typeId() == QMetaType::Bool)
            worksheet_write_boolean(m_foglio, r, c, valore.toBool(), nullptr);
        else
            testo(r, c, valore.toString());
    }

    // A cell of the grid.
    void scrivi(int riga, int colonna, const CellaEsportata &cella)
    {
        const auto r = lxw_row_t(riga);
        const auto c = lxw_col_t(colonna);
        if (const auto *importo = std::get_if<double>(&cella)) {
            worksheet_write_number(m_foglio, r, c, *importo, m_importo);
        } else if (const auto *giorno = std::get_if<QDate>(&cella)) {
            if (const std::optional<double> seriale = serialeDelGiorno(*giorno))
                worksheet_write_number(m_foglio, r, c, *seriale, m_data);
            else
                testo(r, c, TestoDaData(*giorno));
        } else {
            testo(r, c, std::get<QString>(cella));
        }
    }

private:
    void testo(lxw_row_t r, lxw_col_t c, const QString &testo)
    {
        if (!testo.isEmpty())
            worksheet_write_string(m_foglio, r, c, testo.toUtf8().constData(), nullptr);
    }

    lxw_worksheet *m_foglio;
    lxw_format *m_importo;
    lxw_format *m_data;
};

constexpr int ColonneGriglia = int(std::tuple_size_v<RigaEsportata>);

// The grid's row takes its eight columns whole, blanks included; the template keeps the columns
// beyond them, and the whole row where the grid gives none.
void scriviRiga(Celle &celle, const ModelloFoglio &modello, int r,
                const std::optional<RigaEsportata> &riga)
{
    if (const auto m = modello.celle.find(r); m != modello.celle.end())
        for (const auto &[colonna, valore] : m->second)
            if (!riga || colonna >= ColonneGriglia)
                celle.scrivi(r, colonna, valore);
    if (riga)
        for (int c = 0; c < ColonneGriglia; ++c)
            celle.scrivi(r, c, (*riga)[std::size_t(c)]);
}

} // namespace

void ScriviFoglio(lxw_workbook *libro, lxw_worksheet *foglio, const ModelloFoglio &modello,
                  const SorgenteRighe &sorgente, const std::function<void(int fatte)> &avanzamento)
{
    Celle celle(libro, foglio);
    const int ultimaDelModello = modello.celle.empty() ? -1 : modello.celle.rbegin()->first;
    const int righe = std::max(sorgente.righe, ultimaDelModello + 1);
    // The rows the template keeps for itself, told apart before the writer starts: from then on
    // only the writer reads the template's cells.
    std::set<int> delModello;
    for (const auto &[r, celleRiga] : modello.celle)
        if (modello.colonnaAPiena(r))
            delModello.insert(r);
    const auto dallaGriglia = [&](int r) { return r < sorgente.righe && !delModello.contains(r); };

    PassaggioRighe passaggio;
    const std::jthread scrittore([&] {
        const auto fine = qScopeGuard([&] { passaggio.fine(); });
        for (int r = 0; r < righe; ++r) {
            std::optional<RigaEsportata> riga;
            if (dallaGriglia(r) && !(riga = passaggio.prendi()))
                return;
            scriviRiga(celle, modello, r, riga);
            passaggio.scritte(std::min(r + 1, sorgente.righe));
        }
    });
    // However this ends, the writer waits for no row that will not come, and the thread is
    // joined before the caller closes the workbook.
    const auto chiudi = qScopeGuard([&] { passaggio.chiudi(); });

    RitmoAvanzamento ritmo(sorgente.righe, avanzamento);
    for (int r = 0; r < sorgente.righe; ++r) {
        if (dallaGriglia(r))
            passaggio.metti(sorgente.riga(r));
        // The end is told once, below, when the writer is done.
        ritmo.fatte(std::min(passaggio.scritte(), sorgente.righe - 1));
    }
    passaggio.spedisci();
    passaggio.chiudi();
    passaggio.aspettaFine();
    ritmo.fatte(sorgente.righe);
}
