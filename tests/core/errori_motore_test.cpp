// The error numbers the windows test, one case each: a small setup, one call, the number.

#include "shared/db/Database.h"
#include "shared/db/ErroreDb.h"
#include "support/ArchivioTemporaneo.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

#include "shared/db/Sqlite.h"
#include <functional>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <vector>

using db::Database;
using db::Recordset;

namespace {

using SqliteGrezzo = db::ConnessionePtr;

// Opens a raw sqlite3 connection, outside Database, with the caller's open flags, and wraps the
// handle in db::ConnessionePtr. The cases use it to set up files and locks that the Database layer
// did not make.
SqliteGrezzo apriGrezzo(const QString &percorso, int flag)
{
    sqlite3 *c = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &c, flag, nullptr);
    return SqliteGrezzo(c);
}

// The folder of one case. `intatto`, when a case sets it, names a file whose bytes the failing
// call must leave exactly as they were.
struct Ambiente {
    // Each case gets a folder of its own, so no file or lock from one case reaches another.
    CartellaTemporanea dir;
    QString archivio; // a copy of an archive with the whole schema
    QString intatto;
    // Lives as long as the Ambiente, so a connection opened in prepara, and any transaction it
    // began, is still held while azione runs.
    SqliteGrezzo altraConnessione;

    QString percorso(const char *nome) const { return dir.percorso(QString::fromUtf8(nome)); }
    // Writes a file that is not an archive and records it as the one the test body compares before
    // and after the call.
    void fileEstraneo(const QByteArray &contenuto)
    {
        intatto = percorso("estraneo.mdb");
        scriviFile(intatto, contenuto);
    }
};

using Passo = std::function<void(Ambiente &)>;

// One parameter of ErroriMotore. prepara runs before the bytes of intatto are read, and azione is
// the call that must throw an ErroreDb whose numero() equals atteso. nome becomes the gtest case
// name, so it must be unique and made only of letters, digits and underscores.
struct Caso {
    std::string nome;
    int atteso;
    Passo prepara; // may be empty
    Passo azione;
};

// gtest prints a parameter with this function, so a failing case is shown by its name alone rather
// than by the raw bytes of its std::function members.
void PrintTo(const Caso &caso, std::ostream *os)
{
    *os << caso.nome;
}

QByteArray byteCasuali(int quanti)
{
    // A fixed seed makes every run write the same bytes, so a failure can be repeated.
    std::mt19937 generatore(20240305);
    QByteArray b;
    for (int i = 0; i < quanti; ++i)
        b.append(char(generatore() & 0xff));
    return b;
}

QByteArray fileAccess()
{
    // The length 19 is passed explicitly because the literal starts with null bytes and would
    // otherwise end at the first one.
    QByteArray b("\x00\x01\x00\x00Standard Jet DB", 19);
    // Pads with 4096 - 19 = 4077 zero bytes to a 4096-byte file.
    b.append(QByteArray(4096 - b.size(), '\0'));
    return b;
}

// A sound SQLite database made by someone else: no mark of ours.
void sqliteAltrui(Ambiente &a)
{
    // intatto is set before the file is created, so the test body compares its bytes across the
    // failed open.
    a.intatto = a.percorso("altrui.mdb");
    SqliteGrezzo c = apriGrezzo(a.intatto, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // One table and one row give a valid, non-empty SQLite file that lacks the program's schema.
    sqlite3_exec(c.get(), "CREATE TABLE Clienti (Nome TEXT); INSERT INTO Clienti VALUES ('x')",
                 nullptr, nullptr, nullptr);
}

Recordset nuovoMovimento(Database &archivio)
{
    // Restricts the recordset with Indice = 0 and puts it in add mode. Callers set fields and then
    // call aggiorna to store the row, or stop before aggiorna to test a single field assignment.
    Recordset rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"),
                                        QStringLiteral("WHERE Indice = ?"), {0});
    rs.aggiungiNuovo();
    return rs;
}

