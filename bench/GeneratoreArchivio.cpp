/*
 * Builds benchmark archives with the program's own schema and a deterministic load of settings and
 * movements, and caches them on disk by count, last year and content version. archivioGenerato
 * divides the nominal count by the global scale and returns a cached file when one exists.
 * Otherwise it generates into a per-process temporary name and renames that into place.
 * generaArchivio creates the schema through ControllaTabella, then inserts the rows through a raw
 * SQLite connection in a single transaction. A fixed xorshift generator picks dates, amounts,
 * parties, accounts and categories, so the same count in the same year gives the same rows.
 */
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
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Bump when the generated content changes, so an old cached file is not taken for a new one.
constexpr int VersioneContenuto = 3;

using Connessione = db::ConnessionePtr;
using Istruzione = db::IstruzionePtr;

// No result callback; any code other than SQLITE_OK throws with the connection's last message.
void esegui(sqlite3 *c, const char *sql)
{
    if (sqlite3_exec(c, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c));
}

// Compiles only the first statement of `sql`; a failure throws before any handle is wrapped.
Istruzione prepara(sqlite3 *c, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(c, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c));
    return Istruzione(s);
}

// Expects SQLITE_DONE, as every statement here is an INSERT; clearing bindings after the reset
// means a column left unbound in the next row goes in as NULL instead of keeping the previous
// row's value.
void passo(sqlite3 *c, sqlite3_stmt *s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(c));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, since callers pass temporary strings that die
// before the step.
void legaTesto(sqlite3_stmt *s, int posizione, const std::string &testo)
{
    sqlite3_bind_text(s, posizione, testo.c_str(), int(testo.size()), SQLITE_TRANSIENT);
}

// A small fixed generator, so the same count gives the same archive on any machine.
class Casuale {
public:
    // An xorshift step with shifts 13, 17 and 5; from a nonzero state it never reaches zero, so
    // the sequence cannot stall.
    std::uint32_t operator()()
    {
        m_stato ^= m_stato << 13;
        m_stato ^= m_stato >> 17;
        m_stato ^= m_stato << 5;
        return m_stato;
    }
    // Plain modulo; n must be positive, e.g. fino(100) gives 0 to 99.
    int fino(int n) { return int((*this)() % std::uint32_t(n)); }
    // True when fino(100) is below `percento`, e.g. probabilita(3) is true for 0, 1 or 2, about 3
    // draws in 100.
    bool probabilita(int percento) { return fino(100) < percento; }
    // 0 to n - 1, the low ones far more often: a few parties and accounts carry most of the
    // movements, as in a real journal, and the rest still turn up now and then.
    int frequenti(int n)
    {
        // The top 24 bits as a fraction u in [0, 1), then n·u³; since u³ < 0.25 whenever u < 0.63,
        // about 63% of draws fall in the first quarter of the indexes, and index 0 is the
        // likeliest of all.
        const double u = double((*this)() >> 8) / double(1u << 24);
        return std::min(n - 1, int(double(n) * u * u * u));
    }

private:
    // A fixed nonzero seed, the same on every run, which keeps the content reproducible.
    std::uint32_t m_stato = 20240305;
};

// Every text of `prime` joined with every text of `seconde`: thousands of distinct values from
// two short lists.
std::vector<std::string> combinazioni(std::initializer_list<const char *> prime,
                                      std::initializer_list<const char *> seconde)
{
    std::vector<std::string> tutte;
    // The first list is the outer loop, so front() is the first text of each list joined, the
    // value ValoreFrequente answers with.
    tutte.reserve(prime.size() * seconde.size());
    for (const char *p : prime)
        for (const char *s : seconde)
            tutte.push_back(std::string(p) + ' ' + s);
    return tutte;
}

