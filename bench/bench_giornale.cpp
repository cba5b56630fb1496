// The journal's refresh, lookup lists and scrolling on large archives, each beside the floor
// of the same work done straight on SQLite's C API on the same archive in the same run.
//
// Counters: pavimento_ms is the floor's mean time, rapporto the journal's time over the floor's,
// byte_per_riga the grid model's own bytes per shown movement, heap_per_riga the growth of the
// heap the refresh leaves behind, per shown movement.

#include "ArchivioGrande.h"

#include "journal/ListeRicerca.h"
#include "journal/ModelloGriglia.h"
#include "journal/Totali.h"
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"

#include <QCoreApplication>
#include <QFile>

#include "shared/db/Sqlite.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;

double secondiDa(Orologio::time_point t0)
{
    return std::chrono::duration<double>(Orologio::now() - t0).count();
}

using Connessione = db::ConnessionePtr;

Connessione apriGrezza(const QString &percorso)
{
    sqlite3 *c = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    db::registraFunzioni(c);
    return Connessione(c);
}

// The floor of a refresh: the keys in the shown order through the best index, then the three
// totals in one pass, nothing else.
struct Pavimento {
    const char *chiavi;
    const char *somme;
    bool conAnno;
};

void pavimento(sqlite3 *c, const Pavimento &p, int anno)
{
    const QByteArray da = QStringLiteral("%1-01-01").arg(anno).toLatin1();
    const QByteArray a = QStringLiteral("%1-01-01").arg(anno + 1).toLatin1();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(c, p.chiavi, -1, &s, nullptr);
    if (p.conAnno) {
        sqlite3_bind_text(s, 1, da.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, a.constData(), -1, SQLITE_STATIC);
    }
    std::vector<qint32> chiavi;
    while (sqlite3_step(s) == SQLITE_ROW)
        chiavi.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(chiavi.data());

    sqlite3_prepare_v2(c, p.somme, -1, &s, nullptr);
    if (p.conAnno) {
        sqlite3_bind_text(s, 1, da.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, a.constData(), -1, SQLITE_STATIC);
    }
    sqlite3_step(s);
    double somme = sqlite3_column_double(s, 0) + sqlite3_column_double(s, 1);
    benchmark::DoNotOptimize(somme);
    sqlite3_finalize(s);
}

constexpr Pavimento PavimentoTutto{
    "SELECT Indice FROM TabellaMovimenti INDEXED BY \"auto|TabellaMovimenti|NascostoData\" "
    "WHERE Nascosto = 0 ORDER BY Data DESC, Indice DESC",
    "SELECT SUM(Avere), SUM(Dare), COUNT(*) FROM TabellaMovimenti NOT INDEXED WHERE Nascosto = 0",
    false};
constexpr Pavimento PavimentoAnno{
    "SELECT Indice FROM TabellaMovimenti INDEXED BY \"auto|TabellaMovimenti|NascostoData\" "
    "WHERE Nascosto = 0 AND Data >= ? AND Data < ? ORDER BY Data DESC, Indice DESC",
    "SELECT SUM(Avere), SUM(Dare), COUNT(*) FROM TabellaMovimenti INDEXED BY "
    "\"auto|TabellaMovimenti|NascostoData\" WHERE Nascosto = 0 AND Data >= ? AND Data < ?",
    true};

constexpr int AnnoDiProva = PrimoAnnoArchivioGrande + AnniArchivioGrande / 2;

std::size_t heapInUso()
{
    return mallinfo2().uordblks;
}

// The journal's refresh: grid keys, the rows first in view, the totals and their texts.
void aggiorna(ModelloGriglia &m, const QString &percorso, const StatoFiltro &stato)
{
    m.aggiorna(percorso, stato);
    const TestiTotali t = TestiDiTotali(CalcolaTotali(percorso, stato), false);
    benchmark::DoNotOptimize(t.saldo.constData());
    for (int c = 0; c < ModelloGriglia::NumeroColonne; ++c)
        benchmark::DoNotOptimize(m.testo(m.primaRigaVisibile(), c).constData());
}

