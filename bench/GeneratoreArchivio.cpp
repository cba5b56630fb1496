#include "GeneratoreArchivio.h"

#include "archive/SchemaArchivio.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shared/db/Sqlite.h"
#include <array>
#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Bump when the generated content changes, so an old cached file is not taken for a new one.
constexpr int VersioneContenuto = 1;

using Connessione = db::ConnessionePtr;
using Istruzione = db::IstruzionePtr;

void esegui(sqlite3 *c, const char *sql)
{
    if (sqlite3_exec(c, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c));
}

Istruzione prepara(sqlite3 *c, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(c, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c));
    return Istruzione(s);
}

void passo(sqlite3 *c, sqlite3_stmt *s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(c));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

void legaTesto(sqlite3_stmt *s, int posizione, const char *testo)
{
    sqlite3_bind_text(s, posizione, testo, -1, SQLITE_STATIC);
}

// A small fixed generator, so the same count gives the same archive on any machine.
class Casuale {
public:
    std::uint32_t operator()()
    {
        m_stato ^= m_stato << 13;
        m_stato ^= m_stato >> 17;
        m_stato ^= m_stato << 5;
        return m_stato;
    }
    int fino(int n) { return int((*this)() % std::uint32_t(n)); }
    bool probabilita(int percento) { return fino(100) < percento; }
    template <typename T, std::size_t N> const T &tra(const std::array<T, N> &voci)
    {
        return voci[std::size_t(fino(int(N)))];
    }

private:
    std::uint32_t m_stato = 20240305;
};

struct Voce {
    const char *descrizione;
    const char *tipo;
    bool entrata;
    int importoMassimo; // euro
};

constexpr std::array<Voce, 16> Voci{{
    {"Incasso giornaliero", "Incassi", true, 2500},
    {"Vendita al banco", "Incassi", true, 400},
    {"Fattura cliente", "Incassi", true, 6000},
    {"Acquisto merce", "Acquisti", false, 3000},
    {"Fattura fornitore", "Acquisti", false, 5000},
    {"Carburante", "Automezzi", false, 120},
    {"Manutenzione furgone", "Automezzi", false, 900},
    {"Affitto negozio", "Affitti", false, 1500},
    {"Bolletta luce", "Utenze", false, 400},
    {"Bolletta telefono", "Utenze", false, 150},
    {"Stipendi", "Personale", false, 4000},
    {"Contributi INPS", "Personale", false, 1800},
    {"F24 imposte", "Tasse", false, 2500},
    {"Cancelleria", "Spese generali", false, 80},
    {"Commissioni bancarie", "Banca", false, 30},
    {"Versamento in banca", "Giroconti", false, 3000},
}};

constexpr std::array<const char *, 14> Soggetti{
    "",
    "",
    "Rossi Mario",
    "Bianchi S.r.l.",
    "Ferramenta Verdi",
    "Enel Energia",
    "TIM S.p.A.",
    "Agenzia delle Entrate",
    "INPS",
    "Immobiliare Gialli",
    "Distribuzione Nord S.p.A.",
    "Esposito Anna",
    "Caffè Centrale",
    "Banca Popolare",
};

constexpr std::array<const char *, 4> Conti{"CASSA", "CASSA", "BANCA", "CARTA DI CREDITO"};

struct Impostazione {
    const char *nome;
    const char *valore;
};

constexpr std::array<Impostazione, 12> Impostazioni{{
    {"PercorsoBackup", "/home/utente/BackupContabrio/"},
    {"UltimoBackup", "2024-12-30"},
    {"AnnoCorrente", "2024"},
    {"StampanteConfigurata", "PDF"},
    {"MostraNascosti", "False"},
    {"OrdineGriglia", "Data"},
    {"ContoPredefinito", "CASSA"},
    {"TipoPredefinito", "Incassi"},
    {"DicituraStampa", "Prima nota di cassa"},
    {"VersioneArchivio", "2.2"},
    {"UltimaDataInserita", "2024-12-31"},
    {"ColonneVisibili", "Data;Descrizione;Tipo;Dare;Avere"},
}};

