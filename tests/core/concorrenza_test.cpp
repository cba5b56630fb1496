// Several copies of the program on one archive, each a real process (tests/support/worker).

#include "archive/RecordConfigurazione.h"
#include "journal/MovimentiMarcati.h"
#include "shared/ArchivioScelto.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "shared/db/ErroreDb.h"
#include "support/ArchivioTemporaneo.h"
#include "support/ErroreLanciato.h"
#include "support/Lavoratore.h"

#include "settings/ListaVoci.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <vector>

using db::Database;
using db::Recordset;

namespace {

// Returns the first column of the first row a query yields; callers pass single-value queries such
// as COUNT(*) and convert the result with toInt().
QVariant valore(Database &archivio, const QString &sql)
{
    Recordset rs = archivio.apriRecordset(sql);
    return rs.campo(rs.nomiCampi().first());
}

qint64 aggiungiMovimento(Database &archivio, const QString &descrizione)
{
    // The filter on key 0 only serves to obtain an editable recordset of the table; the new row
    // gets a fixed date and the given description, and the engine chooses its key.
    Recordset rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"),
                                        QStringLiteral("WHERE Indice = ?"), {0});
    rs.aggiungiNuovo();
    rs.impostaCampo(QStringLiteral("Data"), QDate(2024, 5, 2));
    rs.impostaCampo(QStringLiteral("Descrizione"), descrizione);
    rs.aggiorna();
    // The key the engine gave the stored row; tests compare it with expected numbers, for example
    // 11 after ten rows even when the highest ones were deleted.
    return rs.ultimoModificato();
}

// Every movement as "Indice:Descrizione", in key order.
std::vector<std::string> movimenti(Database &archivio)
{
    std::vector<std::string> righe;
    Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT Indice, Descrizione FROM TabellaMovimenti ORDER BY Indice"));
    // The ORDER BY makes the result comparable, element by element, with expected vectors built in
    // key order.
    for (; !rs.eof(); rs.muoviSuccessivo())
        righe.push_back((rs.campo(QStringLiteral("Indice")).toString() + QLatin1Char(':') +
                         rs.campo(QStringLiteral("Descrizione")).toString())
                            .toStdString());
    return righe;
}

// Each test gets its own temporary folder holding a freshly created complete archive, so no test
// sees rows written by another.
class Concorrenza : public ::testing::Test {
protected:
    void SetUp() override
    {
        percorso = dir.percorso(QStringLiteral("Archivio.mdb"));
        creaArchivioCompleto(percorso);
    }

    // Built before SetUp runs; percorso points inside this folder.
    CartellaTemporanea dir;
    QString percorso;
};

TEST_F(Concorrenza, WritersAtOnceLoseNoMovement)
{
    constexpr int Scrittori = 4;
    constexpr int PerScrittore = 50;
    std::vector<std::unique_ptr<Lavoratore>> scrittori;
    // Every writer is started in this loop, before the next loop reads any reply, so the four
    // processes can write at the same time; each tags its descriptions with w0 to w3.
    for (int i = 0; i < Scrittori; ++i)
        scrittori.push_back(std::make_unique<Lavoratore>(
            QStringList{QStringLiteral("aggiungi"), percorso, QString::number(PerScrittore),
                        QStringLiteral("w%1").arg(i)}));
    // riga() gives the worker's next output line; on a mismatch its error output is printed. Each
    // must report all 50 of its movements stored.
    for (auto &s : scrittori)
        EXPECT_EQ(s->riga(), QStringLiteral("memorizzati %1").arg(PerScrittore))
            << s->errori().toStdString();

    Database archivio = Database::apri(percorso);
    EXPECT_EQ(archivio.verificaIntegrita(), QStringLiteral("ok"));
    // 4 writers times 50 gives 200 rows; a lost write would leave fewer.
    EXPECT_EQ(valore(archivio, QStringLiteral("SELECT COUNT(*) FROM TabellaMovimenti")).toInt(),
              Scrittori * PerScrittore);
    // As many distinct keys as rows means no two writers were handed the same key.
    EXPECT_EQ(valore(archivio, QStringLiteral("SELECT COUNT(DISTINCT Indice) FROM "
                                              "TabellaMovimenti"))
                  .toInt(),
              Scrittori * PerScrittore);
    // Each worker's own numbering shows that no movement was stored twice or lost for another.
    EXPECT_EQ(valore(archivio, QStringLiteral("SELECT COUNT(DISTINCT Descrizione) FROM "
                                              "TabellaMovimenti"))
                  .toInt(),
              Scrittori * PerScrittore);
}

