// The spreadsheet export of the whole grid on large archives: rows per second and the heap's
// peak growth while it runs, beside the floor of the bare library writing as many rows of the
// same shape in constant-memory mode.
//
// Counters: righe_al_s the export's rows per second, pavimento_righe_al_s the floor's,
// rapporto the export's time over the floor's, picco_heap_MB the largest growth of the heap in
// use during the export.

#include "ArchivioGrande.h"

#include "journal/Esportazione.h"
#include "journal/ModelloGriglia.h"
#include "journal/RigheEsportate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <xlsxwriter.h>

namespace {

using Orologio = std::chrono::steady_clock;

double secondiDa(Orologio::time_point t0)
{
    return std::chrono::duration<double>(Orologio::now() - t0).count();
}

std::size_t heapInUso()
{
    return mallinfo2().uordblks;
}

// The bare library: `righe` rows of eight short texts, one amount blank.
void pavimento(const QString &percorso, int righe)
{
    lxw_workbook_options opzioni{};
    opzioni.constant_memory = LXW_TRUE;
    opzioni.use_zip64 = LXW_TRUE;
    lxw_workbook *libro = workbook_new_opt(QFile::encodeName(percorso).constData(), &opzioni);
    lxw_worksheet *foglio = workbook_add_worksheet(libro, "Foglio1");
    const char *testi[] = {"05/03/2017", "Movimento di prova", "CASSA", "Rossi", "Spese", "",
                           "1.234,50"};
    for (int r = 0; r < righe; ++r)
        for (lxw_col_t c = 0; c < 7; ++c)
            if (*testi[c])
                worksheet_write_string(foglio, lxw_row_t(r), c, testi[c], nullptr);
    workbook_close(libro);
}

void BM_Esportazione(benchmark::State &state)
{
    const QString archivio = ArchivioGrande(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("05.03.2024.xlsx"));
    StatoFiltro tutti;
    tutti.visibilita = Visibilita::Tutti;

    double esportazione = 0, minimo = 0;
    std::size_t picco = 0;
    int righe = 0;
    for (auto _ : state) {
        auto t0 = Orologio::now();
        {
            ModelloGriglia griglia;
            griglia.aggiorna(archivio, tutti);
            const SorgenteRighe sorgente = RigheDellaGriglia(griglia);
            righe = sorgente.righe;
            const std::size_t base = heapInUso();
            ScriviEsportazione(file, ModelloFoglio{}, sorgente, [&](int) {
                picco = std::max(picco, heapInUso() - std::min(base, heapInUso()));
            });
        }
        const double s = secondiDa(t0);
        state.SetIterationTime(s);
        esportazione += s;

        t0 = Orologio::now();
        pavimento(dir.filePath(QStringLiteral("pavimento.xlsx")), righe);
        minimo += secondiDa(t0);
    }
    const double n = double(state.iterations());
    state.counters["righe"] = righe;
    state.counters["righe_al_s"] = righe / (esportazione / n);
    state.counters["pavimento_righe_al_s"] = righe / (minimo / n);
    state.counters["rapporto"] = esportazione / minimo;
    state.counters["picco_heap_MB"] = double(picco) / 1e6;
}

} // namespace

BENCHMARK(BM_Esportazione)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
