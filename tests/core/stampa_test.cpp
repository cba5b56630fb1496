/*
 * Tests the journal print path from filter state to printed page. FormulaSelezione writes a
 * selection formula from a StatoFiltro, and LeggiFormula reads such a formula back into SQL with
 * placeholders and bound values, or refuses it with a reason. LeggiOrdinamento does the same for
 * sort fields, and Impaginazione decides which rows each page holds. Fixtures build test archives,
 * open a ReportGiornale from a request made by CostruisciRichiesta, and compare its rows with
 * ModelloGriglia for the same filter. Later tests check that an open report keeps the rows it had
 * when opened, that its copy lasts only as long as it does, that broken requests are refused, and
 * that printed PDFs read back with the expected text.
 */
#include "journal/ModelloGriglia.h"
#include "journal/stampa/Impaginazione.h"
#include "journal/stampa/LetturaFormula.h"
#include "journal/stampa/ReportGiornale.h"
#include "journal/stampa/RichiestaReport.h"
#include "journal/stampa/StampaGen.h"
#include "shared/FileLavoro.h"
#include "shared/StampaPagine.h"
#include "shared/db/Database.h"
#include "support/ApplicazioneDiProva.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/TestoPdf.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPrinterInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Starts from a state whose visibility is Tutti and lets the lambda change the rest, so each case
// lists only what differs from that baseline.
StatoFiltro con(auto &&modifica)
{
    StatoFiltro s;
    s.visibilita = Visibilita::Tutti;
    modifica(s);
    return s;
}

// Every formula FormulaSelezione writes starts with this text, so the cases below give only the
// tail that follows it.
const QString Inizio = QStringLiteral(" {TabellaMovimenti.indice} > 0 ");

// The formula builder ------------------------------------------------------------------------

struct CasoFormula {
    // Also becomes the test name suffix through the name generator passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char *nome;
    StatoFiltro stato;
    const char *coda; // what follows the start text
};

class FormulaCostruita : public ::testing::TestWithParam<CasoFormula> {};

TEST_P(FormulaCostruita, TextForText)
{
    // Compares the whole text exactly, so the builder's spacing is part of the contract: a lookup
    // clause is preceded by "and" plus two spaces, and each clause ends with a space.
    EXPECT_EQ(FormulaSelezione(GetParam().stato), Inizio + QString::fromUtf8(GetParam().coda));
}

