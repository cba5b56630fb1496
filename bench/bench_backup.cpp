// The backup on request of a large archive while another copy of the program keeps saving
// movements into it, beside the floor: the same snapshot and compaction done straight on SQLite's
// C API, under the same writer.
//
// The writer is a separate process saving one movement after another under the shared retry
// policy. Counters: scrittore_max_ms, its longest single save while the backup ran (the wait
// included); salvataggi_saltati, saves the policy gave up on (must stay 0: the backup never blocks
// a save longer than the policy's retries cover); salvataggi, how many it made meanwhile.

#include "ArchivioGrande.h"
#include "ScrittoreConcorrente.h"

#include "shared/Backup.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"
#include "shared/db/Sqlite.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <initializer_list>
#include <sqlite3.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Movimenti = 1'000'000;

struct StatisticheScrittore {
    qint64 salvataggi = 0;
    qint64 saltati = 0;
    qint64 massimoMs = 0;
};

volatile std::sig_atomic_t fermaScrittore = 0;

void alSegnale(int)
{
    fermaScrittore = 1;
}

bool salvaUnMovimento(const QString &percorso, int numero)
{
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(percorso); });
    esegui([&] {
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, "
                                       "TipologiaConto, Dare) VALUES (?, ?, ?, ?, ?)"),
                        {QDate(2025, 1, 2), QStringLiteral("Scrittore %1").arg(numero),
                         QStringLiteral("Incassi"), QStringLiteral("CASSA"), 1.0});
    });
    esegui([&] { archivio.chiudi(); });
    return esegui.tuttoEseguito();
}

} // namespace

// The other copy of the program: saves until told to stop, then writes its figures to `uscita`.
[[noreturn]] void ScriviFinoAlSegnale(const QString &percorso, int pronto, int uscita)
{
    std::signal(SIGTERM, alSegnale);
    StatisticheScrittore s;
    for (int n = 1; !fermaScrittore; ++n) {
        QElapsedTimer t;
        t.start();
        const bool fatto = salvaUnMovimento(percorso, n);
        PoliticaErrori::impostaContatore(0); // each save is a procedure of its own
        s.massimoMs = std::max(s.massimoMs, t.elapsed());
        ++s.salvataggi;
        s.saltati += fatto ? 0 : 1;
        if (n == 1) {
            const char uno = 1;
            if (::write(pronto, &uno, 1) != 1)
                break;
        }
    }
    const bool scritto = ::write(uscita, &s, sizeof s) == sizeof s;
    ::_exit(scritto ? 0 : 1);
}

namespace {

// Starts the writer and, on destruction, stops it and collects its figures.
class Scrittore {
public:
    explicit Scrittore(const QString &percorso)
    {
        int p[2];
        int u[2];
        if (::pipe(p) != 0)
            return;
        if (::pipe(u) != 0) {
            chiudi({p[0], p[1]});
            return;
        }
        // Everything the child needs is made here: between fork and exec it may not allocate.
        const QByteArray archivio = QFile::encodeName(percorso);
        const std::string da = std::to_string(p[1]), a = std::to_string(u[1]);
        const pid_t genitore = ::getpid();
        m_pid = ::fork();
        // A process of its own, started afresh: a forked copy of this one would carry its
        // windows and the threads behind them, which the retry policy's busy notice would use.
        // It ends with this process, however this one ends: left behind, it would save for ever
        // and hold the output that the test runner waits on.
        if (m_pid == 0) {
            if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != genitore)
                ::_exit(1);
            ::execl("/proc/self/exe", "contabrio_bench", OpzioneScrittore, archivio.constData(),
                    da.c_str(), a.c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        chiudi({p[1], u[1]});
        if (m_pid < 0) {
            chiudi({p[0], u[0]});
            return;
        }
        m_uscita = u[0];
        char c = 0;
        m_pronto = ::read(p[0], &c, 1) == 1; // its first save is in
        ::close(p[0]);
    }
    ~Scrittore() { ferma(); }
    Scrittore(const Scrittore &) = delete;
    Scrittore &operator=(const Scrittore &) = delete;

    bool pronto() const { return m_pronto; }

    StatisticheScrittore ferma()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            if (::read(m_uscita, &m_s, sizeof m_s) != sizeof m_s)
                m_s.saltati = -1;
            ::waitpid(m_pid, nullptr, 0);
            ::close(m_uscita);
            m_pid = -1;
        }
        return m_s;
    }

private:
    static void chiudi(std::initializer_list<int> descrittori)
    {
        for (const int d : descrittori)
            ::close(d);
    }

