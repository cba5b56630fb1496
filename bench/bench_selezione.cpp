// The description's type-ahead on a large archive, and hiding and deleting many marked
// movements, each beside the floor of the same work done straight on SQLite's C API on the same
// archive in the same run.
//
// Counters: pavimento_us / pavimento_ms is the floor's mean time, rapporto the program's time over
// the floor's, massimo_ms the slowest single key release.

#include "ArchivioGrande.h"

#include "journal/CompletamentoDescrizione.h"
#include "journal/MovimentiMarcati.h"
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"
#include "shared/db/Sqlite.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;
using Connessione = db::ConnessionePtr;
using Istruzione = db::IstruzionePtr;

double secondiDa(Orologio::time_point t0)
{
    return std::chrono::duration<double>(Orologio::now() - t0).count();
}

Connessione apriGrezza(const QString &percorso, int modo)
{
    sqlite3 *c = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &c, modo, nullptr);
    // The text columns and their indexes compare with the archive's collation.
    db::registraFunzioni(c);
    return Connessione(c);
}

Istruzione prepara(sqlite3 *c, const QByteArray &sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(c, sql.constData(), int(sql.size()), &s, nullptr);
    return Istruzione(s);
}

// What a user types, one key at a time: every prefix of a few stored descriptions and of a few
// that nothing begins with.
std::vector<QString> digitazioni()
{
    std::vector<QString> testi;
    for (const char *parola : {"Bolletta telefono", "Fattura fornitore", "Commissioni bancarie",
                               "Manutenzione furgone", "Zanzariera", "100% a*b", "l'idraulico"}) {
        const QString p = QString::fromUtf8(parola);
        for (qsizetype n = 1; n <= p.size(); ++n)
            testi.push_back(p.left(n));
    }
    return testi;
}

// The floor of one key release: the same bound range query through the description index and
// the same check of the found text, on a connection that stays open.
bool pavimentoDigitazione(sqlite3 *c, const QString &testo)
{
    Istruzione s = prepara(c, "SELECT Descrizione FROM TabellaMovimenti WHERE Descrizione >= ? "
                              "ORDER BY Descrizione LIMIT 1");
    const QByteArray t = testo.toUtf8();
    sqlite3_bind_text(s.get(), 1, t.constData(), int(t.size()), SQLITE_STATIC);
    if (sqlite3_step(s.get()) != SQLITE_ROW)
        return false;
    const QString trovata =
        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)),
                          sqlite3_column_bytes(s.get(), 0));
    return db::confrontaTesti(trovata.left(testo.size()), testo) == 0;
}

void BM_Digitazione(benchmark::State &state)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    const std::vector<QString> testi = digitazioni();
    CompletamentoDescrizione completamento;
    completamento.apri(percorso);
    Connessione grezza = apriGrezza(percorso, SQLITE_OPEN_READONLY);
    const int tasto = CodiceTasto(Qt::Key_A);
    double programma = 0, minimo = 0, massimo = 0;
    int completati = 0, completatiGrezzi = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const QString &testo = testi[i++ % testi.size()];
        auto t0 = Orologio::now();
        completamento.tastoGiu(tasto);
        const auto c = completamento.tastoSu(tasto, testo);
        const double s = secondiDa(t0);
        state.SetIterationTime(s);
        programma += s;
        massimo = std::max(massimo, s);
        completati += c ? 1 : 0;

        t0 = Orologio::now();
        completatiGrezzi += pavimentoDigitazione(grezza.get(), testo) ? 1 : 0;
        minimo += secondiDa(t0);
    }
    completamento.chiudi();
    if (completati != completatiGrezzi)
        state.SkipWithError("the program and the floor found different descriptions");
    state.counters["pavimento_us"] = minimo / double(state.iterations()) * 1e6;
    state.counters["rapporto"] = programma / minimo;
    state.counters["massimo_ms"] = massimo * 1e3;
}

// Every movement of the archive, marked.
std::vector<qint32> tutteLeChiavi(const QString &percorso)
{
    db::Database archivio = db::Database::apri(percorso);
    std::vector<qint32> chiavi =
        archivio.leggiChiavi(QStringLiteral("SELECT Indice FROM TabellaMovimenti"));
    archivio.chiudi();
    return chiavi;
}

// The floor of a write on marked movements: the same statements in the same batches, each in
// its own write transaction, on a connection set up as the engine sets its own.
void pavimentoScrittura(const QString &percorso, const std::vector<qint32> &chiavi,
                        const QByteArray &inizio, bool conValore)
{
    Connessione c = apriGrezza(percorso, SQLITE_OPEN_READWRITE);
    sqlite3_exec(c.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(c.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    for (std::size_t da = 0; da < chiavi.size(); da += RigheLotto) {
        const std::size_t n = std::min(chiavi.size() - da, std::size_t(RigheLotto));
        QByteArray sql = inizio;
        for (std::size_t k = 0; k < n; ++k)
            sql += k == 0 ? "?" : ",?";
        sql += ")";
        sqlite3_exec(c.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        {
            Istruzione s = prepara(c.get(), sql);
            int p = 1;
            if (conValore)
                sqlite3_bind_int(s.get(), p++, -1);
            for (std::size_t k = 0; k < n; ++k)
                sqlite3_bind_int(s.get(), p++, chiavi[da + k]);
            sqlite3_step(s.get());
        }
        sqlite3_exec(c.get(), "COMMIT", nullptr, nullptr, nullptr);
    }
}

enum class Scrittura { Nascondi, Cancella };

void BM_Marcati(benchmark::State &state, Scrittura scrittura)
{
    const QString sorgente = ArchivioGrande(int(state.range(0)));
    const std::vector<qint32> chiavi = tutteLeChiavi(sorgente);
    QTemporaryDir cartella;
    const QString lavoro = cartella.filePath(QStringLiteral("lavoro.mdb"));
    const QString lavoroGrezzo = cartella.filePath(QStringLiteral("grezzo.mdb"));
    double programma = 0, minimo = 0;
    for (auto _ : state) {
        db::copiaArchivio(sorgente, lavoro, true);
        db::copiaArchivio(sorgente, lavoroGrezzo, true);

        auto t0 = Orologio::now();
        const EsitoScrittura esito = scrittura == Scrittura::Nascondi
                                         ? ImpostaNascosto(lavoro, chiavi, true)
                                         : CancellaMovimenti(lavoro, chiavi);
        const double s = secondiDa(t0);
        state.SetIterationTime(s);
        programma += s;
        if (!esito.completa() || esito.scritti != int(chiavi.size()))
            state.SkipWithError("not every marked movement was written");

        t0 = Orologio::now();
        if (scrittura == Scrittura::Nascondi)
            pavimentoScrittura(lavoroGrezzo, chiavi,
                               "UPDATE TabellaMovimenti SET Nascosto = ? WHERE Indice IN (", true);
        else
            pavimentoScrittura(lavoroGrezzo, chiavi,
                               "DELETE FROM TabellaMovimenti WHERE Indice IN (", false);
        minimo += secondiDa(t0);
    }
    state.counters["righe"] = double(chiavi.size());
    state.counters["pavimento_ms"] = minimo / double(state.iterations()) * 1e3;
    state.counters["rapporto"] = programma / minimo;
}

} // namespace

BENCHMARK(BM_Digitazione)
    ->Arg(1'000'000)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Marcati, nascondi, Scrittura::Nascondi)
    ->Arg(100'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Marcati, cancella, Scrittura::Cancella)
    ->Arg(100'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