// Movements marked in one copy, one of them deleted by another copy before the marks are acted
// on: the deleted one is passed over, every other marked one is written, nothing else changes.
TEST_F(Concorrenza, AMarkedMovementAnotherCopyDeletedIsPassedOver)
{
    std::vector<qint32> marcati;
    std::vector<std::string> prima;
    {
        Database archivio = Database::apri(percorso);
        // Six movements m1 to m6; the odd ones (m1, m3, m5) are marked, so marcati holds three
        // keys.
        for (int i = 1; i <= 6; ++i) {
            const qint64 k = aggiungiMovimento(archivio, QStringLiteral("m%1").arg(i));
            if (i % 2 == 1)
                marcati.push_back(qint32(k));
        }
        prima = movimenti(archivio);
        // This process lets go of the archive before another process works on it.
        archivio.chiudi();
    }
    // The second marked key, the one of m3, is deleted by a separate process, which must report
    // one row deleted and then end cleanly.
    const qint32 cancellato = marcati.at(1);
    Lavoratore altro({QStringLiteral("cancella"), percorso, QString::number(cancellato)});
    ASSERT_EQ(altro.riga(), QStringLiteral("cancellato 1")) << altro.errori().toStdString();
    ASSERT_TRUE(altro.rilascia());

    // Both operations go through all three marked keys; the one already deleted is passed over, so
    // each writes 2 and still counts as complete.
    const EsitoScrittura nascosti = ImpostaNascosto(percorso, marcati, true);
    EXPECT_TRUE(nascosti.completa());
    EXPECT_EQ(nascosti.scritti, 2);
    const EsitoScrittura cancellati = CancellaMovimenti(percorso, marcati);
    EXPECT_TRUE(cancellati.completa());
    EXPECT_EQ(cancellati.scritti, 2);

    Database archivio = Database::apri(percorso);
    std::vector<std::string> attesi;
    // Expected rows are those read before, minus every marked key: the one the other copy deleted
    // and the two deleted here.
    for (const std::string &riga : prima) {
        // Each line has the form "key:description", so the key is the text before the colon.
        const qint32 k = std::stoi(riga.substr(0, riga.find(':')));
        if (std::find(marcati.begin(), marcati.end(), k) == marcati.end())
            attesi.push_back(riga);
    }
    EXPECT_EQ(movimenti(archivio), attesi);
    // Rows hidden by the first operation were then deleted by the second, so none with Nascosto
    // set remains.
    EXPECT_EQ(valore(archivio, QStringLiteral("SELECT COUNT(*) FROM TabellaMovimenti WHERE "
                                              "Nascosto <> 0"))
                  .toInt(),
              0);
    archivio.chiudi();
}