void scriviImpostazioni(sqlite3 *c)
{
    Istruzione ins = prepara(c, "INSERT INTO Variabili (NomeVar, ValoreStringa) VALUES (?, ?)");
    for (const auto &i : Impostazioni) {
        legaTesto(ins.get(), 1, i.nome);
        legaTesto(ins.get(), 2, i.valore);
        passo(c, ins.get());
    }
}

// Mostly in date order, as they are typed day by day; a few are entered late with an earlier
// date, and some carry an accrual date in another month.
void scriviMovimenti(sqlite3 *c, int movimenti)
{
    Istruzione ins = prepara(c, "INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Soggetto, "
                                "TipologiaConto, Dare, Avere, DataCompetenza, Nascosto) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate inizio(2009, 1, 1);
    const qint64 giorni = inizio.daysTo(QDate(2024, 12, 31));
    Casuale caso;
    for (int i = 0; i < movimenti; ++i) {
        QDate data = inizio.addDays(giorni * i / movimenti);
        if (caso.probabilita(3))
            data = data.addDays(-1 - caso.fino(60));
        const Voce &voce = caso.tra(Voci);
        const double importo = (1 + caso.fino(voce.importoMassimo * 100)) / 100.0;
        const std::string testoData = data.toString(Qt::ISODate).toStdString();
        sqlite3_bind_text(ins.get(), 1, testoData.c_str(), -1, SQLITE_TRANSIENT);
        legaTesto(ins.get(), 2, voce.descrizione);
        legaTesto(ins.get(), 3, voce.tipo);
        const char *soggetto = caso.tra(Soggetti);
        if (*soggetto)
            legaTesto(ins.get(), 4, soggetto);
        legaTesto(ins.get(), 5, caso.tra(Conti));
        sqlite3_bind_double(ins.get(), voce.entrata ? 6 : 7, importo);
        if (caso.probabilita(10)) {
            const std::string competenza = data.addMonths(-1).toString(Qt::ISODate).toStdString();
            sqlite3_bind_text(ins.get(), 8, competenza.c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(ins.get(), 9, caso.probabilita(1) ? -1 : 0);
        passo(c, ins.get());
    }
}

} // namespace

void generaArchivio(const QString &percorso, int movimenti)
{
    db::Database::crea(percorso).chiudi();
    for (const auto &controllo : ControlliTabelle())
        ControllaTabella(controllo, percorso, {});

    sqlite3 *grezza = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &grezza, SQLITE_OPEN_READWRITE,
                    nullptr);
    Connessione c(grezza);
    db::registraFunzioni(c.get());
    // One transaction for the lot; the file is only trusted once renamed into the cache.
    esegui(c.get(), "PRAGMA synchronous = OFF");
    esegui(c.get(), "BEGIN IMMEDIATE");
    scriviImpostazioni(c.get());
    scriviMovimenti(c.get(), movimenti);
    esegui(c.get(), "COMMIT");
}

QString archivioGenerato(int movimenti)
{
    const QString cartella = QStringLiteral(CONTABRIO_BENCH_CACHE);
    QDir().mkpath(cartella);
    const QString percorso =
        cartella + QStringLiteral("/movimenti-%1-v%2.mdb").arg(movimenti).arg(VersioneContenuto);
    if (QFileInfo::exists(percorso))
        return percorso;
    const QString temporaneo = percorso + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile::remove(temporaneo);
    generaArchivio(temporaneo, movimenti);
    QFile::remove(db::BloccoArchivio::percorsoSidecar(temporaneo));
    if (!QFile::rename(temporaneo, percorso))
        throw std::runtime_error("cannot store the generated archive");
    return percorso;
}

QString variabileDiProva()
{
    return QString::fromUtf8(Impostazioni[7].nome);
}

QString valoreVariabileDiProva()
{
    return QString::fromUtf8(Impostazioni[7].valore);
}
