// The journal's refresh, lookup lists, scrolling and opening on large archives, each beside the
// floor of the same statements done straight on SQLite's C API on the same archive in the same
// run. The floor opens and closes its connection as the program does for each refresh: the
// program may not hold the archive between two events.
//
// Counters: pavimento_ms / pavimento_us is the floor's mean time, rapporto the journal's time over
// the floor's, byte_per_riga the grid model's own bytes per shown movement, heap_per_riga the
// growth of the heap the refresh leaves behind, per shown movement. Benchmarks that repeat show
// the median and the worst ("max") of their repetitions.

#include "ArchivioGrande.h"
#include "Confronto.h"
#include "Grezzo.h"

#include "journal/ListeRicerca.h"
#include "journal/ModelloGriglia.h"
#include "journal/QuerySelezione.h"
#include "journal/Totali.h"
#include "shared/db/Database.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <vector>

namespace {

std::size_t heapInUso()
{
    return mallinfo2().uordblks;
}

// The filters the journal is refreshed under.
enum class Filtro { AnnoCorrente, TuttiGliAnni, Conto, Soggetto, Tipologia };

StatoFiltro statoDi(Filtro f)
{
    StatoFiltro s;
    switch (f) {
    case Filtro::AnnoCorrente: // as the journal opens
        s.annoRif = QString::number(QDate::currentDate().year());
        break;
    case Filtro::TuttiGliAnni:
        break;
    case Filtro::Conto:
        s.tipo = QString::fromStdString(ValoreFrequente(CampoFrequente::Tipo));
        break;
    case Filtro::Soggetto:
        s.soggetto = QString::fromStdString(ValoreFrequente(CampoFrequente::Soggetto));
        break;
    case Filtro::Tipologia:
        s.tipologiaConto = QString::fromStdString(ValoreFrequente(CampoFrequente::TipologiaConto));
        break;
    }
    return s;
}

// The journal's refresh: grid keys and totals, the rows first in view, the totals' texts.
void aggiorna(ModelloGriglia &m, const QString &percorso, const StatoFiltro &stato)
{
    m.aggiorna(percorso, stato);
    const TestiTotali t = TestiDiTotali(m.totali(), false);
    benchmark::DoNotOptimize(t.saldo.constData());
    const int prima = m.primaRigaVisibile();
    for (int r = prima; r < std::min(m.rowCount(), prima + ModelloGriglia::RigheInVista); ++r)
        for (int c = 0; c < ModelloGriglia::NumeroColonne; ++c)
            benchmark::DoNotOptimize(m.testo(r, c).constData());
}

void BM_Aggiornamento(benchmark::State &state, Filtro filtro)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    const StatoFiltro stato = statoDi(filtro);
    Confronto confronto(state);
    std::size_t memoria = 0, heap = 0, righe = 0;
    qint64 righeGrezze = 0;
    for (auto _ : state) {
        ModelloGriglia m;
        // Read outside the timed parts; the floor frees all it takes.
        const std::size_t prima = heapInUso();
        confronto.misura([&] { aggiorna(m, percorso, stato); },
                         [&] {
                             db::ConnessionePtr grezza = ApriGrezza(percorso);
                             righeGrezze = AggiornamentoGrezzo(grezza.get(), stato);
                         });
        const std::size_t dopo = heapInUso();
        heap = dopo - std::min(prima, dopo);
        memoria = m.memoriaOccupata();
        righe = std::size_t(m.rowCount());
    }
    if (righeGrezze != qint64(righe))
        state.SkipWithError("the journal and the floor found different movements");
    confronto.riporta();
    state.counters["righe"] = double(righe);
    state.counters["byte_per_riga"] = double(memoria) / double(righe ? righe : 1);
    state.counters["heap_per_riga"] = double(heap) / double(righe ? righe : 1);
}

