/*
 * Tests the archive engine that the rest of the program reads and writes through, each test on a
 * complete empty archive in a temporary folder. Rows are added through a recordset and read back
 * by recordset, by row callback and by seek. Other tests cover comparisons that ignore letter
 * case, long binary fields written and read in pieces, and table definitions matching the declared
 * schema. Compaction, schema changes seen across connections, the journal mode, the exclusive lock
 * and closing every connection at shutdown are covered too.
 */
#include "archive/SchemaArchivio.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "shared/db/Sqlite.h"
#include "support/ArchivioTemporaneo.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using db::Database;
using db::Recordset;

namespace {

class Motore : public ::testing::Test {
protected:
    void SetUp() override
    {
        percorso = dir.percorso(QStringLiteral("Archivio.mdb"));
        creaArchivioCompleto(percorso);
    }

    // Opens TabellaMovimenti filtered on Indice = 0, a key the counter never hands out since the
    // first key is 1, so the recordset is empty before the new row is added. Fields it does not
    // set stay null, or take their default as Nascosto does. It returns the key the engine gave
    // the saved row.
    qint64 aggiungiMovimento(Database &archivio, const QString &descrizione, const QString &tipo,
                             double dare)
    {
        Recordset rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"),
                                            QStringLiteral("WHERE Indice = ?"), {0});
        rs.aggiungiNuovo();
        rs.impostaCampo(QStringLiteral("Data"), QDate(2024, 3, 5));
        rs.impostaCampo(QStringLiteral("Descrizione"), descrizione);
        rs.impostaCampo(QStringLiteral("Tipo"), tipo);
        rs.impostaCampo(QStringLiteral("Dare"), dare);
        rs.aggiorna();
        return rs.ultimoModificato();
    }

    CartellaTemporanea dir;
    QString percorso;
};

// Table and field names match whatever their letter case ("tabellamovimenti", "descrizione"), and
// the apostrophe in the text comes back unchanged. The first key is 1.
TEST_F(Motore, AddedRowReadsBackWithItsTypes)
{
    Database archivio = Database::apri(percorso);
    const qint64 indice =
        aggiungiMovimento(archivio, QStringLiteral("l'amico"), QStringLiteral("CASSA"), 12.5);
    EXPECT_EQ(indice, 1);
    Recordset rs = archivio.apriTabella(QStringLiteral("tabellamovimenti"),
                                        QStringLiteral("WHERE Indice = ?"), {indice});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.campo(QStringLiteral("descrizione")).toString(), QStringLiteral("l'amico"));
    EXPECT_EQ(rs.campo(QStringLiteral("Data")).toDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(rs.campo(QStringLiteral("Dare")).toDouble(), 12.5);
    EXPECT_TRUE(rs.campo(QStringLiteral("Avere")).isNull());
    EXPECT_TRUE(rs.campo(QStringLiteral("DataCompetenza")).isNull());
    EXPECT_EQ(rs.campo(QStringLiteral("Nascosto")), QVariant(false));
}

// For every row, including the one with a null Data, leggiRighe must give the same values, in
// column order, that a recordset gives by column name. That includes the computed "Dare * 2".
TEST_F(Motore, RowsReadOneByOneComeAsARecordsetGivesThem)
{
    Database archivio = Database::apri(percorso);
    // Dates as the engine writes them and as other tools may have left them.
    const QStringList date = {
        "2024-03-05",          "1900-03-01", "2024-02-30", "2024-13-01", "0000-01-01", "2024-3-5",
        "2024-03-05T10:30:00", "20240305",   "2024/03/05", "",           "domani"};
    for (const QString &data : date)
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Dare) "
                                       "VALUES (?, ?, 1.5)"),
                        {data, QStringLiteral("è ") + data});
    archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Descrizione) VALUES ('nulla')"));
    const QString sql = QStringLiteral("SELECT Indice, Data, Descrizione, Dare, Avere, Nascosto, "
                                       "Dare * 2 FROM TabellaMovimenti ORDER BY Indice");
    std::vector<QVariantList> righe;
    archivio.leggiRighe(sql, {}, [&](const QVariantList &riga) { righe.push_back(riga); });
    Recordset rs = archivio.apriRecordset(sql);
    ASSERT_EQ(righe.size(), std::size_t(date.size() + 1));
    for (const QVariantList &riga : righe) {
        ASSERT_FALSE(rs.eof());
        const QStringList nomi = rs.nomiCampi();
        ASSERT_EQ(riga.size(), nomi.size());
        for (int i = 0; i < nomi.size(); ++i)
            EXPECT_EQ(riga[i], rs.campo(nomi[i]))
                << riga[2].toString().toStdString() << " " << nomi[i].toStdString();
        rs.muoviSuccessivo();
    }
    // Each date as the general ISO reader takes it.
    for (qsizetype i = 0; i < date.size(); ++i) {
        const QString &t = date[i];
        // Ten characters or fewer are read as a QDate, longer as a QDateTime, so malformed texts
        // compare as invalid values. For example, "2024-02-30" gives an invalid QDate and
        // "2024-03-05T10:30:00" (19 characters) a QDateTime.
        const QVariant atteso = t.size() <= 10 ? QVariant(QDate::fromString(t, Qt::ISODate))
                                               : QVariant(QDateTime::fromString(t, Qt::ISODate));
        EXPECT_EQ(righe[std::size_t(i)][1], atteso) << t.toStdString();
    }
    // The engine's own form, "2024-03-05", must come back as a real QDate.
    EXPECT_EQ(righe[0][1], QVariant(QDate(2024, 3, 5)));
}