TEST_F(Concorrenza, ListsSavedByTwoCopiesAreSeenWholeOrNotAtAll)
{
    constexpr int Volte = 40;
    // Both workers save the list 40 times, one with the label A and one with B, while this process
    // keeps reading it.
    Lavoratore a({QStringLiteral("lista"), percorso, QString::number(Volte), QStringLiteral("A")});
    Lavoratore b({QStringLiteral("lista"), percorso, QString::number(Volte), QStringLiteral("B")});
    // Meanwhile a third copy reads the list again and again: it is always one copy's list whole.
    const auto intera = [](const QStringList &voci) {
        if (voci.isEmpty())
            return true;
        const QString etichetta = voci.first().section(QLatin1Char('-'), 0, 0);
        QStringList attese;
        for (int i = 1; i <= 20; ++i)
            attese.append(QStringLiteral("%1-%2").arg(etichetta).arg(i, 2, 10, QLatin1Char('0')));
        return voci == attese;
    };
    // 60 reads while the workers run; a read that mixes the two lists or catches one half written
    // fails at once.
    for (int lettura = 0; lettura < 60; ++lettura) {
        const QStringList voci = LeggiListaVoci(percorso, QStringLiteral("TIPO"));
        ASSERT_TRUE(intera(voci)) << voci.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_EQ(a.riga(), QStringLiteral("registrate %1").arg(Volte)) << a.errori().toStdString();
    EXPECT_EQ(b.riga(), QStringLiteral("registrate %1").arg(Volte)) << b.errori().toStdString();
    // At the end exactly one of the two lists is stored and the table holds its 20 rows and no
    // more, so each save replaced the previous list instead of adding to it.
    const QStringList fine = LeggiListaVoci(percorso, QStringLiteral("TIPO"));
    EXPECT_EQ(fine.size(), 20);
    EXPECT_TRUE(intera(fine));
    Database archivio = Database::apri(percorso);
    EXPECT_EQ(valore(archivio, QStringLiteral("SELECT COUNT(*) FROM TabellaGenerica WHERE "
                                              "Genere = 'TIPO'"))
                  .toInt(),
              20);
}

TEST_F(Concorrenza, ASettingWrittenByOneCopyIsReadByAnother)
{
    // Selects the archive for the process-wide setting functions; the value T written here must
    // then be seen by a separate process.
    ScegliArchivio(percorso);
    ScriviVariabile(Chiavi::F_Contabrio_VNT, QStringLiteral("T"));
    Lavoratore lettore(
        {QStringLiteral("leggi-variabile"), percorso, QStringLiteral("f_contabrio_vnt")});
    EXPECT_EQ(lettore.riga(), QStringLiteral("valore T"));

    // Another process then writes N, and this process must read N, not the T it wrote itself.
    Lavoratore scrittore({QStringLiteral("scrivi-variabile"), percorso, Chiavi::F_Contabrio_VNT,
                          QStringLiteral("N")});
    ASSERT_EQ(scrittore.riga(), QStringLiteral("scritta"));
    EXPECT_TRUE(scrittore.rilascia());
    EXPECT_EQ(LeggiVariabile(Chiavi::F_Contabrio_VNT), QStringLiteral("N"));
}

TEST_F(Concorrenza, WriterKilledInsideATransactionLeavesOnlyWhatItCommitted)
{
    constexpr int Commessi = 20;
    std::vector<std::string> attesi;
    {
        // The worker commits 20 movements, reports "commessi", then opens a transaction and
        // reports "in corso" without ending it.
        Lavoratore scrittore({QStringLiteral("interrotto"), percorso, QString::number(Commessi)});
        ASSERT_EQ(scrittore.riga(), QStringLiteral("commessi")) << scrittore.errori().toStdString();
        ASSERT_EQ(scrittore.riga(), QStringLiteral("in corso")) << scrittore.errori().toStdString();
        // While that transaction is open, the rollback journal beside the archive exists; the kill
        // happens inside this scope.
        ASSERT_TRUE(QFileInfo::exists(percorso + QStringLiteral("-journal")));
        scrittore.uccidi();
    }
    // %1 appears twice, so both take i: "1:confermato-1" up to "20:confermato-20".
    for (int i = 1; i <= Commessi; ++i)
        attesi.push_back(QStringLiteral("%1:confermato-%1").arg(i).toStdString());

    // Opening the archive after the kill must roll back the interrupted transaction, keeping the
    // 20 committed rows and removing the journal file.
    Database archivio = Database::apri(percorso);
    EXPECT_EQ(archivio.verificaIntegrita(), QStringLiteral("ok"));
    EXPECT_EQ(movimenti(archivio), attesi);
    EXPECT_FALSE(QFileInfo::exists(percorso + QStringLiteral("-journal")));
    // The numbers the lost transaction took are free again: nothing of it survived.
    EXPECT_EQ(aggiungiMovimento(archivio, QStringLiteral("dopo")), Commessi + 1);
}

TEST_F(Concorrenza, CompactionWaitsForTheLastHolderAndKeepsRowsAndCounters)
{
    std::vector<std::string> prima;
    {
        Database archivio = Database::apri(percorso);
        // Keys 1 to 10 are given; the delete below leaves 1 to 7.
        for (int i = 1; i <= 10; ++i)
            aggiungiMovimento(archivio, QStringLiteral("m%1").arg(i));
        // The highest numbers given so far go: the next one must still be 11.
        archivio.esegui(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice > ?"), {7});
        prima = movimenti(archivio);
    }
    const QString compatto = dir.percorso(QStringLiteral("compatto.mdb"));
    {
        // The archive's bytes before the refused compaction, to show that the refusal leaves the
        // file untouched.
        const QByteArray sorgente = leggiFile(percorso);
        // The worker opens the archive, holds it shared and answers "pronto" once it holds it.
        Lavoratore lettore({QStringLiteral("tieni"), percorso});
        ASSERT_EQ(lettore.riga(), QStringLiteral("pronto")) << lettore.errori().toStdString();
        // numeroErrore runs the call and gives the number of the error it raised, 0 when none;
        // compaction must fail with 3196 while the other process holds the archive.
        EXPECT_EQ(numeroErrore([&] { db::compattaArchivio(percorso, compatto); }), 3196);
        EXPECT_EQ(leggiFile(percorso), sorgente);
        // Neither the destination nor any hidden work file whose name contains "compatto" may stay
        // in the folder after the refusal.
        EXPECT_EQ(QDir(dir.cartella())
                      .entryList({QStringLiteral("*compatto*")}, QDir::Files | QDir::Hidden),
                  QStringList());
        // Once the holder has ended, the same compaction must succeed.
        ASSERT_TRUE(lettore.rilascia()) << lettore.errori().toStdString();
    }
    db::compattaArchivio(percorso, compatto);
    Database archivio = Database::apri(compatto);
    EXPECT_EQ(archivio.verificaIntegrita(), QStringLiteral("ok"));
    EXPECT_EQ(movimenti(archivio), prima);
    // Compaction keeps the key counter: the next key is 11, not 8.
    EXPECT_EQ(aggiungiMovimento(archivio, QStringLiteral("nuovo")), 11);
}

// The connection the engine opens next, caught as SQLite hands it out.
sqlite3 *g_appenaAperta = nullptr;
// Registered as an SQLite auto extension, this runs for every connection opened while it is
// registered and stores that connection; returning SQLITE_OK lets the open go on.
int catturaConnessione(sqlite3 *c, char **, const sqlite3_api_routines *)
{
    g_appenaAperta = c;
    return SQLITE_OK;
}

// Another copy of the program that takes the archive exclusively at the worst moment: the
// first statement after one of our commits. It lets go when our next write begins.
class ConcorrenteDopoIlCommit {
public:
    // Opens a second read-write connection of its own on the same file and traces every statement
    // our connection starts, so passo sees each SQL text before it runs.
    ConcorrenteDopoIlCommit(sqlite3 *nostra, const QString &percorso)
        : m_nostra(nostra)
    {
        sqlite3 *c = nullptr;
        sqlite3_open_v2(QFile::encodeName(percorso).constData(), &c, SQLITE_OPEN_READWRITE,
                        nullptr);
        m_altra.reset(c);
        sqlite3_trace_v2(m_nostra, SQLITE_TRACE_STMT, &ConcorrenteDopoIlCommit::traccia, this);
    }
    // Removes the trace in the body, so it is gone before the member m_altra closes the second
    // connection.
    ~ConcorrenteDopoIlCommit() { sqlite3_trace_v2(m_nostra, 0, nullptr, nullptr); }
    ConcorrenteDopoIlCommit(const ConcorrenteDopoIlCommit &) = delete;
    ConcorrenteDopoIlCommit &operator=(const ConcorrenteDopoIlCommit &) = delete;

private:
    // SQLite statement trace callback: with SQLITE_TRACE_STMT its third argument is the statement
    // being started, whose text sqlite3_sql gives back.
    static int traccia(unsigned, void *contesto, void *istruzione, void *)
    {
        static_cast<ConcorrenteDopoIlCommit *>(contesto)->passo(
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(istruzione))));
        return 0;
    }
    // Trace: a COMMIT sets m_dopoCommit; the next statement, whatever it is, first takes BEGIN
    // EXCLUSIVE on the other connection, so that statement meets a locked archive; our next BEGIN
    // rolls the other connection back and frees it. m_haBloccato lets the block happen only once.
    void passo(const QString &sql)
    {
        if (m_tiene && sql.startsWith(QLatin1String("BEGIN"))) {
            sqlite3_exec(m_altra.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            m_tiene = false;
        } else if (m_dopoCommit && !m_haBloccato) {
            m_tiene = m_haBloccato = sqlite3_exec(m_altra.get(), "BEGIN EXCLUSIVE", nullptr,
                                                  nullptr, nullptr) == SQLITE_OK;
        }
        // Set after the checks, so it describes the statement just seen for the following call.
        m_dopoCommit = sql.startsWith(QLatin1String("COMMIT"));
    }

    // Deleter that closes the second connection with sqlite3_close_v2.
    struct Chiudi {
        void operator()(sqlite3 *c) const noexcept { sqlite3_close_v2(c); }
    };
    sqlite3 *m_nostra;
    std::unique_ptr<sqlite3, Chiudi> m_altra;
    bool m_dopoCommit = false;
    bool m_tiene = false;
    bool m_haBloccato = false;
};

// The runner repeats a failed update; if the failure came after the row was committed, the
// repeat must not store it a second time.
TEST_F(Concorrenza, UpdateRetriedAfterALockThatFollowsItsCommitStoresOnce)
{
    // Registered only around this open, so only the Database's own connection is caught;
    // cancelling at once keeps a later open from replacing it.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&catturaConnessione));
    Database archivio = Database::apri(percorso);
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&catturaConnessione));
    ASSERT_NE(g_appenaAperta, nullptr);
    // A new row with only a description; its key comes from the engine, so the single expected row
    // is 1.
    Recordset rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"),
                                        QStringLiteral("WHERE Indice = ?"), {0});
    rs.aggiungiNuovo();
    rs.impostaCampo(QStringLiteral("Descrizione"), QStringLiteral("una volta sola"));
    PoliticaErrori::impostaContatore(0);
    // Runs the update through the runner that repeats it on failure; in the end everything must
    // count as done.
    EsecutoreDati esegui;
    {
        // The competitor lives only during the update, so the lock is released and the trace
        // removed before the rows are read.
        ConcorrenteDopoIlCommit concorrente(g_appenaAperta, percorso);
        esegui([&] { rs.aggiorna(); });
    }
    EXPECT_TRUE(esegui.tuttoEseguito());
    // One row only: the repeat after the lock did not store the committed row again.
    EXPECT_EQ(movimenti(archivio), std::vector<std::string>{"1:una volta sola"});
}