void aggiungiVariabile(Database &archivio, const QString &nome)
{
    // Stores one row of Variabili with only NomeVar set. Both the empty-name case and the
    // letter-case duplicate case run their check through the aggiorna here.
    Recordset rs = archivio.apriTabellaDiretta(QStringLiteral("Variabili"));
    rs.aggiungiNuovo();
    rs.impostaCampo(QStringLiteral("NomeVar"), nome);
    rs.aggiorna();
}

// A table with one movement, so every call on it would have something to work on.
Recordset tabellaConUnaRiga(Database &archivio)
{
    // A movement is saved first and then the whole table is reopened, so the recordset returned is
    // positioned on a table that holds at least that row.
    Recordset rs = nuovoMovimento(archivio);
    rs.impostaCampo(QStringLiteral("Descrizione"), QStringLiteral("uno"));
    rs.aggiorna();
    return archivio.apriTabella(QStringLiteral("TabellaMovimenti"));
}

// Every call of the two handles, for the "object not set" cases.
const std::vector<std::pair<std::string, std::function<void(Database &)>>> &chiamateDatabase()
{
    // One entry for each of the 11 Database calls, named for the test suffix. Return values are
    // discarded, because only whether the call throws matters. Being static, the list is built
    // once and outlives every case that refers to it.
    static const std::vector<std::pair<std::string, std::function<void(Database &)>>> c{
        {"Percorso", [](Database &d) { d.percorso(); }},
        {"Chiudi", [](Database &d) { d.chiudi(); }},
        {"ApriRecordset", [](Database &d) { d.apriRecordset(QStringLiteral("SELECT 1")); }},
        {"ApriTabella", [](Database &d) { d.apriTabella(QStringLiteral("Variabili")); }},
        {"ApriTabellaDiretta",
         [](Database &d) { d.apriTabellaDiretta(QStringLiteral("Variabili")); }},
        {"Esegui", [](Database &d) { d.esegui(QStringLiteral("DELETE FROM Variabili")); }},
        {"CreaTabella",
         [](Database &d) {
             d.creaTabella(QStringLiteral("Nuova"), {QStringLiteral("A"), db::TipoCampo::Lungo});
         }},
        {"AggiungiCampo",
         [](Database &d) {
             d.aggiungiCampo(QStringLiteral("Variabili"),
                             {QStringLiteral("A"), db::TipoCampo::Lungo});
         }},
        {"Tabella", [](Database &d) { d.tabella(QStringLiteral("Variabili")); }},
        {"Tabelle", [](Database &d) { d.tabelle(); }},
        {"VerificaIntegrita", [](Database &d) { d.verificaIntegrita(); }},
    };
    return c;
}

const std::vector<std::pair<std::string, std::function<void(Recordset &)>>> &chiamateRecordset()
{
    // The 24 Recordset calls, listed the same way. Each is tried on a recordset that is unset,
    // closed, or belongs to a closed database.
    static const std::vector<std::pair<std::string, std::function<void(Recordset &)>>> c{
        {"Chiudi", [](Recordset &r) { r.chiudi(); }},
        {"Eof", [](Recordset &r) { r.eof(); }},
        {"Bof", [](Recordset &r) { r.bof(); }},
        {"Vuoto", [](Recordset &r) { r.vuoto(); }},
        {"Conteggio", [](Recordset &r) { r.conteggio(); }},
        {"MuoviPrimo", [](Recordset &r) { r.muoviPrimo(); }},
        {"MuoviUltimo", [](Recordset &r) { r.muoviUltimo(); }},
        {"MuoviSuccessivo", [](Recordset &r) { r.muoviSuccessivo(); }},
        {"MuoviPrecedente", [](Recordset &r) { r.muoviPrecedente(); }},
        {"Campo", [](Recordset &r) { r.campo(QStringLiteral("Descrizione")); }},
        {"ImpostaCampo", [](Recordset &r) { r.impostaCampo(QStringLiteral("Descrizione"), 1); }},
        {"NomiCampi", [](Recordset &r) { r.nomiCampi(); }},
        {"AggiungiNuovo", [](Recordset &r) { r.aggiungiNuovo(); }},
        {"Modifica", [](Recordset &r) { r.modifica(); }},
        {"Aggiorna", [](Recordset &r) { r.aggiorna(); }},
        {"AnnullaModifica", [](Recordset &r) { r.annullaModifica(); }},
        {"Elimina", [](Recordset &r) { r.elimina(); }},
        {"UltimoModificato", [](Recordset &r) { r.ultimoModificato(); }},
        {"TrovaPrimo", [](Recordset &r) { r.trovaPrimo(QStringLiteral("Descrizione"), "*"); }},
        {"ImpostaIndice", [](Recordset &r) { r.impostaIndice(QStringLiteral("PrimaryKey")); }},
        {"Cerca", [](Recordset &r) { r.cerca(1); }},
        {"DimensioneCampo", [](Recordset &r) { r.dimensioneCampo(QStringLiteral("Descrizione")); }},
        {"LeggiBlocco", [](Recordset &r) { r.leggiBlocco(QStringLiteral("Descrizione"), 0, 1); }},
        {"AggiungiBlocco",
         [](Recordset &r) { r.aggiungiBlocco(QStringLiteral("Descrizione"), "x"); }},
    };
    return c;
}