    pid_t m_pid = -1;
    int m_uscita = -1;
    bool m_pronto = false;
    StatisticheScrittore m_s;
};

// A copy of the large archive that the writer may grow, made once per run.
QString archivioDiProva()
{
    static const QString copia = [] {
        const QString sorgente = ArchivioGrande(Movimenti);
        const QString destinazione =
            QFileInfo(sorgente).path() + QStringLiteral("/backup-%1.mdb").arg(Movimenti);
        QFile::remove(destinazione);
        QFile::copy(sorgente, destinazione);
        return destinazione;
    }();
    return copia;
}

QString cartellaCopie()
{
    const QString cartella = QFileInfo(archivioDiProva()).path() + QStringLiteral("/copie");
    QDir().mkpath(cartella);
    return cartella;
}

void riporta(benchmark::State &stato, const StatisticheScrittore &s)
{
    stato.counters["scrittore_max_ms"] = double(s.massimoMs);
    stato.counters["salvataggi"] = double(s.salvataggi);
    stato.counters["salvataggi_saltati"] = double(s.saltati);
    if (s.saltati != 0)
        stato.SkipWithError("the writer gave up on a save");
}

void backupMotore(benchmark::State &stato)
{
    const QString archivio = archivioDiProva();
    // The working copy goes into the program's work folder, here beside the archives.
    qputenv("XDG_DATA_HOME", QFile::encodeName(QFileInfo(archivio).path()));
    StatisticheScrittore peggiore;
    for (auto _ : stato) {
        Scrittore scrittore(archivio);
        if (!scrittore.pronto()) {
            stato.SkipWithError("the writer did not start");
            break;
        }
        try {
            const CopiaDiLavoro copia(archivio);
            const QString fatto =
                CompattaInBackup(copia, cartellaCopie(), QStringLiteral("150313-backup.mdb"));
            benchmark::DoNotOptimize(fatto);
        } catch (const ErroreDb &e) {
            stato.SkipWithError(e.descrizione().toStdString().c_str());
            break;
        }
        const StatisticheScrittore s = scrittore.ferma();
        peggiore.massimoMs = std::max(peggiore.massimoMs, s.massimoMs);
        peggiore.salvataggi += s.salvataggi;
        peggiore.saltati += s.saltati;
    }
    riporta(stato, peggiore);
}

void backupGrezzo(benchmark::State &stato)
{
    const QString archivio = archivioDiProva();
    const QByteArray copia = QFile::encodeName(cartellaCopie() + QStringLiteral("/grezza.mdb"));
    const QByteArray compatta =
        QFile::encodeName(cartellaCopie() + QStringLiteral("/grezza-compatta.mdb"));
    StatisticheScrittore peggiore;
    for (auto _ : stato) {
        Scrittore scrittore(archivio);
        ::unlink(copia.constData());
        ::unlink(compatta.constData());
        {
            sqlite3 *da = nullptr;
            sqlite3 *a = nullptr;
            sqlite3_open_v2(QFile::encodeName(archivio).constData(), &da, SQLITE_OPEN_READONLY,
                            nullptr);
            sqlite3_open_v2(copia.constData(), &a, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr);
            db::ConnessionePtr sorgente(da);
            db::ConnessionePtr destinazione(a);
            sqlite3_busy_timeout(da, 100);
            sqlite3_backup *b = sqlite3_backup_init(a, "main", da, "main");
            while (b && sqlite3_backup_step(b, -1) == SQLITE_BUSY) {
            }
            sqlite3_backup_finish(b);
        }
        {
            sqlite3 *c = nullptr;
            sqlite3_open_v2(copia.constData(), &c, SQLITE_OPEN_READWRITE, nullptr);
            db::ConnessionePtr lavoro(c);
            db::registraFunzioni(c);
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(c, "VACUUM INTO ?", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, compatta.constData(), -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_finalize(s);
        }
        const StatisticheScrittore s = scrittore.ferma();
        peggiore.massimoMs = std::max(peggiore.massimoMs, s.massimoMs);
        peggiore.salvataggi += s.salvataggi;
        peggiore.saltati += s.saltati;
    }
    riporta(stato, peggiore);
}

} // namespace

BENCHMARK(backupMotore)
    ->Name("BackupManuale/Motore/1000000")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(backupGrezzo)
    ->Name("BackupManuale/Grezzo/1000000")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
