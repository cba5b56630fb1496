// The journal print on large archives: the preview's first page at a million movements, and a
// PDF of a hundred thousand written in bounded memory, each beside the floor of reading the same
// rows straight from SQLite's C API in the same run.
//
// Counters: pavimento_ms is the floor's mean time, rapporto the print's time over the floor's,
// pagine the document's pages, picco_heap_MB the largest growth of the heap while the PDF was
// painted, picco_byte_per_riga the same per printed movement.

#include "ArchivioGrande.h"

#include "journal/stampa/ReportGiornale.h"
#include "journal/stampa/RichiestaReport.h"
#include "shared/StampaPagine.h"
#include "shared/db/Collazione.h"
#include "shared/db/Sqlite.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <sqlite3.h>

namespace {

using Orologio = std::chrono::steady_clock;

double secondiDa(Orologio::time_point t0)
{
    return std::chrono::duration<double>(Orologio::now() - t0).count();
}

void assicuraApplicazione()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char nome[] = "contabrio_bench";
    static char *argv[] = {nome, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication applicazione(argc, argv);
}

// The journal's default filter, all years: the visible movements, newest first.
RichiestaReport richiestaTutto(const QString &percorso)
{
    return CostruisciRichiesta(percorso, StatoFiltro{},
                               {QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("USCITE - ENTRATE: "), QStringLiteral("€ 0,00")},
                               true, std::nullopt);
}

// The floor: the keys in the shown order and the sums, then `righe` rows' fields, raw.
void pavimento(const QString &percorso, int righe)
{
    sqlite3 *c = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    db::ConnessionePtr connessione(c);
    db::registraFunzioni(c);
    const char *const sql[] = {
        "SELECT Indice FROM TabellaMovimenti WHERE Nascosto = 0 ORDER BY Data DESC, Indice DESC",
        "SELECT SUM(Avere), SUM(Dare) FROM TabellaMovimenti WHERE Nascosto = 0"};
    for (const char *testo : sql) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(c, testo, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(c,
                       "SELECT Data, Descrizione, Tipo, Soggetto, TipologiaConto, DataCompetenza, "
                       "Dare, Avere FROM TabellaMovimenti WHERE Nascosto = 0 ORDER BY Data DESC, "
                       "Indice DESC LIMIT ?",
                       -1, &s, nullptr);
    sqlite3_bind_int(s, 1, righe);
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int k = 0; k < 8; ++k)
            benchmark::DoNotOptimize(sqlite3_column_text(s, k));
    sqlite3_finalize(s);
}

// Opening the print and painting page 1 as the preview shows it.
void BM_AnteprimaPrimaPagina(benchmark::State &state)
{
    assicuraApplicazione();
    const QString percorso = ArchivioGrande(int(state.range(0)));
    double stampa = 0, minimo = 0;
    int pagine = 0;
    for (auto _ : state) {
        auto t0 = Orologio::now();
        {
            ReportGiornale::Apertura a = ReportGiornale::apri(richiestaTutto(percorso));
            QImage foglio(1123, 794, QImage::Format_RGB32);
            foglio.setDotsPerMeterX(3780);
            foglio.setDotsPerMeterY(3780);
            foglio.fill(Qt::white);
            QPainter p(&foglio);
            a.report->disegnaPagina(p, 0);
            pagine = a.report->numeroPagine();
        }
        const double s = secondiDa(t0);
        state.SetIterationTime(s);
        stampa += s;
        t0 = Orologio::now();
        pavimento(percorso, Impaginazione::RighePrimaPagina);
        minimo += secondiDa(t0);
    }
    const double n = double(state.iterations());
    state.counters["pagine"] = pagine;
    state.counters["pavimento_ms"] = minimo / n * 1e3;
    state.counters["rapporto"] = stampa / minimo;
}

// The pages of a report, with the heap looked at after each one.
class PaginePesate final : public SorgentePagine {
public:
    explicit PaginePesate(SorgentePagine &pagine)
        : m_pagine(pagine)
        , m_base(mallinfo2().uordblks)
    {
    }
    int numeroPagine() const override { return m_pagine.numeroPagine(); }
    QPageLayout impaginazione() const override { return m_pagine.impaginazione(); }
    void disegnaPagina(QPainter &p, int pagina) override
    {
        m_pagine.disegnaPagina(p, pagina);
        const std::size_t ora = mallinfo2().uordblks;
        if (ora > m_base)
            m_picco = std::max(m_picco, ora - m_base);
    }
    void inizioSequenza() override { m_pagine.inizioSequenza(); }
    void fineSequenza() override { m_pagine.fineSequenza(); }
    std::size_t picco() const { return m_picco; }

private:
    SorgentePagine &m_pagine;
    std::size_t m_base;
    std::size_t m_picco = 0;
};

void BM_PdfMemoria(benchmark::State &state)
{
    assicuraApplicazione();
    const QString percorso = ArchivioGrande(int(state.range(0)));
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("giornale.pdf"));
    double stampa = 0, minimo = 0;
    std::size_t picco = 0;
    qint64 righe = 0;
    int pagine = 0;
    for (auto _ : state) {
        auto t0 = Orologio::now();
        {
            ReportGiornale::Apertura a = ReportGiornale::apri(richiestaTutto(percorso));
            PaginePesate pesate(*a.report);
            StampaPdf(pesate, file, QStringLiteral("Giornale"));
            picco = pesate.picco();
            righe = a.report->contenuto().movimenti;
            pagine = a.report->numeroPagine();
        }
        const double s = secondiDa(t0);
        state.SetIterationTime(s);
        stampa += s;
        t0 = Orologio::now();
        pavimento(percorso, int(righe));
        minimo += secondiDa(t0);
        QFile::remove(file);
    }
    const double n = double(state.iterations());
    state.counters["pagine"] = pagine;
    state.counters["picco_heap_MB"] = double(picco) / 1e6;
    state.counters["picco_byte_per_riga"] = double(picco) / double(righe ? righe : 1);
    state.counters["pavimento_ms"] = minimo / n * 1e3;
    state.counters["rapporto"] = stampa / minimo;
}

} // namespace

BENCHMARK(BM_AnteprimaPrimaPagina)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfMemoria)
    ->Arg(100'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
