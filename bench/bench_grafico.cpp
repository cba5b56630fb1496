// The data work of a chart redraw on large archives, beside the floor of the same grouped
// queries run straight on SQLite's C API on the same archive in the same run.
//
// Counters: pavimento_ms is the floor's mean time, rapporto the redraw's time over the floor's,
// query the grouped queries one redraw runs.

#include "ArchivioGrande.h"

#include "journal/DatiGrafico.h"
#include "shared/db/Collazione.h"
#include "shared/db/Sqlite.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

using Orologio = std::chrono::steady_clock;

double secondiDa(Orologio::time_point t0)
{
    return std::chrono::duration<double>(Orologio::now() - t0).count();
}

const int AnnoCentrale = PrimoAnnoArchivioGrande() + AnniArchivioGrande / 2;

// One series on the raw connection: the same query the chart runs, without the engine.
void seriePavimento(sqlite3 *c, const char *colonna, int anno)
{
    const QByteArray sql = QStringLiteral("SELECT CAST(substr(Data, 6, 2) AS INTEGER) AS Mese, "
                                          "SUM(%1) FROM TabellaMovimenti WHERE Indice > 0 AND "
                                          "%1 <> 0 AND Data >= ? AND Data < ? GROUP BY Mese")
                               .arg(QLatin1String(colonna))
                               .toLatin1();
    const QByteArray da = QStringLiteral("%1-01-01").arg(anno).toLatin1();
    const QByteArray a = QStringLiteral("%1-01-01").arg(anno + 1).toLatin1();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(c, sql.constData(), -1, &s, nullptr);
    sqlite3_bind_text(s, 1, da.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, a.constData(), -1, SQLITE_STATIC);
    double somme[MesiGrafico + 1] = {};
    while (sqlite3_step(s) == SQLITE_ROW)
        somme[sqlite3_column_int(s, 0) % (MesiGrafico + 1)] = sqlite3_column_double(s, 1);
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(somme);
}

void BM_RidisegnoGrafico(benchmark::State &state, bool confronto)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    sqlite3 *grezza = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &grezza, SQLITE_OPEN_READONLY,
                    nullptr);
    const db::ConnessionePtr connessione(grezza);
    db::registraFunzioni(grezza);

    RichiestaGrafico r;
    r.anno = QString::number(AnnoCentrale);
    r.confronto = confronto;
    r.abilitati = {true, true, true, true};
    for (std::size_t k = 0; k < SerieGrafico; ++k)
        r.anni[k] = QString::number(AnnoCentrale - int(k));

    double ridisegno = 0, minimo = 0;
    for (auto _ : state) {
        auto t0 = Orologio::now();
        const DatiGrafico dati = CalcolaDatiGrafico(percorso, r);
        benchmark::DoNotOptimize(dati.serie.data());
        const double s = secondiDa(t0);
        state.SetIterationTime(s);
        ridisegno += s;

        t0 = Orologio::now();
        if (confronto) {
            for (int k = 0; k < SerieGrafico; ++k)
                seriePavimento(grezza, "Avere", AnnoCentrale - k);
        } else {
            seriePavimento(grezza, "Dare", AnnoCentrale);
            seriePavimento(grezza, "Avere", AnnoCentrale);
        }
        minimo += secondiDa(t0);
    }
    const double n = double(state.iterations());
    state.counters["query"] = confronto ? SerieGrafico : 2;
    state.counters["pavimento_ms"] = minimo / n * 1e3;
    state.counters["rapporto"] = ridisegno / minimo;
}

} // namespace

BENCHMARK_CAPTURE(BM_RidisegnoGrafico, anno_singolo, false)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RidisegnoGrafico, confronto_quattro_anni, true)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