std::vector<Caso> casiOggettoNonImpostato()
{
    // Builds three Database states for each of the 11 calls and three Recordset states for each of
    // the 24, which gives 33 + 72 = 105 cases, all expecting 91. Because Chiudi is in both lists,
    // closing something already closed must also fail with 91.
    std::vector<Caso> casi;
    for (const auto &[nome, chiamata] : chiamateDatabase()) {
        // The init-capture copies the std::function into the closure; C++17 does not allow a
        // lambda to capture a structured binding directly.
        casi.push_back({"DatabaseNeverSet_" + nome, 91, {}, [chiamata = chiamata](Ambiente &) {
                            Database d;
                            chiamata(d);
                        }});
        casi.push_back({"DatabaseClosed_" + nome, 91, {}, [chiamata = chiamata](Ambiente &a) {
                            Database d = Database::apri(a.archivio);
                            d.chiudi();
                            chiamata(d);
                        }});
        casi.push_back({"DatabaseCopyOfClosed_" + nome, 91, {}, [chiamata = chiamata](Ambiente &a) {
                            Database d = Database::apri(a.archivio);
                            // The copy is taken while the database is open and only the original
                            // is closed, so the case checks that closing one handle also reaches
                            // its copies.
                            Database copia = d;
                            d.chiudi();
                            chiamata(copia);
                        }});
    }
    for (const auto &[nome, chiamata] : chiamateRecordset()) {
        casi.push_back({"RecordsetNeverSet_" + nome, 91, {}, [chiamata = chiamata](Ambiente &) {
                            Recordset r;
                            chiamata(r);
                        }});
        casi.push_back({"RecordsetClosed_" + nome, 91, {}, [chiamata = chiamata](Ambiente &a) {
                            Database d = Database::apri(a.archivio);
                            Recordset r = tabellaConUnaRiga(d);
                            r.chiudi();
                            chiamata(r);
                        }});
        casi.push_back(
            {"RecordsetOfClosedDatabase_" + nome, 91, {}, [chiamata = chiamata](Ambiente &a) {
                 Database d = Database::apri(a.archivio);
                 Recordset r = tabellaConUnaRiga(d);
                 // Only the database is closed; the recordset is never closed itself, so the
                 // failure must come from the state of its database.
                 d.chiudi();
                 chiamata(r);
             }});
    }
    return casi;
}