void BM_Aggiornamento(benchmark::State &state, bool conAnno)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    StatoFiltro stato;
    if (conAnno)
        stato.annoRif = QString::number(AnnoDiProva);
    const Pavimento &p = conAnno ? PavimentoAnno : PavimentoTutto;
    Connessione grezza = apriGrezza(percorso);

    double giornale = 0, minimo = 0;
    std::size_t memoria = 0, heap = 0, righe = 0;
    for (auto _ : state) {
        auto t0 = Orologio::now();
        {
            const std::size_t prima = heapInUso();
            ModelloGriglia m;
            aggiorna(m, percorso, stato);
            const double s = secondiDa(t0);
            heap = heapInUso() - prima;
            memoria = m.memoriaOccupata();
            righe = std::size_t(m.rowCount());
            state.SetIterationTime(s);
            giornale += s;
        }
        t0 = Orologio::now();
        pavimento(grezza.get(), p, AnnoDiProva);
        minimo += secondiDa(t0);
    }
    const double n = double(state.iterations());
    state.counters["righe"] = double(righe);
    state.counters["pavimento_ms"] = minimo / n * 1e3;
    state.counters["rapporto"] = giornale / minimo;
    state.counters["byte_per_riga"] = double(memoria) / double(righe ? righe : 1);
    state.counters["heap_per_riga"] = double(heap) / double(righe ? righe : 1);
}

void BM_ListeRicerca(benchmark::State &state)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    const OriginiListe origini{OrigineLista::StoricoTabella, OrigineLista::StoricoTabella,
                               OrigineLista::StoricoTabella};
    Connessione grezza = apriGrezza(percorso);
    const char *colonne[] = {"Tipo", "Soggetto", "TipologiaConto"};
    double giornale = 0, minimo = 0;
    std::size_t voci = 0;
    for (auto _ : state) {
        auto t0 = Orologio::now();
        const ListeRicerca l = CaricaListe(percorso, origini);
        const double s = secondiDa(t0);
        state.SetIterationTime(s);
        giornale += s;
        voci = std::size_t(l.tipo.size() + l.soggetto.size() + l.tipologiaConto.size());

        t0 = Orologio::now();
        for (const char *col : colonne) {
            const QByteArray sql =
                QStringLiteral("WITH RECURSIVE v(x) AS (SELECT (SELECT %1 FROM TabellaMovimenti "
                               "WHERE %1 > '' ORDER BY %1 LIMIT 1) UNION ALL SELECT (SELECT %1 "
                               "FROM TabellaMovimenti WHERE %1 > v.x ORDER BY %1 LIMIT 1) FROM v "
                               "WHERE v.x IS NOT NULL) SELECT x FROM v WHERE x IS NOT NULL")
                    .arg(QLatin1String(col))
                    .toLatin1();
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(grezza.get(), sql.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        minimo += secondiDa(t0);
    }
    state.counters["voci"] = double(voci);
    state.counters["pavimento_ms"] = minimo / double(state.iterations()) * 1e3;
    state.counters["rapporto"] = giornale / minimo;
}

// Every cell of the rows in view, as a paint asks for them.
void dipingi(const ModelloGriglia &m, int prima)
{
    for (int r = prima; r < prima + ModelloGriglia::RigheInVista; ++r)
        for (int c = 0; c < ModelloGriglia::NumeroColonne; ++c)
            benchmark::DoNotOptimize(m.data(m.index(r, c)));
}

// Scrolling: a jump to a far page of the grid, whose paint shows its rows blank; the queued
// step that reads them; the repaint that shows them.
void BM_Scorrimento(benchmark::State &state)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    StatoFiltro stato;
    stato.visibilita = Visibilita::Tutti;
    ModelloGriglia m;
    m.aggiorna(percorso, stato);
    const int righe = m.rowCount();
    std::uint64_t passo = 0;
    int prima = 0;
    for (auto _ : state) {
        passo = passo * 6364136223846793005ull + 1442695040888963407ull;
        prima = int((passo >> 33) % std::uint64_t(righe - ModelloGriglia::RigheInVista));
        dipingi(m, prima);
        QCoreApplication::processEvents();
        dipingi(m, prima);
    }
    if (m.data(m.index(prima, ModelloGriglia::ColDescrizione)).toString().isEmpty())
        state.SkipWithError("the rows in view were never read");
}

// The fixed cost every data procedure pays: opening the archive (lock file, connection, schema)
// and closing it.
void BM_AperturaArchivio(benchmark::State &state)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    for (auto _ : state) {
        db::Database archivio = db::Database::apri(percorso);
        archivio.apriRecordset(QStringLiteral("SELECT 1 FROM TabellaMovimenti LIMIT 1"));
        archivio.chiudi();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Aggiornamento, nessun_filtro, false)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aggiornamento, un_anno, true)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeRicerca)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AperturaArchivio)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scorrimento)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