// The second row is hidden, then deleted, yet the next add gets key 3, not 2. Keys of deleted rows
// are not handed out again, and two rows remain.
TEST_F(Motore, EditDeleteAndCountersNeverReused)
{
    Database archivio = Database::apri(percorso);
    aggiungiMovimento(archivio, QStringLiteral("a"), QStringLiteral("CASSA"), 1);
    const qint64 secondo =
        aggiungiMovimento(archivio, QStringLiteral("b"), QStringLiteral("CASSA"), 2);
    Recordset rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"),
                                        QStringLiteral("WHERE Indice = ?"), {secondo});
    rs.modifica();
    rs.impostaCampo(QStringLiteral("Nascosto"), true);
    rs.aggiorna();
    EXPECT_EQ(rs.campo(QStringLiteral("Nascosto")), QVariant(true));
    rs.elimina();
    EXPECT_EQ(aggiungiMovimento(archivio, QStringLiteral("c"), QStringLiteral("CASSA"), 3), 3);
    EXPECT_EQ(archivio.apriRecordset(QStringLiteral("SELECT COUNT(*) FROM TabellaMovimenti"))
                  .campo(QStringLiteral("COUNT(*)"))
                  .toInt(),
              2);
}

// "caffè" matches both "Caffè" and "CAFFÈ" with = and with LIKE, so accented capitals compare
// equal too. GROUP BY merges "CASSA" and "cassa", leaving two groups, and trovaPrimo takes "*" as
// a wildcard and ignores case.
TEST_F(Motore, TextComparisonsIgnoreCaseAccentsIncluded)
{
    Database archivio = Database::apri(percorso);
    aggiungiMovimento(archivio, QStringLiteral("Caffè"), QStringLiteral("CASSA"), 1);
    aggiungiMovimento(archivio, QStringLiteral("CAFFÈ"), QStringLiteral("cassa"), 1);
    aggiungiMovimento(archivio, QStringLiteral("Pane"), QStringLiteral("Banca"), 1);
    auto conta = [&](const QString &sql, const QVariantList &valori) {
        Recordset rs = archivio.apriRecordset(sql, valori);
        return rs.campo(QStringLiteral("n")).toInt();
    };
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) AS n FROM TabellaMovimenti WHERE Descrizione = ?"),
              {QStringLiteral("caffè")}),
        2);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) AS n FROM TabellaMovimenti WHERE Descrizione LIKE ?"),
              {QStringLiteral("%FÈ")}),
        2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) AS n FROM (SELECT Tipo FROM TabellaMovimenti "
                                   "GROUP BY Tipo)"),
                    {}),
              2);
    Recordset rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"), {}, {},
                                        QStringLiteral("ORDER BY Descrizione"));
    EXPECT_TRUE(rs.trovaPrimo(QStringLiteral("Descrizione"), QStringLiteral("pa*")));
    EXPECT_EQ(rs.campo(QStringLiteral("Descrizione")).toString(), QStringLiteral("Pane"));
    // A failed search sets nessunaCorrispondenza, which callers check instead of the return value.
    EXPECT_FALSE(rs.trovaPrimo(QStringLiteral("Descrizione"), QStringLiteral("zz*")));
    EXPECT_TRUE(rs.nessunaCorrispondenza());
}