std::vector<Caso> casiFile()
{
    // Opens the file named in intatto, so each setup paired with this action must set intatto, as
    // fileEstraneo and sqliteAltrui do.
    const auto apriEstraneo = [](Ambiente &a) { Database::apri(a.intatto); };
    // A missing file and a missing folder give different numbers. Each kind of foreign content
    // gives the same number and must leave the file's bytes unchanged. Creating or compacting onto
    // an existing path must fail without overwriting it.
    return {
        {"OpenMissingFile",
         3024,
         {},
         [](Ambiente &a) { Database::apri(a.percorso("mancante.mdb")); }},
        {"OpenInMissingFolder",
         3044,
         {},
         [](Ambiente &a) { Database::apri(a.percorso("mancante/Archivio.mdb")); }},
        {"OpenTextFile", 3343,
         [](Ambiente &a) { a.fileEstraneo("Conto cassa\r\nData;Descrizione;Dare\r\n"); },
         apriEstraneo},
        {"OpenRandomBytes", 3343, [](Ambiente &a) { a.fileEstraneo(byteCasuali(8192)); },
         apriEstraneo},
        {"OpenEmptyFile", 3343, [](Ambiente &a) { a.fileEstraneo({}); }, apriEstraneo},
        {"OpenAccessFile", 3343, [](Ambiente &a) { a.fileEstraneo(fileAccess()); }, apriEstraneo},
        {"OpenSomeoneElsesSqlite", 3343, sqliteAltrui, apriEstraneo},
        {"CreateOverExistingFile", 3204, [](Ambiente &a) { a.fileEstraneo("dati di qualcuno"); },
         [](Ambiente &a) { Database::crea(a.intatto); }},
        {"CreateOverExistingArchive", 3204, [](Ambiente &a) { a.intatto = a.archivio; },
         [](Ambiente &a) { Database::crea(a.archivio); }},
        {"CompactIntoExistingFile", 3204, [](Ambiente &a) { a.fileEstraneo("dati di qualcuno"); },
         [](Ambiente &a) { db::compattaArchivio(a.archivio, a.intatto); }},
    };
}