// 5 000 parties: surname and first name, with apostrophes and accented letters as Italian names
// have them.
const std::vector<std::string> Soggetti = combinazioni(
    {"Rossi",      "Russo",   "Ferrari",   "Esposito",   "Bianchi",    "Romano",     "Colombo",
     "Ricci",      "Marino",  "Greco",     "Bruno",      "Gallo",      "Conti",      "De Luca",
     "Mancini",    "Costa",   "Giordano",  "Rizzo",      "Lombardi",   "Moretti",    "Barbieri",
     "Fontana",    "Santoro", "Mariani",   "Rinaldi",    "Caruso",     "Ferrara",    "Galli",
     "Martini",    "Leone",   "Longo",     "Gentile",    "Martinelli", "Vitale",     "Lombardo",
     "Serra",      "Coppola", "De Santis", "D'Angelo",   "Marchetti",  "Parisi",     "Villa",
     "Conte",      "Ferraro", "Ferri",     "Fabbri",     "Bianco",     "Marini",     "Grasso",
     "Valentini",  "Messina", "Sala",      "De Angelis", "Gatti",      "Pellegrini", "Palumbo",
     "Sanna",      "Farina",  "Rizzi",     "Monti",      "Cattaneo",   "Morelli",    "Amato",
     "Silvestri",  "Mazza",   "Testa",     "Grassi",     "Pellegrino", "Carbone",    "Giuliani",
     "Benedetti",  "Barone",  "Rossetti",  "Caputo",     "Montanari",  "Guerra",     "Palmieri",
     "Bernardi",   "Martino", "Fiore",     "De Rosa",    "Ferretti",   "Bellini",    "Basile",
     "Riva",       "Donati",  "Piras",     "Vitali",     "Battaglia",  "Sartori",    "Neri",
     "Costantini", "Milani",  "Pagano",    "Ruggiero",   "Sorrentino", "D'Amico",    "Orlando",
     "Damico",     "Negri"},
    {"Mario",    "Luca",      "Giulia",   "Francesca", "Marco",   "Anna",     "Giuseppe",
     "Sara",     "Andrea",    "Chiara",   "Paolo",     "Laura",   "Stefano",  "Elena",
     "Matteo",   "Valentina", "Davide",   "Alessia",   "Simone",  "Martina",  "Niccolò",
     "Irene",    "Federico",  "Silvia",   "Lorenzo",   "Roberta", "Riccardo", "Ilaria",
     "Fabio",    "Monica",    "Alberto",  "Paola",     "Enrico",  "Barbara",  "Gabriele",
     "Cristina", "Tommaso",   "Federica", "Emanuele",  "Daniela", "Michele",  "Elisa",
     "Antonio",  "Beatrice",  "Giovanni", "Noemi",     "Pietro",  "Giorgia",  "Raffaele",
     "Zoe"});

// 1 000 accounts: what was paid or cashed, and for which part of the business.
const std::vector<std::string> Tipi = combinazioni(
    {"Incassi",       "Vendite",    "Acquisti merce", "Acquisti servizi", "Carburante",
     "Manutenzione",  "Affitti",    "Energia",        "Telefonia",        "Stipendi",
     "Contributi",    "Imposte",    "Cancelleria",    "Commissioni",      "Giroconti",
     "Assicurazioni", "Consulenze", "Pubblicità",     "Trasporti",        "Pulizie",
     "Formazione",    "Software",   "Hardware",       "Rimborsi",         "Anticipi",
     "Noleggi",       "Spedizioni", "Imballaggi",     "Omaggi",           "Rappresentanza",
     "Caffè",         "Mensa",      "Viaggi",         "Parcheggi",        "Pedaggi",
     "Multe",         "Bolli",      "Diritti",        "Abbonamenti",      "Varie"},
    {"sede",         "negozio 1",   "negozio 2",  "negozio 3", "negozio 4",
     "magazzino",    "laboratorio", "ufficio",    "furgone",   "auto",
     "filiale nord", "filiale sud", "reparto A",  "reparto B", "progetto 1",
     "progetto 2",   "cantiere",    "fiera",      "online",    "estero",
     "titolare",     "soci",        "dipendenti", "clienti",   "fornitori"});

// 1 000 categories: where the money moved.
const std::vector<std::string> Conti = combinazioni(
    {"CASSA",          "BANCA",           "POSTA",          "CARTA DI CREDITO", "BANCOMAT",
     "PAYPAL",         "ASSEGNI",         "CAMBIALI",       "FINANZIAMENTO",    "LEASING",
     "DEPOSITO",       "FONDO SPESE",     "CASSA CONTINUA", "CONTO ESTERO",     "CONTO SOCI",
     "CONTO TITOLARE", "CARTA PREPAGATA", "BUONI PASTO",    "SATISPAY",         "BONIFICI"},
    {"SEDE",        "NEGOZIO 1",   "NEGOZIO 2",   "NEGOZIO 3",   "NEGOZIO 4",   "NEGOZIO 5",
     "NEGOZIO 6",   "NEGOZIO 7",   "NEGOZIO 8",   "NEGOZIO 9",   "MAGAZZINO",   "UFFICIO",
     "FILIALE 1",   "FILIALE 2",   "FILIALE 3",   "FILIALE 4",   "FILIALE 5",   "FILIALE 6",
     "FILIALE 7",   "FILIALE 8",   "FILIALE 9",   "FILIALE 10",  "AGENZIA 1",   "AGENZIA 2",
     "AGENZIA 3",   "AGENZIA 4",   "AGENZIA 5",   "AGENZIA 6",   "AGENZIA 7",   "AGENZIA 8",
     "SPORTELLO 1", "SPORTELLO 2", "SPORTELLO 3", "SPORTELLO 4", "SPORTELLO 5", "SPORTELLO 6",
     "SPORTELLO 7", "SPORTELLO 8", "PRINCIPALE",  "SECONDARIO",  "EURO",        "DOLLARI",
     "STERLINE",    "FRANCHI",     "VECCHIO",     "NUOVO",       "AZIENDALE",   "PERSONALE",
     "RISERVA",     "ALTRO"});