// A seek on the empty table finds nothing. After the row is added, "CHIAVE" finds "Chiave" through
// the index. An empty string stored there reads back as empty text, not as null.
TEST_F(Motore, SeekOnKeyIndexIgnoresCaseAndEmptyTextStaysEmpty)
{
    Database archivio = Database::apri(percorso);
    Recordset rs = archivio.apriTabellaDiretta(QStringLiteral("Variabili"));
    rs.impostaIndice(QStringLiteral("NomeVarInd"));
    rs.cerca(QStringLiteral("Chiave"));
    EXPECT_TRUE(rs.nessunaCorrispondenza());
    rs.aggiungiNuovo();
    rs.impostaCampo(QStringLiteral("NomeVar"), QStringLiteral("Chiave"));
    rs.impostaCampo(QStringLiteral("ValoreStringa"), QString(""));
    rs.aggiorna();
    rs.cerca(QStringLiteral("CHIAVE"));
    ASSERT_FALSE(rs.nessunaCorrispondenza());
    const QVariant valore = rs.campo(QStringLiteral("ValoreStringa"));
    EXPECT_FALSE(valore.isNull());
    EXPECT_EQ(valore.toString(), QString());
}

// 5000 bytes go in as pieces of 2048, 2048 and 904. They are read back at offsets 0, 2048 and
// 4096, and the last request for 2048 must return only the remaining 904 for the joined result to
// equal the original.
TEST_F(Motore, LongBinaryInPieces)
{
    Database archivio = Database::apri(percorso);
    Recordset rs = archivio.apriTabella(QStringLiteral("Configurazioni"));
    rs.aggiungiNuovo();
    QByteArray atteso;
    for (int i = 0; i < 5000; ++i)
        atteso.append(char(i * 7));
    for (int i = 0; i < atteso.size(); i += 2048)
        rs.aggiungiBlocco(QStringLiteral("Logo"), atteso.mid(i, 2048));
    rs.aggiorna();
    Recordset letto = archivio.apriTabella(QStringLiteral("Configurazioni"));
    ASSERT_EQ(letto.dimensioneCampo(QStringLiteral("Logo")), 5000);
    QByteArray ricomposto;
    for (qint64 i = 0; i < 5000; i += 2048)
        ricomposto += letto.leggiBlocco(QStringLiteral("Logo"), i, 2048);
    EXPECT_EQ(ricomposto, atteso);
}

// Each table the schema declares is looked up by its upper-case name, yet must report its declared
// name, fields and indexes exactly.
TEST_F(Motore, DefinitionsReadBackAsTheSchemaDeclaresThem)
{
    Database archivio = Database::apri(percorso);
    for (const auto &controllo : ControlliTabelle()) {
        const db::DefinizioneTabella &attesa = controllo.tabella;
        SCOPED_TRACE(attesa.nome.toStdString());
        const db::DefinizioneTabella letta = archivio.tabella(attesa.nome.toUpper());
        EXPECT_EQ(letta.nome, attesa.nome);
        EXPECT_TRUE(letta.campi == attesa.campi);
        EXPECT_TRUE(letta.indici == attesa.indici);
    }
}

// Five rows get keys 1 to 5, and key 5 is deleted before compacting into a new file. The copy must
// pass the integrity check and still hand out 6 next, so compaction does not reset the counter to
// reuse 5.
TEST_F(Motore, CompactionKeepsRowsAndCounters)
{
    {
        Database archivio = Database::apri(percorso);
        for (int i = 0; i < 5; ++i)
            aggiungiMovimento(archivio, QStringLiteral("m%1").arg(i), QStringLiteral("CASSA"), i);
        archivio.esegui(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice = ?"), {5});
    }
    const QString compatto = dir.percorso(QStringLiteral("compatto.mdb"));
    db::compattaArchivio(percorso, compatto);
    Database archivio = Database::apri(compatto);
    EXPECT_EQ(archivio.verificaIntegrita(), QStringLiteral("ok"));
    EXPECT_EQ(aggiungiMovimento(archivio, QStringLiteral("nuovo"), QStringLiteral("CASSA"), 1), 6);
}

} // namespace