// The lists' data: the three lookup lists from the managed entries and the history.
void BM_ListeRicerca(benchmark::State &state)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    const OriginiListe origini{OrigineLista::StoricoTabella, OrigineLista::StoricoTabella,
                               OrigineLista::StoricoTabella};
    Confronto confronto(state);
    std::size_t voci = 0, vociGrezze = 0;
    for (auto _ : state) {
        confronto.misura(
            [&] {
                const ListeRicerca l = CaricaListe(percorso, origini);
                voci = std::size_t(l.tipo.voci.size() + l.soggetto.voci.size() +
                                   l.tipologiaConto.voci.size());
            },
            [&] {
                db::ConnessionePtr grezza = ApriGrezza(percorso);
                vociGrezze = ListeGrezze(grezza.get());
            });
    }
    // Each list adds its separator.
    if (vociGrezze + 3 != voci)
        state.SkipWithError("the lists and the floor read different values");
    confronto.riporta();
    state.counters["voci"] = double(voci);
}

// Every cell of the rows in view, as a paint asks for them.
void dipingi(const ModelloGriglia &m, int prima)
{
    for (int r = prima; r < prima + ModelloGriglia::RigheInVista; ++r)
        for (int c = 0; c < ModelloGriglia::NumeroColonne; ++c)
            benchmark::DoNotOptimize(m.data(m.index(r, c)));
}

// Scrolling: a jump to a far page of the grid, whose paint shows its rows blank; the queued
// step that reads them; the repaint that shows them. The floor reads the same block of rows by
// their keys.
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
    Confronto confronto(state);
    for (auto _ : state) {
        passo = passo * 6364136223846793005ull + 1442695040888963407ull;
        prima = int((passo >> 33) % std::uint64_t(righe - ModelloGriglia::RigheInVista));
        confronto.misura(
            [&] {
                dipingi(m, prima);
                QCoreApplication::processEvents();
                dipingi(m, prima);
            },
            [&] {
                db::ConnessionePtr grezza = ApriGrezza(percorso);
                const int da = prima / ModelloGriglia::RigheBlocco * ModelloGriglia::RigheBlocco;
                const int a = std::min(righe, da + ModelloGriglia::RigheBlocco);
                QVariantList chiavi;
                for (int i = da; i < a; ++i)
                    chiavi.append(m.chiave(i));
                db::IstruzionePtr blocco =
                    PreparaGrezza(grezza.get(), SqlRigheGriglia(a - da), chiavi);
                while (sqlite3_step(blocco.get()) == SQLITE_ROW)
                    for (int k = 0; k < sqlite3_column_count(blocco.get()); ++k)
                        benchmark::DoNotOptimize(sqlite3_column_text(blocco.get(), k));
            });
    }
    if (m.data(m.index(prima, ModelloGriglia::ColDescrizione)).toString().isEmpty())
        state.SkipWithError("the rows in view were never read");
    confronto.riporta();
}

// The fixed cost every data procedure pays: opening the archive (lock file, connection, schema)
// and closing it; the floor opens a raw connection and runs the same statement.
void BM_AperturaArchivio(benchmark::State &state)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    const QString sql = QStringLiteral("SELECT 1 FROM TabellaMovimenti LIMIT 1");
    Confronto confronto(state);
    for (auto _ : state) {
        confronto.misura(
            [&] {
                db::Database archivio = db::Database::apri(percorso);
                archivio.apriRecordset(sql);
                archivio.chiudi();
            },
            [&] {
                db::ConnessionePtr grezza = ApriGrezza(percorso);
                db::IstruzionePtr uno = PreparaGrezza(grezza.get(), sql);
                sqlite3_step(uno.get());
            });
    }
    confronto.riporta(true);
}

} // namespace

BENCHMARK_CAPTURE(BM_Aggiornamento, anno_corrente, Filtro::AnnoCorrente)->Apply(RipetutoA100kEA1M);
BENCHMARK_CAPTURE(BM_Aggiornamento, tutti_gli_anni, Filtro::TuttiGliAnni)->Apply(RipetutoA100kEA1M);
BENCHMARK_CAPTURE(BM_Aggiornamento, conto, Filtro::Conto)->Apply(RipetutoA100kEA1M);
BENCHMARK_CAPTURE(BM_Aggiornamento, soggetto, Filtro::Soggetto)->Apply(RipetutoA100kEA1M);
BENCHMARK_CAPTURE(BM_Aggiornamento, tipologia, Filtro::Tipologia)->Apply(RipetutoA100kEA1M);
BENCHMARK(BM_ListeRicerca)->Apply(RipetutoA100kEA1M);
BENCHMARK(BM_AperturaArchivio)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scorrimento)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
