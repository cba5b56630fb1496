// The engine against the same work done straight on SQLite, on archives of three sizes. Each
// pair runs in the same process on the same file; the closing lines give engine / raw.

#include "GeneratoreArchivio.h"
#include "ScrittoreConcorrente.h"

#include "shared/db/Collazione.h"
#include "shared/db/Database.h"
#include "shared/ui/FinestreDeiServizi.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include "shared/db/Sqlite.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int Dimensioni[] = {10000, 100000, 1000000};
constexpr double Obiettivo = 1.5;

using Connessione = db::ConnessionePtr;
using Istruzione = db::IstruzionePtr;

// Opens an existing archive read-write without SQLITE_OPEN_CREATE, so a missing file fails rather
// than starting empty. SQLITE_OPEN_NOMUTEX puts the connection in multi-thread mode, so it must
// not be used from two threads at once.
Connessione apriGrezzo(const QByteArray &percorso)
{
    sqlite3 *c = nullptr;
    sqlite3_open_v2(percorso.constData(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Text columns and their indexes compare with the archive's collation: any client needs it.
    db::registraFunzioni(c);
    return Connessione(c);
}

// A length of -1 makes SQLite read the text up to its terminating NUL. The prepared statement is
// handed to Istruzione, which holds it from here.
Istruzione prepara(sqlite3 *c, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(c, sql, -1, &s, nullptr);
    return Istruzione(s);
}

// A copy of the generated archive that the writing benchmarks may grow; fresh on each run.
QString copiaDiLavoro(int dimensione)
{
    // Sizes already copied in this process. Only the first call for a size replaces the copy.
    // Every later benchmark of that size, the raw one included, works on the same file and sees
    // the rows added before it.
    static std::set<int> fatte;
    const QString sorgente = archivioGenerato(dimensione);
    const QString copia =
        QFileInfo(sorgente).path() + QStringLiteral("/lavoro-%1.mdb").arg(dimensione);
    if (fatte.insert(dimensione).second) {
        // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is
        // removed first.
        QFile::remove(copia);
        QFile::copy(sorgente, copia);
    }
    return copia;
}

// Each iteration opens the archive, adds one movement and closes it. The time therefore includes
// the open and close, as aggiungiGrezzo's does.
void aggiungiMotore(benchmark::State &stato, int dimensione)
{
    const QString percorso = copiaDiLavoro(dimensione);
    for (auto _ : stato) {
        db::Database archivio = db::Database::apri(percorso);
        db::Recordset rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"),
                                                QStringLiteral("WHERE Indice = ?"), {0});
        rs.aggiungiNuovo();
        rs.impostaCampo(QStringLiteral("Data"), QDate(2025, 1, 2));
        rs.impostaCampo(QStringLiteral("Descrizione"), QStringLiteral("Incasso giornaliero"));
        rs.impostaCampo(QStringLiteral("Tipo"), QStringLiteral("Incassi"));
        rs.impostaCampo(QStringLiteral("TipologiaConto"), QStringLiteral("CASSA"));
        rs.impostaCampo(QStringLiteral("Dare"), 123.45);
        // aggiorna writes the new row. The recordset is closed before the archive it belongs to.
        rs.aggiorna();
        rs.chiudi();
        archivio.chiudi();
    }
}

void aggiungiGrezzo(benchmark::State &stato, int dimensione)
{
    const QByteArray percorso = QFile::encodeName(copiaDiLavoro(dimensione));
    for (auto _ : stato) {
        Connessione c = apriGrezzo(percorso);
        // Journal mode and sync level are set at every open, so the raw insert does not rest on
        // the file's or the library's defaults.
        sqlite3_exec(c.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(c.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        // IMMEDIATE takes the write lock when the transaction begins, not at the first write.
        sqlite3_exec(c.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        {
            // Scoped so that ins is released before COMMIT runs.
            Istruzione ins = prepara(c.get(), "INSERT INTO TabellaMovimenti (Data, Descrizione, "
                                              "Tipo, TipologiaConto, Dare) VALUES (?, ?, ?, ?, ?)");
            // SQLITE_STATIC is enough because the literals outlive the statement. The date is
            // bound as ISO text.
            sqlite3_bind_text(ins.get(), 1, "2025-01-02", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins.get(), 2, "Incasso giornaliero", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins.get(), 3, "Incassi", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins.get(), 4, "CASSA", -1, SQLITE_STATIC);
            sqlite3_bind_double(ins.get(), 5, 123.45);
            // A failed insert marks the benchmark as failed, but the loop goes on and COMMIT still
            // runs.
            if (sqlite3_step(ins.get()) != SQLITE_DONE)
                stato.SkipWithError(sqlite3_errmsg(c.get()));
        }
        sqlite3_exec(c.get(), "COMMIT", nullptr, nullptr, nullptr);
    }
}

void leggiVariabileMotore(benchmark::State &stato, int dimensione)
{
    const QString percorso = copiaDiLavoro(dimensione);
    const QString chiave = variabileDiProva();
    for (auto _ : stato) {
        db::Database archivio = db::Database::apri(percorso);
        db::Recordset rs = archivio.apriTabellaDiretta(QStringLiteral("Variabili"));
        // The index is chosen before cerca, which seeks on it.
        rs.impostaIndice(QStringLiteral("NomeVarInd"));
        rs.cerca(chiave);
        const QString valore = rs.campo(QStringLiteral("ValoreStringa")).toString();
        benchmark::DoNotOptimize(valore);
        rs.chiudi();
        archivio.chiudi();
    }
    // After timing, one query checks that the setting holds the expected value. A mismatch becomes
    // an error in ConRapporti and makes the process exit with 1.
    if (db::Database::apri(percorso)
            .apriRecordset(QStringLiteral("SELECT ValoreStringa FROM Variabili WHERE NomeVar = ?"),
                           {chiave})
            .campo(QStringLiteral("ValoreStringa"))
            .toString() != valoreVariabileDiProva())
        stato.SkipWithError("the setting reads wrong");
}

void leggiVariabileGrezzo(benchmark::State &stato, int dimensione)
{
    const QByteArray percorso = QFile::encodeName(copiaDiLavoro(dimensione));
    const QByteArray chiave = variabileDiProva().toUtf8();
    for (auto _ : stato) {
        Connessione c = apriGrezzo(percorso);
        Istruzione sel = prepara(c.get(), "SELECT ValoreStringa FROM Variabili WHERE NomeVar = ?");
        // The key's UTF-8 bytes are bound with their explicit length. chiave lives across the
        // whole loop, so SQLITE_STATIC holds.
        sqlite3_bind_text(sel.get(), 1, chiave.constData(), int(chiave.size()), SQLITE_STATIC);
        // A missing row stops the loop at once, so no further iterations are timed.
        if (sqlite3_step(sel.get()) != SQLITE_ROW) {
            stato.SkipWithError("setting not found");
            break;
        }
        const QString valore =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(sel.get(), 0)),
                              sqlite3_column_bytes(sel.get(), 0));
        benchmark::DoNotOptimize(valore);
    }
}

// Prints every run as usual, then one line per figure: its time, its floor and the ratio, at the
// median of the repetitions and at their worst where the benchmark repeats. A figure is either a
// pair of benchmarks ".../Motore/..." and ".../Grezzo/..." or one benchmark that times its floor
// itself (the counters pavimento_ms or pavimento_us, and rapporto).
class ConRapporti : public benchmark::ConsoleReporter {
public:
    explicit ConRapporti(int scala)
        : m_scala(scala)
    {
    }

    bool ReportContext(const Context &contesto) override
    {
        // The notice is printed only for a reduced run, before the library's own context lines.
        if (m_scala > 1)
            std::printf("Reduced run: each archive holds 1/%d of the movements its benchmark's "
                        "name says; the figures only show that every benchmark still works.\n",
                        m_scala);
        return ConsoleReporter::ReportContext(contesto);
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &r : runs) {
            const std::string nome = r.run_name.str();
            if (r.error_occurred) {
                m_errori.push_back(figura(nome) + ": " + r.error_message);
                continue;
            }
            // operator[] creates the figure the first time its name is seen.
            Figura &f = m_figure[figura(nome)];
            // A median aggregate overrides the single runs, and once it is read later single runs
            // are ignored. With five repeats, each repeat overwrites f in turn until the median
            // replaces them.
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") {
                    leggi(f, r);
                    f.mediana = true;
                } else if (r.aggregate_name == "max") {
                    // The max aggregate supplies the worst ratio and worst time.
                    f.rapportoPeggiore = contatore(r, "rapporto");
                    f.tempoPeggiore = r.GetAdjustedRealTime();
                }
            } else if (!f.mediana) {
                leggi(f, r);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %12s %12s %5s %8s %8s\n", "figure", "time", "floor", "unit", "ratio",
                    "worst");
        for (const auto &[nome, f] : m_figure) {
            // Raw benchmarks are only floors for their engine pair, never rows of their own.
            if (nome.find("/Grezzo/") != std::string::npos)
                continue;
            double pavimento = f.pavimento;
            double rapporto = f.rapporto;
            double peggiore = f.rapportoPeggiore;
            std::string titolo = nome;
            // Pairs "X/Motore/N" with "X/Grezzo/N". "/Motore/" is 8 characters, and erasing 7
            // turns "AggiungiMovimento/Motore/10000" into "AggiungiMovimento/10000".
            if (const auto pos = nome.find("/Motore/"); pos != std::string::npos) {
                std::string grezzo = nome;
                grezzo.replace(pos, 8, "/Grezzo/");
                const auto it = m_figure.find(grezzo);
                // An engine figure whose raw pair is absent, filtered out or failed, prints
                // nothing.
                if (it == m_figure.end())
                    continue;
                pavimento = it->second.tempo;
                // Both members of a pair are registered in microseconds. For example, 180 us over
                // a 120 us floor gives 1.50, which is not over the target.
                rapporto = f.tempo / pavimento;
                // 0 when the raw run has no max aggregate (no repetitions), which leaves the worst
                // column out.
                peggiore =
                    it->second.tempoPeggiore > 0 ? f.tempoPeggiore / it->second.tempoPeggiore : 0;
                titolo.erase(pos, 7);
            }
            // A lone benchmark without a rapporto counter reads 0 here and is skipped.
            if (rapporto <= 0)
                continue; // no floor: not a figure
            std::printf("%-44s %12.3f %12.3f %5s %8.2f", titolo.c_str(), f.tempo, pavimento,
                        f.unita.c_str(), rapporto);
            if (peggiore > 0)
                std::printf(" %8.2f", peggiore);
            // A figure is flagged when either its median or its worst ratio exceeds Obiettivo.
            std::printf("%s\n", std::max(rapporto, peggiore) > Obiettivo ? "  over 1.5" : "");
        }
        // Errors follow the table, one per failed run.
        for (const std::string &e : m_errori)
            std::printf("ERROR %s\n", e.c_str());
    }

    bool conErrori() const { return !m_errori.empty(); }

private:
    struct Figura {
        double tempo = 0, pavimento = 0, rapporto = 0;
        double tempoPeggiore = 0, rapportoPeggiore = 0;
        std::string unita;
        bool mediana = false;
    };

    // A benchmark's name without the run's settings ("/repeats:5", "/manual_time", ...).
    static std::string figura(const std::string &nome)
    {
        std::string f;
        std::size_t inizio = 0;
        // Splits the name at each '/' and keeps the parts without ':' and the two timing flags.
        // "LeggiVariabile/Motore/10000/repeats:5/real_time" becomes "LeggiVariabile/Motore/10000".
        while (inizio <= nome.size()) {
            // npos is clamped to the name's end, so the last part is taken too.
            const std::size_t fine = std::min(nome.find('/', inizio), nome.size());
            const std::string parte = nome.substr(inizio, fine - inizio);
            if (parte.find(':') == std::string::npos && parte != "manual_time" &&
                parte != "real_time")
                f += (f.empty() ? "" : "/") + parte;
            inizio = fine + 1;
        }
        return f;
    }

    // A missing counter reads as 0, which the callers treat as "not given".
    static double contatore(const Run &r, const char *nome)
    {
        const auto it = r.counters.find(nome);
        return it == r.counters.end() ? 0 : double(it->second);
    }

    // The floor in the run's own unit: the counters give it in milliseconds or microseconds.
    static void leggi(Figura &f, const Run &r)
    {
        f.tempo = r.GetAdjustedRealTime();
        f.unita = benchmark::GetTimeUnitString(r.time_unit);
        f.rapporto = contatore(r, "rapporto");
        // GetTimeUnitMultiplier gives units per second. pavimento_ms 0.25 in a microsecond run
        // gives 0.25 × 1e-3 × 1e6 = 250.
        const double perUnita = benchmark::GetTimeUnitMultiplier(r.time_unit);
        if (const double ms = contatore(r, "pavimento_ms"); ms > 0)
            f.pavimento = ms * 1e-3 * perUnita;
        else if (const double us = contatore(r, "pavimento_us"); us > 0)
            f.pavimento = us * 1e-6 * perUnita;
    }

    int m_scala;
    // A std::map, so the table prints in name order.
    std::map<std::string, Figura> m_figure;
    std::vector<std::string> m_errori;
};