namespace {

// A column added through one connection appears in a connection opened afterwards and can be
// written there. The reader in the first block is closed before the change.
TEST_F(Motore, ASchemaChangedByAnotherConnectionIsSeenAtTheNextOpen)
{
    const db::DefinizioneCampo nuovo{QStringLiteral("Nota"), db::TipoCampo::Testo, 20, false, true};
    {
        Database lettore = Database::apri(percorso);
        Recordset rs = lettore.apriTabella(QStringLiteral("TabellaVersione"));
        EXPECT_FALSE(rs.nomiCampi().contains(QStringLiteral("Nota")));
    }
    // The temporary connection makes the change and is gone at the end of the statement.
    Database::apri(percorso).aggiungiCampo(QStringLiteral("TabellaVersione"), nuovo);

    Database dopo = Database::apri(percorso);
    Recordset rs = dopo.apriTabella(QStringLiteral("TabellaVersione"));
    EXPECT_TRUE(rs.nomiCampi().contains(QStringLiteral("Nota")));
    rs.aggiungiNuovo();
    rs.impostaCampo(QStringLiteral("Nota"), QStringLiteral("letta"));
    rs.aggiorna();

    // The connection that changes the schema sees its own change at once too.
    Database stesso = Database::apri(percorso);
    stesso.apriTabella(QStringLiteral("TabellaVersione"));
    stesso.aggiungiCampo(QStringLiteral("TabellaVersione"),
                         {QStringLiteral("Altra"), db::TipoCampo::Lungo, 0, false, false});
    EXPECT_TRUE(stesso.apriTabella(QStringLiteral("TabellaVersione"))
                    .nomiCampi()
                    .contains(QStringLiteral("Altra")));
}

} // namespace

namespace {

// Another program switches the file to a write-ahead log through a raw SQLite connection, which
// ConnessionePtr closes at the end of the block. After the engine opens and writes, the journal
// mode must read "delete", and no "-wal" file may be left once the engine closes.
TEST_F(Motore, AnArchiveSwitchedToAWriteAheadLogGoesBackToTheRollbackJournal)
{
    {
        sqlite3 *grezza = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(percorso).constData(), &grezza), SQLITE_OK);
        db::ConnessionePtr altroStrumento(grezza);
        ASSERT_EQ(sqlite3_exec(grezza, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    Database archivio = Database::apri(percorso);
    aggiungiMovimento(archivio, QStringLiteral("dopo"), QStringLiteral("CASSA"), 1);
    EXPECT_EQ(archivio.apriRecordset(QStringLiteral("PRAGMA journal_mode"))
                  .campo(QStringLiteral("journal_mode"))
                  .toString(),
              QStringLiteral("delete"));
    archivio.chiudi();
    EXPECT_FALSE(QFileInfo::exists(percorso + QStringLiteral("-wal")));
}

} // namespace

// While this process holds the exclusive lock, an ordinary open must fail with
// AccessoEsclusivoAltrui. apriSottoBlocco still opens the file for the lock's holder, and it reads
// the one row added above.
TEST_F(Motore, TheHolderOfTheExclusiveLockStillReadsTheArchive)
{
    {
        Database archivio = Database::apri(percorso);
        aggiungiMovimento(archivio, QStringLiteral("Affitto"), QStringLiteral("BANCA"), 650);
    }
    db::BloccoArchivio esclusivo;
    ASSERT_EQ(esclusivo.prendi(percorso, db::BloccoArchivio::Modo::Esclusivo),
              db::BloccoArchivio::Esito::Preso);
    try {
        Database::apri(percorso);
        ADD_FAILURE() << "a shared open went past the exclusive lock";
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), NumeroErrore::AccessoEsclusivoAltrui);
    }
    Database sottoBlocco = Database::apriSottoBlocco(percorso);
    EXPECT_EQ(
        sottoBlocco.apriRecordset(QStringLiteral("SELECT * FROM TabellaMovimenti")).conteggio(), 1);
}

// At a sudden end the main thread closes what it opened; an archive another thread is reading
// is left to that thread, which may be in the middle of a statement on it.
TEST_F(Motore, ClosingEverythingAtTheEndLeavesOtherThreadsConnections)
{
    Database mia = Database::apri(percorso);
    std::promise<void> aperta, chiuse;
    bool letta = false;
    std::thread lettore([&] {
        Database sua = Database::apri(percorso);
        aperta.set_value();
        chiuse.get_future().wait();
        try {
            // COUNT(*) always yields one row, so letta is true exactly when the query ran. The
            // catch keeps an error from leaving the thread, where it would end the process; letta
            // then stays false and the check fails.
            letta = !sua.apriRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM Variabili")).eof();
        } catch (const ErroreDb &) {
        }
    });
    aperta.get_future().wait();
    db::chiudiTuttiGliArchivi();
    EXPECT_FALSE(mia.impostato());
    chiuse.set_value();
    lettore.join();
    EXPECT_TRUE(letta);
}