// The quote case shows a single quote doubled inside the literal, "Bar dell'Angolo" becoming 'Bar
// dell''Angolo'. BothTicked asks for rows with both amounts non-zero, not for the union of the two
// single ticks. A year that is not a number becomes 0, and HiddenOnly adds only the nascosto =
// true clause.
INSTANTIATE_TEST_SUITE_P(
    Clausole, FormulaCostruita,
    ::testing::Values(
        CasoFormula{"NoFilter", con([](auto &) {}), ""},
        CasoFormula{"IncomeOnlyVisible", con([](auto &s) {
                        // Income clause first, then visibility: the builder's order holds whatever
                        // order the fields are set in.
                        s.soloEntrate = true;
                        s.visibilita = Visibilita::Visibili;
                    }),
                    " and {TabellaMovimenti.avere} <> 0 and {TabellaMovimenti.dare} = 0  and "
                    "{TabellaMovimenti.nascosto} = false "},
        CasoFormula{"ExpenseOnly", con([](auto &s) { s.soloUscite = true; }),
                    " and {TabellaMovimenti.dare} <> 0 and {TabellaMovimenti.avere} = 0 "},
        CasoFormula{"BothTicked", con([](auto &s) { s.soloEntrate = s.soloUscite = true; }),
                    " and {TabellaMovimenti.dare} <> 0 and {TabellaMovimenti.avere} <> 0 "},
        CasoFormula{"QuoteDoubled",
                    con([](auto &s) { s.soggetto = QStringLiteral("Bar dell'Angolo"); }),
                    " and  {TabellaMovimenti.soggetto} = 'Bar dell''Angolo' "},
        CasoFormula{
            "LookupsInOrder", con([](auto &s) {
                // Set in the order tipo, soggetto, tipologiaConto, but the expected text lists
                // tipologiaconto, soggetto, tipo, so the builder fixes its own clause order.
                s.tipo = QStringLiteral("CASSA");
                s.soggetto = QStringLiteral("Rossi");
                s.tipologiaConto = QStringLiteral("Spese");
            }),
            " and  {TabellaMovimenti.tipologiaconto} = 'Spese'  and  "
            "{TabellaMovimenti.soggetto} = 'Rossi'  and  {TabellaMovimenti.tipo} = 'CASSA' "},
        CasoFormula{"Period", con([](auto &s) {
                        // Date text goes into datevalue unchanged, so the short "1/1/24" is not
                        // normalised here; the reader does that later.
                        s.daData = QStringLiteral("1/1/24");
                        s.aData = QStringLiteral("31/01/2024");
                    }),
                    " and {TabellaMovimenti.data} >= datevalue( '1/1/24')  and "
                    "{TabellaMovimenti.data} <= datevalue( '31/01/2024') "},
        CasoFormula{"PeriodEndOnly", con([](auto &s) { s.aData = QStringLiteral("31/01/2024"); }),
                    " and {TabellaMovimenti.data} <= datevalue( '31/01/2024') "},
        CasoFormula{"StartNotADate", con([](auto &s) {
                        // A start that is not a date drops only the lower bound while the end
                        // bound stays.
                        s.daData = QStringLiteral("ieri");
                        s.aData = QStringLiteral("31/01/2024");
                    }),
                    " and {TabellaMovimenti.data} <= datevalue( '31/01/2024') "},
        CasoFormula{"CompetenceBeforeIncome", con([](auto &s) {
                        // Competence bounds come before the income clause in the built formula.
                        s.daDataCompetenza = QStringLiteral("01/01/2024");
                        s.aDataCompetenza = QStringLiteral("31/03/2024");
                        s.soloEntrate = true;
                    }),
                    " and {TabellaMovimenti.datacompetenza} >= datevalue( '01/01/2024')  and "
                    "{TabellaMovimenti.datacompetenza} <= datevalue( '31/03/2024')  and "
                    "{TabellaMovimenti.avere} <> 0 and {TabellaMovimenti.dare} = 0 "},
        CasoFormula{"Year", con([](auto &s) { s.annoRif = QStringLiteral("2024"); }),
                    " and year({TabellaMovimenti.data}) = 2024 "},
        CasoFormula{"YearNoNumber", con([](auto &s) { s.annoRif = QStringLiteral("abc"); }),
                    " and year({TabellaMovimenti.data}) = 0 "},
        CasoFormula{"HiddenOnly", con([](auto &s) { s.visibilita = Visibilita::Nascosti; }),
                    " and {TabellaMovimenti.nascosto} = true "}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// true means newest first: both fields get a '-' prefix. The index field keeps a trailing space,
// and LeggiOrdinamento accepts exactly these strings.
TEST(RichiestaStampa, SortFieldsFollowTheOrderOption)
{
    EXPECT_EQ(CampiOrdinamento(true),
              (std::array<QString, 2>{"-{TabellaMovimenti.data}", "-{TabellaMovimenti.indice} "}));
    EXPECT_EQ(CampiOrdinamento(false),
              (std::array<QString, 2>{"+{TabellaMovimenti.data}", "+{TabellaMovimenti.indice} "}));
}

// ParametriReport writes each parameter as "name;value;TRUE" and copies the filter boxes as typed.
// The value "a;b" shows that a semicolon in a value is not escaped, and an apostrophe is not
// doubled as it is in the formula.
TEST(RichiestaStampa, ParametersCarryTheBoxesUnchanged)
{
    const StatoFiltro s = con([](auto &f) {
        f.daData = QStringLiteral("non è una data");
        f.soggetto = QStringLiteral("Bar dell'Angolo");
        f.tipo = QStringLiteral("a;b");
    });
    const auto p =
        ParametriReport(s, {QStringLiteral("0"), QStringLiteral("0"),
                            QStringLiteral("USCITE - ENTRATE: "), QStringLiteral("€ -70,00")});
    // Index 0 is the start date, 2 the type, 3 the subject, 5 the logo and header switch, 8 the
    // difference line.
    EXPECT_EQ(p[0], "Dadata;non è una data;TRUE");
    EXPECT_EQ(p[2], "Tipo;a;b;TRUE");
    EXPECT_EQ(p[3], "soggetto;Bar dell'Angolo;TRUE");
    EXPECT_EQ(p[5], "VisualizzaLogoIntestazione;0;TRUE");
    // The caption and the amount string are joined and wrapped in parentheses. The amount is taken
    // as given, not worked out from any rows.
    EXPECT_EQ(p[8], "TotDifferenza;(USCITE - ENTRATE: € -70,00);TRUE");
    // No configuration row loaded: both switches empty, which is not "0".
    EXPECT_EQ(ParametriReport(s, {})[5], "VisualizzaLogoIntestazione;1;TRUE");
    // With the switches "0" and "1" the result is still 1; only the pair "0","0" gives 0 among the
    // cases here.
    EXPECT_EQ(ParametriReport(s, {QStringLiteral("0"), QStringLiteral("1"), {}, {}})[5],
              "VisualizzaLogoIntestazione;1;TRUE");
}

// The formula reader --------------------------------------------------------------------------

struct CasoLettura {
    // formula is the input, sql the expected fragment with ? placeholders, valori the values bound
    // to them in order.
    const char *nome;
    const char *formula;
    const char *sql;
    QVariantList valori;
};

class FormulaLettaBene : public ::testing::TestWithParam<CasoLettura> {};

TEST_P(FormulaLettaBene, EveryLiteralIsBound)
{
    // On success errore is empty and condizioni carries the SQL text and its values. On refusal
    // errore holds the reason.
    const FormulaLetta f = LeggiFormula(QString::fromUtf8(GetParam().formula));
    // ASSERT, so a refused formula stops the case before its empty SQL is compared.
    ASSERT_EQ(f.errore, QString());
    EXPECT_EQ(f.condizioni.sql, QString::fromUtf8(GetParam().sql));
    EXPECT_EQ(f.condizioni.valori, GetParam().valori);
}

// Numbers bind as doubles (0 gives 0.0), and quoted text is unescaped from '' to '. Injected SQL
// stays inside one bound value. Dates bind as ISO text, and an upper "<=" bound becomes a strict
// "<" on the next day: 31/01/2024 gives < 2024-02-01, and "1/1/24" reads as 2024-01-01. year(...)
// = 2024 becomes the range [2024-01-01, 2025-01-01), while year = 0 becomes " AND 0", which
// matches nothing. Amounts are wrapped in COALESCE so NULL counts as 0, and flags compare with 0
// without binding anything.
INSTANTIATE_TEST_SUITE_P(
    Grammatica, FormulaLettaBene,
    ::testing::Values(
        CasoLettura{"Start", " {TabellaMovimenti.indice} > 0 ", " AND Indice > ?", {0.0}},
        CasoLettura{"QuotedText",
                    "{TabellaMovimenti.indice} > 0 and  {TabellaMovimenti.soggetto} = 'Bar "
                    "dell''Angolo' ",
                    " AND Indice > ? AND Soggetto = ?",
                    {0.0, QStringLiteral("Bar dell'Angolo")}},
        CasoLettura{"NoSqlInsideText",
                    "{TabellaMovimenti.tipo} = 'x'' OR 1=1 --'",
                    " AND Tipo = ?",
                    {QStringLiteral("x' OR 1=1 --")}},
        CasoLettura{"DatesTakeWholeDays",
                    "{TabellaMovimenti.data} >= datevalue( '1/1/24') and {TabellaMovimenti.data} "
                    "<= datevalue( '31/01/2024')",
                    " AND Data >= ? AND Data < ?",
                    {QStringLiteral("2024-01-01"), QStringLiteral("2024-02-01")}},
        CasoLettura{"CompetenceDates",
                    "{TabellaMovimenti.datacompetenza} >= datevalue('01/01/2024')",
                    " AND DataCompetenza >= ?",
                    {QStringLiteral("2024-01-01")}},
        CasoLettura{"AmountsNeverFilledCountAsZero",
                    "{TabellaMovimenti.avere} <> 0 and {TabellaMovimenti.dare} = 0",
                    " AND COALESCE(Avere, 0) <> ? AND COALESCE(Dare, 0) = ?",
                    {0.0, 0.0}},
        CasoLettura{"Year",
                    "year({TabellaMovimenti.data}) = 2024",
                    " AND Data >= ? AND Data < ?",
                    {QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01")}},
        CasoLettura{"YearNoDateHas", "year({TabellaMovimenti.data}) = 0", " AND 0", {}},
        CasoLettura{"HiddenRows",
                    "{TabellaMovimenti.nascosto} = true AND {TabellaMovimenti.nascosto} <> false",
                    " AND Nascosto <> 0 AND Nascosto <> 0",
                    {}},
        CasoLettura{"VisibleRows", "{TabellaMovimenti.nascosto} = false", " AND Nascosto = 0", {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A formula LeggiFormula must refuse.
struct CasoRifiuto {
    const char *nome;
    const char *formula;
};

class FormulaRifiutata : public ::testing::TestWithParam<CasoRifiuto> {};

TEST_P(FormulaRifiutata, IsRefusedWithAReason)
{
    // A refusal must give a non-empty reason and no SQL at all, never a partial fragment.
    const FormulaLetta f = LeggiFormula(QString::fromUtf8(GetParam().formula));
    EXPECT_FALSE(f.errore.isEmpty());
    EXPECT_TRUE(f.condizioni.sql.isEmpty());
}

// Refused: an empty formula, a dangling "and", any "or", a second statement, another table, an
// unlisted field, an unclosed quote, text compared with a number or a number with text, an
// impossible date (31/02), a date without datevalue, year of a text field, a flag compared as a
// number, "like", and a trailing comment.
INSTANTIATE_TEST_SUITE_P(
    Grammatica, FormulaRifiutata,
    ::testing::Values(
        CasoRifiuto{"Empty", ""}, CasoRifiuto{"TrailingAnd", "{TabellaMovimenti.indice} > 0 and"},
        CasoRifiuto{"Or", "{TabellaMovimenti.indice} > 0 or 1 = 1"},
        CasoRifiuto{"Statement", "{TabellaMovimenti.indice} > 0; DROP TABLE Variabili"},
        CasoRifiuto{"OtherTable", "{Configurazioni.Password} = 'x'"},
        CasoRifiuto{"UnknownField", "{TabellaMovimenti.rowid} > 0"},
        CasoRifiuto{"UnclosedText", "{TabellaMovimenti.soggetto} = 'Bar dell'Angolo'"},
        CasoRifiuto{"TextAgainstNumber", "{TabellaMovimenti.soggetto} = 5"},
        CasoRifiuto{"NumberAgainstText", "{TabellaMovimenti.dare} = '5'"},
        CasoRifiuto{"NotADate", "{TabellaMovimenti.data} >= datevalue('31/02/2024')"},
        CasoRifiuto{"DateWithoutDatevalue", "{TabellaMovimenti.data} >= '2024-01-01'"},
        CasoRifiuto{"YearOfText", "year({TabellaMovimenti.soggetto}) = 2024"},
        CasoRifiuto{"FlagAsNumber", "{TabellaMovimenti.nascosto} = 1"},
        CasoRifiuto{"Like", "{TabellaMovimenti.soggetto} like 'a*'"},
        CasoRifiuto{"Comment", "{TabellaMovimenti.indice} > 0 -- x"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(OrdinamentoStampa, KnownFieldsOnly)
{
    // Known sort strings map to ORDER BY on Data and Indice. Ascending omits the direction.
    EXPECT_EQ(LeggiOrdinamento(CampiOrdinamento(true)), " ORDER BY Data DESC, Indice DESC");
    EXPECT_EQ(LeggiOrdinamento(CampiOrdinamento(false)), " ORDER BY Data, Indice");
    // Extra text after a known field, or a field of another table, gives an empty (false) result
    // rather than a partial ORDER BY.
    EXPECT_FALSE(LeggiOrdinamento({"+{TabellaMovimenti.data}; DROP", ""}));
    EXPECT_FALSE(LeggiOrdinamento({"+{Configurazioni.Password}", ""}));
}

// Pages ----------------------------------------------------------------------------------------

TEST(ImpaginazioneStampa, EveryRowOnePlaceAndTheTotalsFit)
{
    namespace I = Impaginazione;
    // Tries every row count from 0 to 400, including 0, which still gets a page for the totals.
    for (qint64 n = 0; n <= 400; ++n) {
        const I::Pagine p{n};
        qint64 atteso = 0;
        for (int k = 0; k < p.numero(); ++k) {
            // righeDi(k) gives the first row index of page k and how many rows it holds.
            const auto [inizio, quante] = p.righeDi(k);
            // Pages must follow each other with no gap or overlap: each one starts where the
            // previous one ended.
            ASSERT_EQ(inizio, atteso) << n << " rows, page " << k;
            atteso += quante;
        }
        ASSERT_EQ(atteso, n);
        const int ultima = p.numero() - 1;
        // The last page's rows, each Riga high, plus the totals block must fit its body height.
        // Corpo is told whether that last page is also the first.
        ASSERT_LE(p.righeDi(ultima).second * I::Riga + I::Totali, I::Corpo(ultima == 0)) << n;
        // No page is empty but a last one that holds the totals alone.
        for (int k = 0; k < ultima; ++k)
            ASSERT_GT(p.righeDi(k).second, 0) << n;
    }
    // A million rows give between 19000 and 21000 pages, that is about 48 to 53 rows a page on
    // average.
    const int pagine = I::Pagine{1000000}.numero();
    EXPECT_GT(pagine, 19000);
    EXPECT_LT(pagine, 21000);
}

// The report on an archive ------------------------------------------------------------------

class ReportSuArchivio : public ConArchivioDiProva {
protected:
    // Runs before every test, ahead of opening any report.
    void SetUp() override { assicuraApplicazione(); }
    // Builds a request on the shared archive s_percorso. The config strings are "1","0" with
    // caption and amount, preview is true only for DestinazioneAnteprima, and no printer is
    // chosen.
    static RichiestaReport richiesta(const StatoFiltro &s, int destinazione = DestinazioneAnteprima)
    {
        return CostruisciRichiesta(s_percorso, s,
                                   {QStringLiteral("1"), QStringLiteral("0"),
                                    QStringLiteral("USCITE - ENTRATE: "), QStringLiteral("€ 1,00")},
                                   destinazione == DestinazioneAnteprima, std::nullopt);
    }
};

TEST_F(ReportSuArchivio, SelectsAndSortsTheRowsTheGridShows)
{
    // Besides the plain cases, these include an accented capital subject, an apostrophe, a
    // blank-only subject, a lower-case type, year "0" and ascending order. Each must select and
    // sort exactly as the grid does.
    const StatoFiltro casi[] = {
        StatoFiltro{},
        con([](auto &) {}),
        con([](auto &s) { s.visibilita = Visibilita::Nascosti; }),
        con([](auto &s) { s.soloEntrate = true; }),
        con([](auto &s) { s.soloUscite = true; }),
        con([](auto &s) { s.soloEntrate = s.soloUscite = true; }),
        con([](auto &s) { s.soggetto = QString::fromUtf8("ÈLITE"); }),
        con([](auto &s) { s.soggetto = QStringLiteral("l'osteria"); }),
        con([](auto &s) { s.soggetto = QStringLiteral("   "); }),
        con([](auto &s) { s.tipo = QStringLiteral("banca"); }),
        con([](auto &s) { s.tipologiaConto = QStringLiteral("Spese"); }),
        con([](auto &s) {
            s.daData = QStringLiteral("05/01/2024");
            s.aData = QStringLiteral("31/03/2024");
        }),
        con([](auto &s) {
            s.daDataCompetenza = QStringLiteral("01/01/2024");
            s.aDataCompetenza = QStringLiteral("31/03/2024");
        }),
        con([](auto &s) { s.annoRif = QStringLiteral("2024"); }),
        con([](auto &s) { s.annoRif = QStringLiteral("0"); }),
        con([](auto &s) {
            s.annoRif = QStringLiteral("2024");
            s.decrescente = false;
        }),
    };
    for (const StatoFiltro &s : casi) {
        ModelloGriglia griglia;
        // The grid is filled from the same archive and filter, so it is the reference the report
        // must match.
        ASSERT_TRUE(griglia.aggiorna(s_percorso, s));
        const ReportGiornale::Apertura a = ReportGiornale::apri(richiesta(s));
        ASSERT_TRUE(a.report) << a.errore.toStdString();
        // Keys must match in content and order. On a mismatch the formula that was used is printed
        // to help tracing.
        EXPECT_EQ(a.report->chiavi(), griglia.chiavi()) << FormulaSelezione(s).toStdString();
    }
}

TEST_F(ReportSuArchivio, RowsInTheGridsFormats)
{
    const ReportGiornale::Apertura a =
        ReportGiornale::apri(richiesta(con([](auto &s) { s.soggetto = QStringLiteral("Verdi"); })));
    ASSERT_TRUE(a.report) << a.errore.toStdString();
    // Only the first page is read, which is enough because the subject Verdi has just two
    // movements.
    const std::vector<RigaReport> righe = a.report->righeDi(0);
    ASSERT_EQ(righe.size(), 2u);
    // Newest first: 9 (Null expense), then 13 (an expense that shows as zero).
    EXPECT_EQ(righe[0].data, "01/01/2025");
    // A NULL expense prints as empty text, not "0,00".
    EXPECT_EQ(righe[0].dare, "");
    EXPECT_EQ(righe[0].avere, "99,99");
    EXPECT_EQ(righe[1].descrizione, "Arrotondato");
    // This expense rounds to zero, and it also prints empty.
    EXPECT_EQ(righe[1].dare, "");
    EXPECT_EQ(a.report->contenuto().totaleEntrate, "€ 99,99");
    // The difference shows the request's "€ 1,00", not the 99,99 of income, because it is passed
    // in rather than computed.
    EXPECT_EQ(a.report->contenuto().parametro("TotDifferenza"), "(USCITE - ENTRATE: € 1,00)");
}

// An edit made while the report is open --------------------------------------------------------

struct CasoModifica {
    const char *nome;
    const char *sql;
};

// Prints only the case name in gtest messages, instead of a byte dump of the struct.
void PrintTo(const CasoModifica &c, std::ostream *os)
{
    *os << c.nome;
}

class ModificaDuranteLaStampa : public ::testing::TestWithParam<CasoModifica> {
protected:
    // Each case gets its own archive in a temporary folder, so its edit never reaches the shared
    // archive or other cases.
    void SetUp() override
    {
        assicuraApplicazione();
        m_percorso = m_dir.percorso(QStringLiteral("Prova.mdb"));
        creaArchivioDiProva(m_percorso);
        // More rows than one page holds, so the later pages are read after the edit.
        aggiungiMovimentiInSerie(m_percorso, 2 * Impaginazione::RigheAltrePagine);
    }
    // Default filter with both switches "0" and preview on; all three reports in a case use the
    // same request.
    RichiestaReport richiesta() const
    {
        return CostruisciRichiesta(m_percorso, StatoFiltro{},
                                   {QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("USCITE - ENTRATE: "), QStringLiteral("€ 0,00")},
                                   true, std::nullopt);
    }
    // Joins every page's rows in page order, so reports can be compared row by row regardless of
    // how they are paged.
    static std::vector<RigaReport> tutteLeRighe(const ReportGiornale &r)
    {
        std::vector<RigaReport> righe;
        for (int k = 0; k < r.numeroPagine(); ++k)
            for (RigaReport &riga : r.righeDi(k))
                righe.push_back(std::move(riga));
        return righe;
    }
    // The edit goes through a separate Database handle that is closed again, apart from the open
    // report.
    void modifica(const char *sql) const
    {
        db::Database a = db::Database::apri(m_percorso);
        a.esegui(QString::fromUtf8(sql));
        a.chiudi();
    }

    CartellaTemporanea m_dir;
    QString m_percorso;
};

// Rows, totals and count all come from the moment the report was opened, as a report read whole
// before the edit shows them.
TEST_P(ModificaDuranteLaStampa, ChangesNothingTheOpenReportShows)
{
    // First a report read in full with no edit pending gives the reference rows and totals.
    std::vector<RigaReport> prima;
    ContenutoReport contenutoPrima;
    {
        const ReportGiornale::Apertura a = ReportGiornale::apri(richiesta());
        ASSERT_TRUE(a.report) << a.errore.toStdString();
        prima = tutteLeRighe(*a.report);
        contenutoPrima = a.report->contenuto();
    }
    const ReportGiornale::Apertura a = ReportGiornale::apri(richiesta());
    ASSERT_TRUE(a.report) << a.errore.toStdString();
    // The edit comes after opening but before any page is read, so the report still has to show
    // the earlier rows.
    modifica(GetParam().sql);

    const std::vector<RigaReport> righe = tutteLeRighe(*a.report);
    ASSERT_EQ(righe.size(), prima.size());
    for (size_t i = 0; i < righe.size(); ++i) {
        EXPECT_EQ(righe[i].descrizione, prima[i].descrizione) << i;
        EXPECT_EQ(righe[i].tipo, prima[i].tipo) << i;
        EXPECT_EQ(righe[i].dare, prima[i].dare) << i;
        EXPECT_EQ(righe[i].avere, prima[i].avere) << i;
    }
    const ContenutoReport &c = a.report->contenuto();
    // The shown count must equal the rows actually read, not the count after the edit.
    EXPECT_EQ(c.movimenti, qint64(righe.size()));
    EXPECT_EQ(c.totaleUscite.toStdString(), contenutoPrima.totaleUscite.toStdString());
    EXPECT_EQ(c.totaleEntrate.toStdString(), contenutoPrima.totaleEntrate.toStdString());

    // The edit took effect: a report opened now shows it.
    const ReportGiornale::Apertura dopo = ReportGiornale::apri(richiesta());
    ASSERT_TRUE(dopo.report);
    const std::vector<RigaReport> nuove = tutteLeRighe(*dopo.report);
    // Either the row count changed or some row's description or expense did. The size check runs
    // first, so std::equal only runs when both vectors are the same size.
    EXPECT_TRUE(nuove.size() != righe.size() ||
                !std::equal(nuove.begin(), nuove.end(), righe.begin(),
                            [](const RigaReport &x, const RigaReport &y) {
                                return x.descrizione == y.descrizione && x.dare == y.dare;
                            }));
}

// Five kinds of edit: change one amount, insert a row, delete a row, hide a row (Nascosto = -1 as
// true), and change every amount.
INSTANTIATE_TEST_SUITE_P(
    Modifiche, ModificaDuranteLaStampa,
    ::testing::Values(
        CasoModifica{"AmountChanged", "UPDATE TabellaMovimenti SET Dare = 999 WHERE Indice = 2"},
        CasoModifica{"MovementAdded",
                     "INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Dare, Avere) VALUES "
                     "('2024-01-06', 'Aggiunto', 'CASSA', 7, 0)"},
        CasoModifica{"MovementDeleted", "DELETE FROM TabellaMovimenti WHERE Indice = 2"},
        CasoModifica{"MovementHidden",
                     "UPDATE TabellaMovimenti SET Nascosto = -1 WHERE Indice = 4"},
        CasoModifica{"EveryAmountChanged", "UPDATE TabellaMovimenti SET Dare = Dare + 1"}),
    [](const auto &p) { return std::string(p.param.nome); });

TEST_F(ReportSuArchivio, ItsCopyGoesWithIt)
{
    // Lists the private work folder entries named stampa-*, hidden ones included.
    const auto copie = [] {
        return QDir(CartellaLavoroPrivata())
            .entryList({QStringLiteral("stampa-*")}, QDir::Files | QDir::Hidden);
    };
    const QStringList prima = copie();
    {
        const ReportGiornale::Apertura a = ReportGiornale::apri(richiesta(StatoFiltro{}));
        ASSERT_TRUE(a.report);
        // Opening a report adds exactly one copy while the report exists.
        EXPECT_EQ(copie().size(), prima.size() + 1);
    }
    // Once the report is destroyed at the end of the block, the folder lists exactly what it did
    // before.
    EXPECT_EQ(copie(), prima);
}

struct CasoNonEseguibile {
    const char *nome;
    // Breaks one part of an otherwise valid request.
    void (*guasta)(RichiestaReport &);
};

class StampaNonEseguibile : public ReportSuArchivio,
                            public ::testing::WithParamInterface<CasoNonEseguibile> {};

TEST_P(StampaNonEseguibile, SaysWhyAndPrintsNothing)
{
    // Printer destination, so the request is not a preview.
    RichiestaReport r = richiesta(StatoFiltro{}, DestinazioneStampante);
    GetParam().guasta(r);
    // A failed request returns a reason. The test requires one, and requires it to be non-empty.
    const std::optional<QString> errore = EseguiRichiesta(r, nullptr);
    ASSERT_TRUE(errore);
    EXPECT_FALSE(errore->isEmpty());
}

// Each fault alone must stop the print: an unknown template name, a template outside its folder, a
// formula with "or", a sort in a form that is not known, a printer name not installed, or an
// archive path that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Guasti, StampaNonEseguibile,
    ::testing::Values(
        CasoNonEseguibile{"UnknownTemplate",
                          [](RichiestaReport &r) { r.fileReport = QStringLiteral("altro.rpt"); }},
        CasoNonEseguibile{
            "TemplateInAnotherFolder",
            [](RichiestaReport &r) { r.fileReport = QStringLiteral("/tmp/stampa.rpt"); }},
        CasoNonEseguibile{
            "FormulaOutsideTheGrammar",
            [](RichiestaReport &r) { r.formulaSelezione += QStringLiteral(" or 1=1"); }},
        CasoNonEseguibile{
            "UnknownSort",
            [](RichiestaReport &r) { r.campiOrdinamento[0] = QStringLiteral("Data"); }},
        CasoNonEseguibile{
            "PrinterNotInstalled",
            [](RichiestaReport &r) {
                r.stampante = StampanteReport{QStringLiteral("Nessuna coda così"), {}, {}};
            }},
        CasoNonEseguibile{
            "ArchiveMissing",
            [](RichiestaReport &r) { r.fileDati[0] = QStringLiteral("/nessuna/cartella/A.mdb"); }}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Printed pages, read back -----------------------------------------------------------------------

// Captions and company header of the configuration record.
void scriviRecord(const QString &percorso, bool competenza, int visualizza)
{
    // A 40 by 20 red image saved as BMP bytes goes into the Logo column.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    db::Database a = db::Database::apri(percorso);
    // Clears the table first so the record written below is the only configuration row.
    a.esegui(QStringLiteral("DELETE FROM Configurazioni"));
    // The company name holds tags so the test can check they print as plain text. visualizza fills
    // both display switches, and the competence caption is a null string unless competenza is set.
    a.esegui(QStringLiteral(
                 "INSERT INTO Configurazioni (RagSociale, Comune, Piva, VisualizzaIntestazione, "
                 "VisualizzaLogo, Logo, Data, Descrizione, Tipo, Soggetto, TipologiaConto, "
                 "DataCompetenza, Dare, Avere) VALUES ('Ditta <b>Prova</b>', 'Lucca', "
                 "'01234567890', ?, ?, ?, 'Giorno', 'Causale', 'Conto', 'Cliente', 'Categoria', "
                 "?, 'Spese', 'Incassi')"),
             {visualizza, visualizza, byte, competenza ? QStringLiteral("Competenza") : QString()});
    a.chiudi();
}

class StampaPdfLetta : public ::testing::Test {
protected:
    // A new archive in a new temporary folder for each test, so written records and added
    // movements never carry over.
    void SetUp() override
    {
        assicuraApplicazione();
        m_percorso = m_dir.percorso(QStringLiteral("Prova.mdb"));
        creaArchivioDiProva(m_percorso);
    }
    // visualizza is passed as both switches. The difference caption and amount are printed as
    // given.
    RichiestaReport richiesta(const StatoFiltro &s, const QString &visualizza)
    {
        return CostruisciRichiesta(m_percorso, s,
                                   {visualizza, visualizza, QStringLiteral("Spese - Incassi: "),
                                    QStringLiteral("€ -905,23")},
                                   true, std::nullopt);
    }
    // Opens the report, writes it to stampa.pdf and returns the text read back. It returns empty
    // if the report could not be opened.
    QString pdfDi(const RichiestaReport &r)
    {
        const ReportGiornale::Apertura a = ReportGiornale::apri(r);
        EXPECT_TRUE(a.report);
        if (!a.report)
            return {};
        const QString file = m_dir.percorso(QStringLiteral("stampa.pdf"));
        // StampaPdf gives an empty result on success.
        EXPECT_FALSE(StampaPdf(*a.report, file, QStringLiteral("Prova")));
        return TestoPdf(file);
    }

    CartellaTemporanea m_dir;
    QString m_percorso;
};

TEST_F(StampaPdfLetta, RowsCaptionsTotalsAndFilterValues)
{
    // Header and logo switches set to 1 in the record.
    scriviRecord(m_percorso, false, 1);
    const QString testo = pdfDi(richiesta(con([](auto &s) {
                                              s.visibilita = Visibilita::Visibili;
                                              s.soggetto = QStringLiteral("l'Osteria");
                                          }),
                                          QStringLiteral("1")));
    ASSERT_FALSE(testo.isEmpty()) << "pdftotext could not read the PDF";
    // The tags in the company name must come out literally. The subject filter must appear as
    // "Cliente: l'Osteria", using the caption from the record.
    for (const char *atteso :
         {"Ditta <b>Prova</b>", "Lucca", "01234567890", "Giorno", "Causale", "Conto", "Cliente",
          "Categoria", "Spese", "Incassi", "10/02/2024", "Cena", "l'Osteria", "80,25",
          "Cliente: l'Osteria", "Totale Spese: € 80,25", "Totale Incassi: € 0,00",
          "(Spese - Incassi: € -905,23)", "Pagina 1 di 1"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n"
                                                               << testo.toStdString();
    // The competence caption is empty: no competence column.
    EXPECT_FALSE(testo.contains(QStringLiteral("Competenza")));
}

// What the heading names of the filters no parameter carries: only those that narrow the print.
struct CasoFiltriNominati {
    const char *nome;
    StatoFiltro stato;
    // Heading texts expected for this filter state.
    std::vector<const char *> nominati;
};

void PrintTo(const CasoFiltriNominati &c, std::ostream *os)
{
    *os << c.nome;
}

class FiltriNominati : public StampaPdfLetta,
                       public ::testing::WithParamInterface<CasoFiltriNominati> {};

TEST_P(FiltriNominati, TheHeadingNamesWhatNarrowsThePrint)
{
    // Both switches 0, so the company header is off and only the filter lines matter.
    scriviRecord(m_percorso, false, 0);
    const QString testo = pdfDi(richiesta(GetParam().stato, QStringLiteral("0")));
    ASSERT_FALSE(testo.isEmpty()) << "pdftotext could not read the PDF";
    // Each label must appear exactly when some expected text starts with it, and must be absent
    // otherwise.
    const char *tutti[] = {"Anno di Rif.:", "Solo Entrate", "Solo Uscite", "Movimenti: Visibili",
                           "Movimenti: Nascosti"};
    for (const char *t : tutti) {
        const auto &n = GetParam().nominati;
        const bool atteso = std::any_of(n.begin(), n.end(), [&](const char *x) {
            return QString::fromUtf8(x).startsWith(QString::fromUtf8(t));
        });
        EXPECT_EQ(testo.contains(QString::fromUtf8(t)), atteso) << t << "\n" << testo.toStdString();
    }
    // Full texts are checked too, such as "Conto: BANCA", which is not one of the five labels.
    for (const char *t : GetParam().nominati)
        EXPECT_TRUE(testo.contains(QString::fromUtf8(t))) << t << "\n" << testo.toStdString();
}

// "Nothing" expects no label, because visibility Tutti with no ticks narrows nothing.
INSTANTIATE_TEST_SUITE_P(
    Intestazione, FiltriNominati,
    ::testing::Values(CasoFiltriNominati{"Nothing", con([](auto &) {}), {}},
                      CasoFiltriNominati{"Year",
                                         con([](auto &s) { s.annoRif = QStringLiteral("2024"); }),
                                         {"Anno di Rif.: 2024"}},
                      CasoFiltriNominati{"IncomeOnly",
                                         con([](auto &s) { s.soloEntrate = true; }),
                                         {"Solo Entrate"}},
                      CasoFiltriNominati{"ExpenseOnly",
                                         con([](auto &s) { s.soloUscite = true; }),
                                         {"Solo Uscite"}},
                      CasoFiltriNominati{"BothTicks",
                                         con([](auto &s) { s.soloEntrate = s.soloUscite = true; }),
                                         {"Solo Entrate", "Solo Uscite"}},
                      CasoFiltriNominati{"VisibleOnly",
                                         con([](auto &s) { s.visibilita = Visibilita::Visibili; }),
                                         {"Movimenti: Visibili"}},
                      CasoFiltriNominati{"HiddenOnly",
                                         con([](auto &s) { s.visibilita = Visibilita::Nascosti; }),
                                         {"Movimenti: Nascosti"}},
                      CasoFiltriNominati{"AllTogether",
                                         con([](auto &s) {
                                             s.annoRif = QStringLiteral("2024");
                                             s.soloUscite = true;
                                             s.visibilita = Visibilita::Visibili;
                                             s.tipo = QStringLiteral("BANCA");
                                         }),
                                         {"Anno di Rif.: 2024", "Solo Uscite",
                                          "Movimenti: Visibili", "Conto: BANCA"}}),
    [](const auto &p) { return std::string(p.param.nome); });

TEST_F(StampaPdfLetta, HeaderOnlyWhenTheParameterAsksForIt)
{
    // The record has the competence caption and both switches at 1, but the request passes "0".
    scriviRecord(m_percorso, true, 1);
    const QString senza = pdfDi(richiesta(con([](auto &) {}), QStringLiteral("0")));
    // The request's switch wins, so the company's town is missing.
    EXPECT_FALSE(senza.contains(QStringLiteral("Lucca")));
    EXPECT_TRUE(senza.contains(QStringLiteral("Competenza")));
    // The competence column still prints, with its caption and a competence date.
    EXPECT_TRUE(senza.contains(QStringLiteral("15/01/2025")));
}

TEST_F(StampaPdfLetta, ManyPagesNumberedFromArithmetic)
{
    // 300 movements on top of the archive's own, for 313 in all, enough for more than three pages.
    aggiungiMovimentiInSerie(m_percorso, 300);
    const ReportGiornale::Apertura a =
        ReportGiornale::apri(richiesta(con([](auto &) {}), QStringLiteral("0")));
    ASSERT_TRUE(a.report);
    const int n = a.report->numeroPagine();
    ASSERT_GT(n, 3);
    const QString testo = pdfDi(richiesta(con([](auto &) {}), QStringLiteral("0")));
    // The footer's total comes from the page arithmetic, and the last page reads "Pagina n di n".
    EXPECT_TRUE(testo.contains(QStringLiteral("Pagina %1 di %1").arg(n)));
    // Exactly one footer per page.
    EXPECT_EQ(testo.count(QStringLiteral("Pagina ")), n);
    // The movement count prints once, on the totals.
    EXPECT_EQ(testo.count(QStringLiteral("N° movimenti: 313")), 1);
}

// The real CUPS queue "PDF" (cups-pdf), as a user prints to it.
TEST_F(StampaPdfLetta, ToTheRealPdfQueue)
{
    // Skips unless a CUPS queue named PDF is installed.
    if (!QPrinterInfo::availablePrinterNames().contains(QStringLiteral("PDF")))
        GTEST_SKIP() << "no CUPS queue named PDF";
    const QString cartella = CartellaCupsPdf();
    ASSERT_FALSE(cartella.isEmpty());
    scriviRecord(m_percorso, false, 1);
    // A title made unique from the current time, so the file matched below belongs to this run.
    const QString titolo =
        QStringLiteral("ContabrioProva%1").arg(QDateTime::currentMSecsSinceEpoch());
    RichiestaReport r =
        richiesta(con([](auto &s) { s.tipo = QStringLiteral("BANCA"); }), QStringLiteral("1"));
    const ReportGiornale::Apertura a = ReportGiornale::apri(r);
    ASSERT_TRUE(a.report);
    // An empty result means the job was handed to the queue.
    ASSERT_FALSE(StampaSuStampante(*a.report, QStringLiteral("PDF"), titolo));

    QString file;
    QElapsedTimer attesa;
    attesa.start();
    // Polls every 200 ms for a file whose name starts with the title, for at most 90 seconds.
    while (file.isEmpty() && attesa.elapsed() < 90000) {
        const QStringList trovati =
            QDir(cartella).entryList({titolo + QStringLiteral("*.pdf")}, QDir::Files);
        if (!trovati.isEmpty())
            file = QDir(cartella).filePath(trovati.first());
        else
            QThread::msleep(200);
    }
    ASSERT_FALSE(file.isEmpty()) << "cups-pdf wrote nothing into " << cartella.toStdString();
    // cups-pdf may still be writing it.
    QString testo;
    // Retries reading until text comes back, within the same 90 second deadline as the search.
    while (testo.isEmpty() && attesa.elapsed() < 90000) {
        QThread::msleep(300);
        testo = TestoPdf(file);
    }
    // Removed before the checks, so a failed expectation does not leave the file behind.
    QFile::remove(file);
    for (const char *atteso :
         {"Giorno", "Causale", "Spese", "Incassi", "Affitto gennaio", "Rimborso", "Storno",
          "500,00", "Totale Spese: € 780,00", "Totale Incassi: € 420,00", "Pagina 1 di 1"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n"
                                                               << testo.toStdString();
}

} // namespace