// A movement kind: its description, whether its amount goes to Avere (entrata) or to Dare, and the
// top of its amount range.
struct Voce {
    const char *descrizione;
    bool entrata;
    int importoMassimo; // euro
};

// Drawn uniformly, so 3 of the 16 kinds, the first three, are incomes.
constexpr std::array<Voce, 16> Voci{{
    {"Incasso giornaliero", true, 2500},
    {"Vendita al banco", true, 400},
    {"Fattura cliente", true, 6000},
    {"Acquisto merce", false, 3000},
    {"Fattura fornitore", false, 5000},
    {"Carburante", false, 120},
    {"Manutenzione furgone", false, 900},
    {"Affitto negozio", false, 1500},
    {"Bolletta luce", false, 400},
    {"Bolletta telefono", false, 150},
    {"Stipendi", false, 4000},
    {"Contributi INPS", false, 1800},
    {"F24 imposte", false, 2500},
    {"Cancelleria", false, 80},
    {"Commissioni bancarie", false, 30},
    {"Versamento in banca", false, 3000},
}};

struct Impostazione {
    const char *nome;
    const char *valore;
};

// The rows written to Variabili; variabileDiProva reads the eighth by position, so reordering
// these changes the test variable.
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
    // One statement reused for every setting; passo resets it between rows.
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
    const QDate inizio(PrimoAnnoArchivioGrande(), 1, 1);
    // The span in days from January 1 of the first year to January 1 after the last, leap days
    // included.
    const qint64 giorni =
        inizio.daysTo(QDate(PrimoAnnoArchivioGrande() + AnniArchivioGrande, 1, 1));
    const auto &s = Soggetti;
    const auto &t = Tipi;
    const auto &k = Conti;
    Casuale caso;
    // The order of the draws is part of the content: adding, removing or moving a call to caso
    // changes every later row, the kind of change VersioneContenuto must follow; the party draw
    // below is taken even when no party is written.
    for (int i = 0; i < movimenti; ++i) {
        // Spreads the movements evenly and in order: with giorni = 100 and movimenti = 400,
        // movement i falls on day i / 4, four to a day, and none reaches the closing January 1.
        QDate data = inizio.addDays(giorni * i / movimenti);
        // About 3 in 100 are moved back 1 to 60 days, breaking strict date order the way late
        // entries do.
        if (caso.probabilita(3))
            data = data.addDays(-1 - caso.fino(60));
        const Voce &voce = Voci[std::size_t(caso.fino(int(Voci.size())))];
        // Whole cents from 0.01 up to importoMassimo: fino gives 0 to importoMassimo·100 − 1, plus
        // one; e.g. Carburante gives 1 to 12 000 cents, 0.01 to 120.00.
        const double importo = (1 + caso.fino(voce.importoMassimo * 100)) / 100.0;
        legaTesto(ins.get(), 1, data.toString(Qt::ISODate).toStdString());
        legaTesto(ins.get(), 2, voce.descrizione);
        // Skewed by frequenti, so the first categories carry most of the movements.
        legaTesto(ins.get(), 3, t[std::size_t(caso.frequenti(int(t.size())))]);
        // Many movements name no party.
        if (!caso.probabilita(15))
            legaTesto(ins.get(), 4, s[std::size_t(caso.frequenti(int(s.size())))]);
        // Skewed the same way, toward the first accounts of the list.
        legaTesto(ins.get(), 5, k[std::size_t(caso.frequenti(int(k.size())))]);
        // Parameter 7 is Avere, taken by incomes, and 6 is Dare, taken by expenses; the other
        // stays NULL after the previous clear_bindings.
        sqlite3_bind_double(ins.get(), voce.entrata ? 7 : 6, importo);
        // About one movement in ten gets an accrual date a month before its date; the rest leave
        // DataCompetenza NULL.
        if (caso.probabilita(10))
            legaTesto(ins.get(), 8, data.addMonths(-1).toString(Qt::ISODate).toStdString());
        // Nascosto is -1 for about one movement in a hundred, 0 otherwise.
        sqlite3_bind_int(ins.get(), 9, caso.probabilita(1) ? -1 : 0);
        passo(c, ins.get());
    }
}

} // namespace