// What another process holding the archive allows, and that everything is allowed once it ends.
// Compaction under a shared holder has its own test above.
struct CasoTenuto {
    // Also the test name of the case, so it must be unique and hold only letters, digits or
    // underscores.
    const char *nome;
    const char *comando; // of the worker: "tieni" shares the archive, "esclusivo" takes it
    const char *operazione;
    // Nonzero: the error number the operation must raise while the other process holds the
    // archive.
    int atteso; // 0: allowed while held
};

class ArchivioTenuto : public Concorrenza, public ::testing::WithParamInterface<CasoTenuto> {
protected:
    // The destination is removed first because both attempts of a case write to the same
    // copia.mdb; "apri" opens and closes, "compatta" compacts, anything else copies.
    void esegui(const QString &operazione)
    {
        const QString destinazione = dir.percorso(QStringLiteral("copia.mdb"));
        QFile::remove(destinazione);
        if (operazione == QLatin1String("apri"))
            Database::apri(percorso).chiudi();
        else if (operazione == QLatin1String("compatta"))
            db::compattaArchivio(percorso, destinazione);
        else
            db::copiaArchivio(percorso, destinazione, false);
    }
};

TEST_P(ArchivioTenuto, RefusesOrAllowsWhileHeldAndAllowsAfter)
{
    const CasoTenuto &caso = GetParam();
    {
        // One movement is stored so the file has content whose bytes can be compared.
        Database archivio = Database::apri(percorso);
        aggiungiMovimento(archivio, QStringLiteral("da conservare"));
    }
    // Source bytes and the folder listing, hidden files included, are taken before the holder
    // starts, to compare with after a refusal.
    const QByteArray sorgente = leggiFile(percorso);
    const QStringList file = QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden);
    const QString operazione = QString::fromLatin1(caso.operazione);

    Lavoratore altro({QString::fromLatin1(caso.comando), percorso});
    ASSERT_EQ(altro.riga(), QStringLiteral("pronto")) << altro.errori().toStdString();
    // While held, the operation must give the case's error number, or 0 where the hold allows it.
    EXPECT_EQ(numeroErrore([&] { esegui(operazione); }), caso.atteso);
    if (caso.atteso != 0) {
        EXPECT_EQ(leggiFile(percorso), sorgente);
        // No destination and no temporary file left behind.
        EXPECT_EQ(QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden), file);
    }
    ASSERT_TRUE(altro.rilascia()) << altro.errori().toStdString();
    // After the holder ends, every operation must succeed, also the ones refused a moment before.
    EXPECT_EQ(numeroErrore([&] { esegui(operazione); }), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Processi, ArchivioTenuto,
    ::testing::Values(CasoTenuto{"SharedAllowsOpen", "tieni", "apri", 0},
                      CasoTenuto{"SharedAllowsCopy", "tieni", "copia", 0},
                      CasoTenuto{"ExclusiveRefusesOpen", "esclusivo", "apri", 3356},
                      CasoTenuto{"ExclusiveRefusesCopy", "esclusivo", "copia", 3356},
                      CasoTenuto{"ExclusiveRefusesCompaction", "esclusivo", "compatta", 3196}),
    [](const ::testing::TestParamInfo<CasoTenuto> &p) { return std::string(p.param.nome); });

