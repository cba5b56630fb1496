// The engine against the same work done straight on SQLite, on archives of three sizes. Each
// pair runs in the same process on the same file; the closing lines give engine / raw.

#include "GeneratoreArchivio.h"

#include "shared/db/Collazione.h"
#include "shared/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include "shared/db/Sqlite.h"
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int Dimensioni[] = {10000, 100000, 1000000};
constexpr double Obiettivo = 1.5;

using Connessione = db::ConnessionePtr;
using Istruzione = db::IstruzionePtr;

Connessione apriGrezzo(const QByteArray &percorso)
{
    sqlite3 *c = nullptr;
    sqlite3_open_v2(percorso.constData(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Text columns and their indexes compare with the archive's collation: any client needs it.
    db::registraFunzioni(c);
    return Connessione(c);
}

Istruzione prepara(sqlite3 *c, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(c, sql, -1, &s, nullptr);
    return Istruzione(s);
}

// A copy of the generated archive that the writing benchmarks may grow; fresh on each run.
QString copiaDiLavoro(int dimensione)
{
    static std::set<int> fatte;
    const QString sorgente = archivioGenerato(dimensione);
    const QString copia =
        QFileInfo(sorgente).path() + QStringLiteral("/lavoro-%1.mdb").arg(dimensione);
    if (fatte.insert(dimensione).second) {
        QFile::remove(copia);
        QFile::copy(sorgente, copia);
    }
    return copia;
}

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
        sqlite3_exec(c.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(c.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(c.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        {
            Istruzione ins = prepara(c.get(), "INSERT INTO TabellaMovimenti (Data, Descrizione, "
                                              "Tipo, TipologiaConto, Dare) VALUES (?, ?, ?, ?, ?)");
            sqlite3_bind_text(ins.get(), 1, "2025-01-02", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins.get(), 2, "Incasso giornaliero", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins.get(), 3, "Incassi", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins.get(), 4, "CASSA", -1, SQLITE_STATIC);
            sqlite3_bind_double(ins.get(), 5, 123.45);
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
        rs.impostaIndice(QStringLiteral("NomeVarInd"));
        rs.cerca(chiave);
        const QString valore = rs.campo(QStringLiteral("ValoreStringa")).toString();
        benchmark::DoNotOptimize(valore);
        rs.chiudi();
        archivio.chiudi();
    }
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
        sqlite3_bind_text(sel.get(), 1, chiave.constData(), int(chiave.size()), SQLITE_STATIC);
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

// Prints every run as usual, then engine time / raw time for each pair.
class ConRapporti : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the pair; otherwise the single run does.
        for (const auto &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string nome = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                m_tempi[nome] = r.GetAdjustedRealTime();
                m_mediane.insert(nome);
            } else if (r.run_type == Run::RT_Iteration && !m_mediane.count(nome)) {
                m_tempi[nome] = r.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %14s %14s %8s\n", "engine / raw", "engine (us)", "raw (us)", "ratio");
        for (const auto &[nome, motore] : m_tempi) {
            const auto pos = nome.find("/Motore/");
            if (pos == std::string::npos)
                continue;
            std::string grezzo = nome;
            grezzo.replace(pos, 8, "/Grezzo/");
            const auto it = m_tempi.find(grezzo);
            if (it == m_tempi.end())
                continue;
            const double rapporto = motore / it->second;
            std::string coppia = nome;
            coppia.erase(pos, 7);
            std::printf("%-32s %14.1f %14.1f %8.2f%s\n", coppia.c_str(), motore, it->second,
                        rapporto, rapporto > Obiettivo ? "  over 1.5" : "");
        }
    }

private:
    std::map<std::string, double> m_tempi;
    std::set<std::string> m_mediane;
};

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

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // The journal's grid reads the rows it painted blank in a queued step: an event loop runs it.
    QCoreApplication applicazione(argc, argv);
    registra();
    ConRapporti rapporti;
    benchmark::RunSpecifiedBenchmarks(&rapporti);
    benchmark::Shutdown();
    return 0;
}