namespace {
// The divisor applied to every nominal count; 1 until ImpostaScalaArchivi changes it.
int scala = 1;
}

void ImpostaScalaArchivi(int divisore)
{
    // Zero or negative divisors become 1, so archivioGenerato never divides by zero.
    scala = std::max(1, divisore);
}

int ScalaArchivi()
{
    return scala;
}

int PrimoAnnoArchivioGrande()
{
    // Counted back from the current year so the span ends with it; e.g. with AnniArchivioGrande at
    // 16 the first year is the current one minus 15.
    return QDate::currentDate().year() - AnniArchivioGrande + 1;
}

std::string ValoreFrequente(CampoFrequente campo)
{
    // Each answer is the front of its list, the value frequenti draws most often.
    switch (campo) {
    case CampoFrequente::Tipo:
        return Tipi.front();
    case CampoFrequente::Soggetto:
        return Soggetti.front();
    case CampoFrequente::TipologiaConto:
        // TipologiaConto falls through to the return below, as would any value the switch does not
        // name.
        break;
    }
    return Conti.front();
}

void generaArchivio(const QString &percorso, int movimenti)
{
    // Creates the empty file and closes it before ControllaTabella opens it once for each check.
    db::Database::crea(percorso).chiudi();
    // The empty RigaDiStato means no status lines; failed steps are passed over as in any other
    // check.
    for (const auto &controllo : ControlliTabelle())
        ControllaTabella(controllo, percorso, {});

    sqlite3 *grezza = nullptr;
    // A separate raw connection opened read-write without create, so the file must already exist
    // from the steps above.
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &grezza, SQLITE_OPEN_READWRITE,
                    nullptr);
    Connessione c(grezza);
    db::registraFunzioni(c.get());
    // One transaction for the lot; the file is only trusted once renamed into the cache.
    esegui(c.get(), "PRAGMA synchronous = OFF");
    // IMMEDIATE takes the write lock at the start, before any insert runs.
    esegui(c.get(), "BEGIN IMMEDIATE");
    scriviImpostazioni(c.get());
    scriviMovimenti(c.get(), movimenti);
    // A throw before this leaves the temporary file uncommitted, and archivioGenerato never
    // renames it.
    esegui(c.get(), "COMMIT");
}

QString archivioGenerato(int nominali)
{
    // At least 1: e.g. 100 000 with scale 8 gives 12 500, and 5 with scale 10 gives 1 rather than
    // 0.
    const int movimenti = std::max(1, nominali / scala);
    const QString cartella = QStringLiteral(CONTABRIO_BENCH_CACHE);
    // mkpath does nothing when the folder already exists.
    QDir().mkpath(cartella);
    // The last year is the current one: a new year makes new archives.
    const QString percorso = cartella + QStringLiteral("/movimenti-%1-%2-v%3.mdb")
                                            .arg(movimenti)
                                            .arg(PrimoAnnoArchivioGrande() + AnniArchivioGrande - 1)
                                            .arg(VersioneContenuto);
    // Existence alone decides: a file appears under this name only through the rename below, after
    // a complete generation.
    if (QFileInfo::exists(percorso))
        return percorso;
    // Suffixed with the process id so concurrent runs never write one file; a leftover of that
    // name is removed first.
    const QString temporaneo = percorso + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile::remove(temporaneo);
    generaArchivio(temporaneo, movimenti);
    // Removes the lock sidecar kept for the temporary name, so nothing named after it is left in
    // the cache.
    QFile::remove(db::BloccoArchivio::percorsoSidecar(temporaneo));
    // A failed rename throws and leaves the temporary file where it is.
    if (!QFile::rename(temporaneo, percorso))
        throw std::runtime_error("cannot store the generated archive");
    return percorso;
}

QString variabileDiProva()
{
    // The eighth setting, TipoPredefinito, whose value is Incassi.
    return QString::fromUtf8(Impostazioni[7].nome);
}

QString valoreVariabileDiProva()
{
    return QString::fromUtf8(Impostazioni[7].valore);
}