// Four benchmarks per size. Real time is used because waiting on the disk and on locks counts, and
// CPU time would leave it out.
void registra()
{
    for (const int n : Dimensioni) {
        const std::string d = std::to_string(n);
        benchmark::RegisterBenchmark(("AggiungiMovimento/Motore/" + d).c_str(), aggiungiMotore, n)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("AggiungiMovimento/Grezzo/" + d).c_str(), aggiungiGrezzo, n)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("LeggiVariabile/Motore/" + d).c_str(), leggiVariabileMotore,
                                     n)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("LeggiVariabile/Grezzo/" + d).c_str(), leggiVariabileGrezzo,
                                     n)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
}

// "--contabrio_scala=N": the reduced run (ImpostaScalaArchivi). Taken out of the arguments before
// the library reads them.
int leggiScala(int &argc, char **argv)
{
    // argv[0] stays, and every other argument is compacted in place without the option. The last
    // occurrence wins. "--contabrio_scala=10" gives 10, while "=x" or "=0" gives 1 through max.
    const std::string opzione = "--contabrio_scala=";
    int scala = 1;
    int scritti = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind(opzione, 0) == 0)
            scala = std::max(1, std::atoi(a.c_str() + opzione.size()));
        else
            argv[scritti++] = argv[i];
    }
    argc = scritti;
    return scala;
}

} // namespace

int main(int argc, char **argv)
{
    // A process started in writer mode with a path and two numbers takes this branch before any
    // argument is parsed.
    if (argc == 5 && std::string(argv[1]) == OpzioneScrittore)
        ScriviFinoAlSegnale(QFile::decodeName(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    const int scala = leggiScala(argc, argv);
    // The scale is set before any benchmark runs and asks for an archive.
    ImpostaScalaArchivi(scala);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the library's own flags, so anything left over is unknown and ends the
    // run with 2.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    // The journal's windows, its print and its fonts need the whole GUI, shown nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's work files stay beside the generated archives, out of the user's folders.
    qputenv("XDG_DATA_HOME", CONTABRIO_BENCH_CACHE "/dati");
    // Built after the environment is set, because the platform plugin is chosen when the
    // application is constructed.
    QApplication applicazione(argc, argv);
    // As in the program: a busy archive shows the notice while the retry policy waits.
    CollegaFinestreDeiServizi();
    registra();
    ConRapporti rapporti(scala);
    benchmark::RunSpecifiedBenchmarks(&rapporti);
    benchmark::Shutdown();
    // Exit status 1 when any run failed or a check reported wrong.
    return rapporti.conErrori() ? 1 : 0;
}
