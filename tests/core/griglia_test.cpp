/*
 * Tests for ModelloGriglia, the grid model that aggiorna fills from an archive path and a
 * StatoFiltro. Every fixture works on the shared test archive at s_percorso. GrigliaGrande adds
 * 2500 movements and the engine indexes once per suite, so block reads, the dropping of cached
 * blocks and the query plans can be checked on a large table. Rows, marks and the highlighted row
 * all belong to the last refresh, so each case calls aggiorna before it reads the model. The last
 * cases check the column widths and how AssicuraIndiciMotore replaces the indexes of an older
 * archive.
 */
#include "journal/IndiciMotore.h"
#include "journal/ModelloGriglia.h"
#include "journal/QuerySelezione.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"

#include <QFile>
#include <QFont>
#include <gtest/gtest.h>

namespace {

using M = ModelloGriglia;

class Griglia : public ConArchivioDiProva {
protected:
    // Collects the display text of every column, in column order, for the row that rigaDi finds
    // for the key.
    QStringList riga(const ModelloGriglia &m, qint32 chiave)
    {
        const int r = m.rigaDi(chiave);
        QStringList testi;
        for (int c = 0; c < M::NumeroColonne; ++c)
            testi.append(m.data(m.index(r, c)).toString());
        return testi;
    }
};

TEST_F(Griglia, RowsShowTheElevenColumnsInTheirFormats)
{
    ModelloGriglia m;
    StatoFiltro s;
    s.visibilita = Visibilita::Tutti;
    // Visibilita::Tutti includes the hidden movements, which gives 13 rows. The default filter in
    // the next test gives 11.
    ASSERT_TRUE(m.aggiorna(s_percorso, s));
    EXPECT_EQ(m.rowCount(), 13);
    EXPECT_EQ(m.columnCount(), 11);
    // Each case gives a key and the eleven texts of its row. The key 7 row is hidden, and it is
    // the only one whose last column reads "-1" instead of "0".
    const struct {
        qint32 chiave;
        QStringList testi;
    } casi[] = {
        {4, {"4", "10/02/2024", "Cena", "CASSA", "l'Osteria", "Spese", "", "80,25", "", "", "0"}},
        {10,
         {"10", "20/01/2024", "Retrodatato", "BANCA", "Bianchi", "Affitti", "20/01/2024", "300,00",
          "300,00", "", "0"}},
        {1,
         {"1", "31/12/2023", "Saldo iniziale", "CASSA", "Rossi", "Apertura", "", "", "1.000,00", "",
          "0"}},
        {6,
         {"6", "15/03/2024", "Storno", "banca", QString::fromUtf8("èlite"), "Vendite", "", "-20,00",
          "", "", "0"}},
        // A Null expense and one that shows as 0,00 are both empty.
        {9,
         {"9", "01/01/2025", "Capodanno", "CASSA", "Verdi", "Vendite", "", "", "99,99", "", "0"}},
        {8,
         {"8", "31/12/2024", "Fine anno", "CASSA", "Rossi", "Spese", "15/01/2025", "", "", "",
          "0"}},
        {7, {"7", "31/03/2024", "Riservato", "CASSA", "Rossi", "Spese", "", "10,00", "", "", "-1"}},
    };
    // The key is streamed into the failure message so that a mismatch names its row.
    for (const auto &c : casi)
        EXPECT_EQ(riga(m, c.chiave), c.testi) << c.chiave;
}

TEST_F(Griglia, OrderOptionsAndTheFirstVisibleRow)
{
    ModelloGriglia m;
    StatoFiltro s;
    m.aggiorna(s_percorso, s);
    // By default the rows are visible movements only, newest date first, with ties broken by
    // descending key. Keys 7 and 12 are hidden and so left out. Key 10 (20/01/2024) sorts between
    // key 4 (10/02/2024) and key 3.
    EXPECT_EQ(m.chiavi(), (std::vector<qint32>{9, 8, 13, 11, 6, 5, 4, 10, 3, 2, 1}));
    EXPECT_EQ(m.primaRigaVisibile(), 0);
    // In ascending order the view normally starts near the last rows, as the large-archive test
    // shows. Here the 11 rows fit the view, so the first visible row stays 0.
    s.decrescente = false;
    m.aggiorna(s_percorso, s);
    EXPECT_EQ(m.chiavi(), (std::vector<qint32>{1, 2, 3, 10, 4, 5, 6, 11, 13, 8, 9}));
    EXPECT_EQ(m.primaRigaVisibile(), 0); // 11 rows all fit
}

TEST_F(Griglia, ColoursAlignmentAndHeaders)
{
    ModelloGriglia m;
    StatoFiltro s;
    s.visibilita = Visibilita::Tutti;
    m.aggiorna(s_percorso, s);
    // Reads the background colour of one cell of the row that holds the given key.
    const auto sfondo = [&](qint32 chiave, int colonna) {
        return m.data(m.index(m.rigaDi(chiave), colonna), Qt::BackgroundRole);
    };
    // Under Tutti the date cell shows whether the movement is hidden. The mark column has its own
    // colour, and the other cells have no background.
    EXPECT_EQ(sfondo(7, M::ColData), QVariant(ColoriGriglia::DataNascosto));
    EXPECT_EQ(sfondo(4, M::ColData), QVariant(ColoriGriglia::DataVisibile));
    EXPECT_EQ(sfondo(4, M::ColMarca), QVariant(ColoriGriglia::Marca));
    EXPECT_FALSE(sfondo(4, M::ColDescrizione).isValid());
    // Amounts are right-aligned, and the mark column is centred and aligned to the bottom.
    EXPECT_EQ(m.data(m.index(0, M::ColDare), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m.data(m.index(0, M::ColMarca), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignBottom);

    s.visibilita = Visibilita::Visibili;
    m.aggiorna(s_percorso, s);
    EXPECT_FALSE(sfondo(4, M::ColData).isValid()); // coloured only when all are shown

    // The eight names label the columns from the date column to the credit column, so ColDare
    // shows the seventh name, "Uscite".
    m.impostaNomiCampi({"Data", "Descrizione", "Tipo", "Soggetto", "Tipologia", "Competenza",
                        "Uscite", "Entrate"});
    const auto intestazione = [&](int c) { return m.headerData(c, Qt::Horizontal).toString(); };
    EXPECT_EQ(intestazione(M::ColDare), QStringLiteral("Uscite"));
    // The competence and mark headers stay empty until their modes are switched on. The mark
    // header is then "S", which does not come from the list of names.
    EXPECT_EQ(intestazione(M::ColDataCompetenza), QString());
    EXPECT_EQ(intestazione(M::ColMarca), QString());
    m.impostaCompetenzaAttiva(true);
    m.impostaSelezioneMultipla(true);
    EXPECT_EQ(intestazione(M::ColDataCompetenza), QStringLiteral("Competenza"));
    EXPECT_EQ(intestazione(M::ColMarca), QStringLiteral("S"));
    EXPECT_TRUE(m.headerData(M::ColData, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
}

// With both modes on, the competence column takes 1050 and the Tipologia column shrinks by the
// same amount (2985 - 1050 = 1935). The mark column adds 250 to the total. The index column and
// the last column have no width in either case.
TEST(LayoutGriglia, WidthsFollowTheEntryRowAndTheModes)
{
    const LarghezzeIngresso progetto;
    using A = std::array<int, M::NumeroColonne>;
    EXPECT_EQ(LarghezzeColonne(progetto, false, false),
              (A{0, 1050, 3645, 1845, 2505, 2985, 0, 1200, 1200, 0, 0}));
    EXPECT_EQ(LarghezzeColonne(progetto, true, true),
              (A{0, 1050, 3645, 1845, 2505, 1935, 1050, 1200, 1200, 250, 0}));
    // Under Tutti the date column keeps its own colour, so the highlight starts at ColDescrizione
    // (2). Under Nascosti it starts at the date column (1).
    EXPECT_EQ(ColonnaInizioEvidenziazione(Visibilita::Tutti), 2);
    EXPECT_EQ(ColonnaInizioEvidenziazione(Visibilita::Nascosti), 1);
}

TEST_F(Griglia, MarksAreKeptPerRowAndDroppedByARefresh)
{
    ModelloGriglia m;
    // The default filter shows the 11 visible rows, newest first. Row 0 holds key 9 and row 2
    // holds key 13.
    m.aggiorna(s_percorso, {});
    // commutaMarca works by row and toggles the mark. Row 3 is toggled twice, so it ends unmarked,
    // and chiaviMarcate lists the marked keys in row order.
    m.commutaMarca(0);
    m.commutaMarca(2);
    m.commutaMarca(3);
    m.commutaMarca(3);
    EXPECT_EQ(m.chiaviMarcate(), (std::vector<qint32>{9, 13}));
    EXPECT_EQ(m.data(m.index(2, M::ColMarca)).toString(), QStringLiteral("X"));
    EXPECT_TRUE(m.data(m.index(2, M::ColMarca), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m.data(m.index(3, M::ColMarca)).toString(), QString());

    // marcaTutte marks every row, so the marked keys equal the full key list.
    m.marcaTutte();
    EXPECT_EQ(m.numeroMarcate(), 11);
    EXPECT_EQ(m.chiaviMarcate(), m.chiavi());
    m.togliMarche();
    EXPECT_TRUE(m.chiaviMarcate().empty());

    // A refresh drops every mark, including one set just before it.
    m.commutaMarca(1);
    m.aggiorna(s_percorso, {});
    EXPECT_EQ(m.numeroMarcate(), 0);
    EXPECT_FALSE(m.marcata(1));
}

TEST_F(Griglia, TheClickedRowIsHighlightedUpToTheIncomeColumnUntilTheNextRefresh)
{
    ModelloGriglia m;
    StatoFiltro s;
    s.visibilita = Visibilita::Tutti;
    m.aggiorna(s_percorso, s);
    // Unlike the lambda in the test above, this one takes a row number instead of a key.
    const auto sfondo = [&](int riga, int colonna) {
        return m.data(m.index(riga, colonna), Qt::BackgroundRole);
    };
    const int r = m.rigaDi(7); // hidden: its date cell keeps telling so under "all"
    m.evidenzia(r);
    EXPECT_EQ(m.rigaEvidenziata(), r);
    EXPECT_EQ(sfondo(r, M::ColData), QVariant(ColoriGriglia::DataNascosto));
    // The highlight covers the cells from the description column through the credit column. The
    // mark column keeps its own colour.
    for (int c = M::ColDescrizione; c <= M::ColAvere; ++c)
        EXPECT_EQ(sfondo(r, c), QVariant(ColoriGriglia::Evidenziata)) << c;
    EXPECT_EQ(sfondo(r, M::ColMarca), QVariant(ColoriGriglia::Marca));

    // Multiple selection changes the highlight colour of the highlighted row.
    m.impostaSelezioneMultipla(true);
    EXPECT_EQ(sfondo(r, M::ColAvere), QVariant(ColoriGriglia::EvidenziataMultipla));
    m.impostaSelezioneMultipla(false);

    m.evidenzia(0); // one row at a time
    EXPECT_FALSE(sfondo(r, M::ColDescrizione).isValid());
    m.evidenzia(m.rowCount()); // past the end: nothing highlighted
    EXPECT_EQ(m.rigaEvidenziata(), -1);

    // Under Visibili the date column has no colour of its own, so the highlight starts at the date
    // column.
    s.visibilita = Visibilita::Visibili;
    m.aggiorna(s_percorso, s);
    m.evidenzia(1);
    EXPECT_EQ(sfondo(1, M::ColData), QVariant(ColoriGriglia::Evidenziata));
    // The highlighted row number is not carried across a refresh.
    m.aggiorna(s_percorso, s);
    EXPECT_EQ(m.rigaEvidenziata(), -1);
    EXPECT_FALSE(sfondo(1, M::ColData).isValid());
}

class GrigliaGrande : public ConArchivioDiProva {
protected:
    // The base setup must run first so that the archive exists. The 2500 extra movements are added
    // once for the suite, which makes 2513 rows under Tutti in every case.
    static void SetUpTestSuite()
    {
        ConArchivioDiProva::SetUpTestSuite();
        aggiungiMovimentiInSerie(s_percorso, 2500);
        AssicuraIndiciMotore(s_percorso);
    }
};

TEST_F(GrigliaGrande, BlockReadsGiveWhatOneDirectQueryGives)
{
    StatoFiltro s;
    s.visibilita = Visibilita::Tutti;
    s.decrescente = false;
    ModelloGriglia m;
    m.aggiorna(s_percorso, s);
    ASSERT_EQ(m.rowCount(), 2513);
    // The refresh read only the block in view: the last rows, in ascending order.
    EXPECT_EQ(m.primaRigaVisibile(), 2513 - 22);
    // blocchiLetti counts block reads. So far only the block in view has been read.
    EXPECT_EQ(m.blocchiLetti(), 1);

    db::Database archivio = db::Database::apri(s_percorso);
    db::Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT Indice, Descrizione, Dare, Avere FROM TabellaMovimenti ORDER BY "
                       "Data, Indice"));
    // The direct query uses the same ascending order as the model. Walking every row makes testo
    // read each block as the scan reaches it.
    for (int r = 0; !rs.eof(); rs.muoviSuccessivo(), ++r) {
        ASSERT_EQ(m.chiave(r), rs.campo(QStringLiteral("Indice")).toInt()) << r;
        ASSERT_EQ(m.testo(r, M::ColDescrizione), rs.campo(QStringLiteral("Descrizione")).toString())
            << r;
    }
    archivio.chiudi();
    // Rounds the block count up, so a partly filled last block still counts as one block.
    const int blocchi = (2513 + M::RigheBlocco - 1) / M::RigheBlocco;
    // Only the most recently used blocks stay: the one read at the refresh was let go before
    // the scan reached it, and so was the first one.
    EXPECT_EQ(m.blocchiLetti(), blocchi + 1);
    // Row 0's block was dropped during the scan, so reading it again adds one read.
    m.testo(0, M::ColDescrizione);
    EXPECT_EQ(m.blocchiLetti(), blocchi + 2);
    // The block holding the last row was read most recently and is still kept, so no read is
    // added.
    m.testo(2512, M::ColDescrizione);
    EXPECT_EQ(m.blocchiLetti(), blocchi + 2);
    // Checks a ceiling of about 100 bytes per row plus a fixed allowance of 600,000 bytes.
    EXPECT_LT(m.memoriaOccupata(), std::size_t(2513) * 100 + 600'000);
}

TEST_F(GrigliaGrande, AMovementDeletedAfterTheRefreshShowsAnEmptyRow)
{
    // The deletion goes to a copy: the suite's other cases count every movement of its archive.
    const CartellaTemporanea propria;
    const QString percorso = propria.percorso(QStringLiteral("Prova.mdb"));
    ASSERT_TRUE(QFile::copy(s_percorso, percorso));
    ModelloGriglia m;
    m.aggiorna(percorso, {});
    const int r = 1000; // not in the block read at the refresh
    // The key comes from the key list taken at the refresh. The movement's block has not been read
    // yet.
    const qint32 chiave = m.chiave(r);
    db::Database archivio = db::Database::apri(percorso);
    archivio.esegui(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice = ?"), {chiave});
    archivio.chiudi();
    // The index column still shows the key from the refresh, but the other cells are empty because
    // the movement no longer exists.
    EXPECT_EQ(m.testo(r, M::ColIndice), QString::number(chiave));
    EXPECT_EQ(m.testo(r, M::ColDescrizione), QString());
    EXPECT_FALSE(m.letta(r)); // a blank row is never loaded as that movement
    // The deletion affects only that row. The next row loads normally.
    EXPECT_FALSE(m.testo(r + 1, M::ColDescrizione).isEmpty());
    EXPECT_TRUE(m.letta(r + 1));
}

TEST_F(GrigliaGrande, ABlockReadSkippedOnABusyArchiveStaysBlankAndUnread)
{
    ModelloGriglia m;
    m.aggiorna(s_percorso, {});
    EXPECT_TRUE(m.letta(0)); // read by the refresh
    const int r = 1500;      // not in the block read at the refresh
    const int lettiPrima = m.blocchiLetti();
    {
        // A second connection holds an exclusive lock on the archive for the rest of this scope,
        // so the block read fails.
        BloccoScrittura altroUtente(s_percorso, BloccoScrittura::Modo::Esclusivo);
        ASSERT_TRUE(altroUtente.preso());
        PoliticaErrori::impostaContatore(PoliticaErrori::LimiteTentativi); // no more retries
        EXPECT_EQ(m.testo(r, M::ColDescrizione), QString());
        // Resets the retry counter while the lock is still held, so that later reads retry
        // normally.
        PoliticaErrori::impostaContatore(0);
    }
    // The failed read does not leave the model in the middle of a read.
    EXPECT_FALSE(m.leggendo());
    // The failed block is kept as blank rows, so painting it again does not read a failing
    // archive again; none of its rows counts as read.
    EXPECT_FALSE(m.letta(r));
    // With r = 1500, r - r % RigheBlocco is the first row of r's block, which is also unread.
    EXPECT_FALSE(m.letta(r - r % M::RigheBlocco));
    EXPECT_EQ(m.testo(r, M::ColIndice), QString::number(m.chiave(r)));
    // The failed attempt still counts as one block read.
    EXPECT_EQ(m.blocchiLetti(), lettiPrima + 1);
    // The next refresh reads it again.
    m.aggiorna(s_percorso, {});
    EXPECT_TRUE(m.letta(r));
    EXPECT_FALSE(m.testo(r, M::ColDescrizione).isEmpty());
}

TEST_F(GrigliaGrande, EngineIndexesServeTheGridAndStayOutOfTheSchema)
{
    EXPECT_TRUE(AssicuraIndiciMotore(s_percorso)); // already there: nothing to do
    db::Database archivio = db::Database::apri(s_percorso);
    // The table's schema definition lists only the primary key, because the engine indexes are
    // kept out of the schema.
    const auto def = archivio.tabella(QStringLiteral("TabellaMovimenti"));
    ASSERT_EQ(def.indici.size(), 1);
    EXPECT_EQ(def.indici.first().nome, QStringLiteral("PrimaryKey"));

    // The refresh's one statement reads keys and amounts from an index alone, in the grid's
    // order, under each filter the bar gives on its own.
    const auto con = [](auto &&modifica) {
        StatoFiltro st;
        modifica(st);
        return st;
    };
    const std::pair<const char *, StatoFiltro> casi[] = {
        {"anno", con([](StatoFiltro &st) { st.annoRif = QStringLiteral("2021"); })},
        {"tutti gli anni", {}},
        {"visibili e nascosti", con([](StatoFiltro &st) { st.visibilita = Visibilita::Tutti; })},
        {"nascosti", con([](StatoFiltro &st) { st.visibilita = Visibilita::Nascosti; })},
        {"conto", con([](StatoFiltro &st) { st.tipo = QStringLiteral("cassa"); })},
        {"soggetto", con([](StatoFiltro &st) { st.soggetto = QStringLiteral("Rossi"); })},
        {"tipologia", con([](StatoFiltro &st) { st.tipologiaConto = QStringLiteral("Spese"); })},
        {"conto in un anno", con([](StatoFiltro &st) {
             st.tipo = QStringLiteral("BANCA");
             st.annoRif = QStringLiteral("2024");
         })},
    };
    // Each filter is checked in both orders. The plan must read through a covering "auto|" index
    // and must not need a temporary B-tree, which is how SQLite reports an extra sort.
    for (const auto &[nome, caso] : casi)
        for (bool decrescente : {true, false}) {
            StatoFiltro st = caso;
            st.decrescente = decrescente;
            // QuerySelezione turns the filter state into conditions and their bound values, which
            // SqlChiaviETotali and the plan query share.
            const CondizioniFiltro f = QuerySelezione(st);
            db::Recordset piano = archivio.apriRecordset(
                QStringLiteral("EXPLAIN QUERY PLAN ") + SqlChiaviETotali(f, decrescente), f.valori);
            QStringList passi;
            for (; !piano.eof(); piano.muoviSuccessivo())
                passi.append(piano.campo(QStringLiteral("detail")).toString());
            const QString testo = passi.join(QLatin1Char('\n'));
            EXPECT_TRUE(testo.contains(QStringLiteral("COVERING INDEX auto|")))
                << nome << decrescente << qPrintable(testo);
            EXPECT_FALSE(testo.contains(QStringLiteral("TEMP B-TREE")))
                << nome << decrescente << qPrintable(testo);
        }
    archivio.chiudi();
}

// Indexes of an older version give way to the ones that replace them, once; the schema's own
// stay.
TEST(IndiciMotore, ThoseOfAnOlderVersionAreReplaced)
{
    // A fresh archive in its own folder, so the old indexes created here do not touch the shared
    // archive.
    CartellaTemporanea dir;
    const QString percorso = dir.percorso(QStringLiteral("Vecchio.mdb"));
    creaArchivioDiProva(percorso);
    db::Database archivio = db::Database::apri(percorso);
    // Each pair is an index name suffix and its column list. The names use the same
    // "auto|TabellaMovimenti|" prefix as the engine's current indexes.
    const std::pair<const char *, const char *> vecchi[] = {
        {"Tipo", "Tipo"},
        {"Soggetto", "Soggetto"},
        {"NascostoData", "Nascosto, Data"},
        {"DataImporti", "Data, Dare, Avere"},
    };
    for (const auto &[nome, colonne] : vecchi)
        archivio.esegui(QStringLiteral("CREATE INDEX \"auto|TabellaMovimenti|%1\" ON "
                                       "TabellaMovimenti (%2)")
                            .arg(QLatin1String(nome), QLatin1String(colonne)));
    const auto indici = [&] {
        QStringList nomi;
        db::Recordset rs = archivio.apriRecordset(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                           "'TabellaMovimenti' ORDER BY name"));
        for (; !rs.eof(); rs.muoviSuccessivo())
            nomi.append(rs.campo(QStringLiteral("name")).toString());
        return nomi;
    };
    // This call takes an open Database, while the suite setup passes a path.
    ASSERT_TRUE(AssicuraIndiciMotore(archivio));
    const QStringList dopo = indici();
    // The four old indexes are gone and the current engine indexes are in place, alongside the
    // schema's primary key. The names are listed in sorted order.
    EXPECT_EQ(dopo, (QStringList{"auto|TabellaMovimenti|DataIndiceImportiNascosto",
                                 "auto|TabellaMovimenti|Descrizione",
                                 "auto|TabellaMovimenti|SoggettoDataIndiceImportiNascosto",
                                 "auto|TabellaMovimenti|TipoDataIndiceImportiNascosto",
                                 "auto|TabellaMovimenti|TipologiaContoDataIndiceImportiNascosto",
                                 "pk|TabellaMovimenti|PrimaryKey"}));
    ASSERT_TRUE(AssicuraIndiciMotore(archivio)); // nothing left to do
    EXPECT_EQ(indici(), dopo);
    archivio.chiudi();
}

} // namespace