// Two copies saving and loading their own logos on one archive: each save stores the logo it was
// given, and each load reads a logo whole, whatever the other copy does with its work files.
TEST_F(Concorrenza, TwoCopiesSavingLogosNeverStoreEachOthersWorkFiles)
{
    constexpr int Volte = 300;
    // A first save, before the workers start, must report no failure; it gives the configuration a
    // company name and the logo "primo".
    ASSERT_FALSE(SalvaConfigurazione(percorso,
                                     {{QStringLiteral("RagSociale"), QStringLiteral("-")}},
                                     QByteArrayLiteral("primo")));
    Lavoratore primo(
        {QStringLiteral("loghi"), percorso, QString::number(Volte), QStringLiteral("uno")});
    Lavoratore secondo(
        {QStringLiteral("loghi"), percorso, QString::number(Volte), QStringLiteral("due")});
    for (Lavoratore *l : {&primo, &secondo}) {
        // Each worker ends with one line of four fields separated by spaces.
        const QStringList esito = l->riga().split(QLatin1Char(' '));
        ASSERT_EQ(esito.size(), 4) << l->errori().toStdString();
        // The fourth field must be 0.
        EXPECT_EQ(esito.at(3), QStringLiteral("0")) << l->errori().toStdString();
        // Saves refused while the other copy held the archive are told, not counted here.
        EXPECT_GT(esito.at(1).toInt(), Volte / 2) << l->errori().toStdString();
    }
}

} // namespace
