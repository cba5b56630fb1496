#include "ArchivioGrande.h"

#include "archive/SchemaArchivio.h"
#include "journal/IndiciMotore.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Bump when the generated data changes, so cached archives are made again.
constexpr int VersioneDati = 1;

// splitmix64: the same numbers on every platform and standard library.
class Casuale {
public:
    explicit Casuale(std::uint64_t seme)
        : m_stato(seme)
    {
    }
    std::uint64_t prossimo()
    {
        std::uint64_t z = (m_stato += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int fino(int n) { return int(prossimo() % std::uint64_t(n)); }

private:
    std::uint64_t m_stato;
};

struct ChiudiSqlite {
    void operator()(sqlite3 *c) const noexcept { sqlite3_close_v2(c); }
};
struct FinalizzaIstruzione {
    void operator()(sqlite3_stmt *s) const noexcept { sqlite3_finalize(s); }
};

void esegui(sqlite3 *c, const char *sql)
{
    if (sqlite3_exec(c, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c));
}

void legaTesto(sqlite3_stmt *s, int i, const QByteArray &t)
{
    sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void riempi(const QString &percorso, int movimenti)
{
    sqlite3 *grezza = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &grezza, SQLITE_OPEN_READWRITE,
                    nullptr);
    std::unique_ptr<sqlite3, ChiudiSqlite> c(grezza);
    db::registraFunzioni(c.get());
    esegui(c.get(), "PRAGMA synchronous = OFF");
    esegui(c.get(), "BEGIN");
    sqlite3_stmt *grezzo = nullptr;
    sqlite3_prepare_v2(c.get(),
                       "INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Soggetto, "
                       "TipologiaConto, Dare, Avere, DataCompetenza, Nascosto) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &grezzo, nullptr);
    std::unique_ptr<sqlite3_stmt, FinalizzaIstruzione> ins(grezzo);

    const char *conti[] = {"CASSA",     "BANCA",         "POSTA",        "CARTA",
                           "Banca Due", "CASSA NEGOZIO", "Conto Estero", "Assegni",
                           "PayPal",    "Fondo spese",   "Cassa Bar",    "Deposito"};
    const char *voci[] = {"Incasso giornaliero", "Fattura fornitore", "Affitto",  "Stipendio",
                          "Utenze luce",         "Utenze gas",        "Telefono", "Carburante",
                          "Spese bancarie",      "Vendita al banco",  "Rimborso", "Assicurazione",
                          "Manutenzione",        "Cancelleria",       "Pulizie",  "Consulenza"};
    Casuale caso(0xC0DAB210);
    const QDate inizio(PrimoAnnoArchivioGrande, 1, 1);
    const qint64 giorni = inizio.daysTo(QDate(PrimoAnnoArchivioGrande + AnniArchivioGrande, 1, 1));
    for (int i = 0; i < movimenti; ++i) {
        QDate data = inizio.addDays(qint64(i) * giorni / movimenti);
        if (caso.fino(100) < 3) // entered late, dated back
            data = data.addDays(-1 - caso.fino(60));
        if (data < inizio)
            data = inizio;
        const int voce = caso.fino(16);
        const bool entrata = caso.fino(100) < 40;
        const double importo = double(1 + caso.fino(500000)) / 100.0;
        legaTesto(ins.get(), 1, data.toString(Qt::ISODate).toLatin1());
        legaTesto(ins.get(), 2, QByteArray(voci[voce]) + ' ' + QByteArray::number(i % 1000));
        legaTesto(ins.get(), 3, conti[caso.fino(12)]);
        const int soggetto = caso.fino(800);
        legaTesto(ins.get(), 4,
                  soggetto % 50 == 0 ? QStringLiteral("Società %1").arg(soggetto).toUtf8()
                                     : "Soggetto " + QByteArray::number(soggetto));
        legaTesto(ins.get(), 5, "Categoria " + QByteArray::number(caso.fino(40)));
        sqlite3_bind_double(ins.get(), 6, entrata ? 0.0 : importo);
        sqlite3_bind_double(ins.get(), 7, entrata ? importo : 0.0);
        if (caso.fino(10) == 0)
            legaTesto(ins.get(), 8, data.addDays(caso.fino(90)).toString(Qt::ISODate).toLatin1());
        else
            sqlite3_bind_null(ins.get(), 8);
        sqlite3_bind_int(ins.get(), 9, caso.fino(50) == 0 ? -1 : 0);
        if (sqlite3_step(ins.get()) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(c.get()));
        sqlite3_reset(ins.get());
    }
    ins.reset();
    esegui(c.get(), "COMMIT");
}

} // namespace

QString ArchivioGrande(int movimenti)
{
    const QString cartella = QStringLiteral(CONTABRIO_BENCH_CACHE);
    QDir().mkpath(cartella);
    const QString percorso =
        cartella + QStringLiteral("/giornale-%1-v%2.mdb").arg(movimenti).arg(VersioneDati);
    if (QFile::exists(percorso))
        return percorso;

    const QString temporaneo = percorso + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile::remove(temporaneo);
    db::Database::crea(temporaneo).chiudi();
    for (const auto &controllo : ControlliTabelle())
        ControllaTabella(controllo, temporaneo, {});
    riempi(temporaneo, movimenti);
    if (!AssicuraIndiciMotore(temporaneo))
        throw std::runtime_error("indici non creati");
    QFile::remove(db::BloccoArchivio::percorsoSidecar(temporaneo));
    QFile::rename(temporaneo, percorso);
    return percorso;
}