std::vector<Caso> casiDati()
{
    // Each case opens a fresh copy of the complete archive and makes the one call whose data rule
    // or lock fails.
    return {
        {"UnknownTable",
         3078,
         {},
         [](Ambiente &a) {
             Database::apri(a.archivio).apriTabella(QStringLiteral("Inesistente"));
         }},
        {"UnknownTableInSql",
         3078,
         {},
         [](Ambiente &a) {
             Database::apri(a.archivio).apriRecordset(QStringLiteral("SELECT * FROM Inesistente"));
         }},
        {"UnknownFieldRead",
         3265,
         {},
         [](Ambiente &a) {
             Database d = Database::apri(a.archivio);
             tabellaConUnaRiga(d).campo(QStringLiteral("Inesistente"));
         }},
        {"UnknownFieldSet",
         3265,
         {},
         [](Ambiente &a) {
             Database d = Database::apri(a.archivio);
             nuovoMovimento(d).impostaCampo(QStringLiteral("Inesistente"), 1);
         }},
        {"UnknownFieldInSql",
         3265,
         {},
         [](Ambiente &a) {
             Database::apri(a.archivio)
                 .apriRecordset(QStringLiteral("SELECT Inesistente FROM TabellaMovimenti"));
         }},
        {"TextLongerThanItsField",
         3163,
         {},
         [](Ambiente &a) {
             Database d = Database::apri(a.archivio);
             // QString(251, u'è') holds 251 characters, and each takes two bytes in UTF-8.
             nuovoMovimento(d).impostaCampo(QStringLiteral("Descrizione"), QString(251, u'è'));
         }},
        {"EmptyTextWhereRefused",
         3315,
         {},
         [](Ambiente &a) {
             Database d = Database::apri(a.archivio);
             aggiungiVariabile(d, QString(""));
         }},
        {"DuplicateKeyInOtherLetterCase",
         3022,
         {},
         [](Ambiente &a) {
             Database d = Database::apri(a.archivio);
             aggiungiVariabile(d, QStringLiteral("UltimaData"));
             // Differs from the first name only in letter case, and it must still collide with it
             // as the same key.
             aggiungiVariabile(d, QStringLiteral("ULTIMADATA"));
         }},
        {"WriteWhileAnotherConnectionWrites", 3260,
         [](Ambiente &a) {
             // BEGIN IMMEDIATE takes SQLite's write lock at once and keeps it, because the
             // connection lives in the Ambiente until the test ends. The Database opened in azione
             // therefore cannot write.
             a.altraConnessione = apriGrezzo(a.archivio, SQLITE_OPEN_READWRITE);
             sqlite3_exec(a.altraConnessione.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
         },
         [](Ambiente &a) {
             Database::apri(a.archivio)
                 .esegui(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice = ?"), {1});
         }},
        {"AddWhileAnotherConnectionWrites", 3260,
         [](Ambiente &a) {
             a.altraConnessione = apriGrezzo(a.archivio, SQLITE_OPEN_READWRITE);
             sqlite3_exec(a.altraConnessione.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
         },
         [](Ambiente &a) {
             // Reaches the same lock through the recordset's aggiorna rather than through esegui.
             Database d = Database::apri(a.archivio);
             Recordset rs = nuovoMovimento(d);
             rs.impostaCampo(QStringLiteral("Data"), QDate(2024, 1, 2));
             rs.aggiorna();
         }},
    };
}

std::vector<Caso> tuttiICasi()
{
    // Concatenates file, data and unset-object cases in that order. The name prefixes keep all
    // names unique across the groups.
    std::vector<Caso> casi = casiFile();
    for (auto gruppo : {casiDati(), casiOggettoNonImpostato()})
        casi.insert(casi.end(), gruppo.begin(), gruppo.end());
    return casi;
}

class ErroriMotore : public ::testing::TestWithParam<Caso> {
protected:
    // The complete archive is built once for the whole suite, and each case copies it into its own
    // folder, so no case sees another's changes. modello() is valid only between setup and
    // teardown.
    static void SetUpTestSuite()
    {
        s_modello = std::make_unique<CartellaTemporanea>();
        creaArchivioCompleto(modello());
    }
    static void TearDownTestSuite() { s_modello.reset(); }
    static QString modello() { return s_modello->percorso(QStringLiteral("Modello.mdb")); }

    static inline std::unique_ptr<CartellaTemporanea> s_modello;
};

TEST_P(ErroriMotore, FailsWithItsNumber)
{
    const Caso &caso = GetParam();
    Ambiente a;
    a.archivio = a.percorso("Archivio.mdb");
    ASSERT_TRUE(QFile::copy(modello(), a.archivio));
    // prepara runs before the snapshot because it is what writes the file named in intatto.
    if (caso.prepara)
        caso.prepara(a);
    // An empty intatto means the case has no file to protect, so no bytes are kept.
    const QByteArray prima = a.intatto.isEmpty() ? QByteArray() : leggiFile(a.intatto);
    try {
        caso.azione(a);
        ADD_FAILURE() << "no error, expected " << caso.atteso;
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), caso.atteso) << e.what();
    }
    // Runs whether or not the call threw, so a case fails if the file changed even when the number
    // was right.
    if (!a.intatto.isEmpty()) {
        EXPECT_EQ(leggiFile(a.intatto), prima) << "the file was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Motore, ErroriMotore, ::testing::ValuesIn(tuttiICasi()),
                         [](const ::testing::TestParamInfo<Caso> &p) { return p.param.nome; });

// Failures no other copy causes are never given the busy numbers: nothing would come of waiting.
TEST(ErroriNonDiAttesa, ALoopOfLinksIsAnInvalidPath)
{
    CartellaTemporanea dir;
    const QString anello = dir.percorso(QStringLiteral("anello.mdb"));
    // A symbolic link that points to itself cannot be resolved, however long anything waits.
    ASSERT_TRUE(QFile::link(anello, anello));
    try {
        Database::apri(anello);
        FAIL() << "opened";
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), NumeroErrore::PercorsoNonValido);
    }
}

TEST(ErroriNonDiAttesa, ANameWithNoRoomForTheJournalSaysSo)
{
    CartellaTemporanea dir;
    const QString breve = dir.percorso(QStringLiteral("breve.mdb"));
    creaArchivioCompleto(breve);
    // 254 bytes: the archive itself fits, its "-journal" does not.
    const QString lungo = dir.percorso(QString(250, QLatin1Char('a')) + QStringLiteral(".mdb"));
    ASSERT_TRUE(QFile::rename(breve, lungo));
    // Opening must succeed; the failure is expected only on the first write, which needs the
    // journal file.
    Database archivio = Database::apri(lungo);
    try {
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione) VALUES "
                                       "('2024-01-01', 'x')"));
        FAIL() << "written";
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), NumeroErrore::PercorsoNonValido);
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("troppo lungo")))
            << e.descrizione().toStdString();
    }
}

} // namespace
