/*
 * Tests QuerySelezione, which turns a StatoFiltro into an SQL fragment and a list of bound values.
 * The fixture appends that fragment and OrdineGriglia to a base SELECT over a seeded archive
 * shared by the suite and returns the matching keys in grid order. A table of cases covers each
 * clause and some combinations. Further tests check the fragment's text, the period buttons, the
 * reference year helpers, the visibility letters and SvuotaFiltro.
 */
#include "journal/QuerySelezione.h"
#include "shared/db/Database.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One seeded archive for the whole suite: the filters only read it.
class Filtro : public ConArchivioDiProva {
protected:
    // The base query already has a WHERE, so the fragment is appended as extra conditions; an
    // empty fragment leaves every row with Indice above zero.
    static std::vector<qint32> righe(const StatoFiltro &stato)
    {
        const CondizioniFiltro f = QuerySelezione(stato);
        db::Database archivio = db::Database::apri(s_percorso);
        auto chiavi = archivio.leggiChiavi(
            QStringLiteral("SELECT Indice FROM TabellaMovimenti WHERE Indice > 0") + f.sql +
                OrdineGriglia(stato.decrescente),
            f.valori);
        // Closed after each query, so each case opens the shared archive again.
        archivio.chiudi();
        return chiavi;
    }
};

struct Caso {
    const char *nome;
    StatoFiltro stato;
    // Compared as a whole vector, so both the set of rows and their order must match.
    std::vector<qint32> attese; // in grid order, newest first unless the case says otherwise
};

// Starts from a default state and applies the lambda, so each case states only what differs. The
// first case shows the default: visible rows only, newest first.
StatoFiltro con(auto &&modifica)
{
    StatoFiltro s;
    modifica(s);
    return s;
}

// Case literals with accents such as "È" must be read as UTF-8.
const QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST_F(Filtro, EachClauseAndTheirCombinationsSelectTheExpectedMovements)
{
    // The default returns 11 of the 13 keys. Keys 7 and 12 are hidden: they appear only under
    // Tutti or Nascosti.
    const Caso casi[] = {
        {"nessun filtro, solo visibili", {}, {9, 8, 13, 11, 6, 5, 4, 10, 3, 2, 1}},
        {"tutti",
         con([](auto &s) { s.visibilita = Visibilita::Tutti; }),
         {9, 8, 13, 11, 7, 6, 5, 4, 10, 3, 2, 1, 12}},
        {"solo nascosti", con([](auto &s) { s.visibilita = Visibilita::Nascosti; }), {7, 12}},
        {"ordine crescente",
         con([](auto &s) { s.decrescente = false; }),
         {1, 2, 3, 10, 4, 5, 6, 11, 13, 8, 9}},
        {"tipologia, maiuscole ignorate",
         con([](auto &s) { s.tipologiaConto = U("vendite"); }),
         {9, 6, 5, 3}},
        {"soggetto con apostrofo", con([](auto &s) { s.soggetto = U("l'Osteria"); }), {4}},
        {"È come è", con([](auto &s) { s.soggetto = U("ÈLITE"); }), {6, 5}},
        {"gli accenti contano", con([](auto &s) { s.soggetto = U("elite"); }), {}},
        {"soggetto di soli spazi", con([](auto &s) { s.soggetto = U("   "); }), {11}},
        {"conto", con([](auto &s) { s.tipo = U("Banca"); }), {13, 6, 5, 10, 2}},
        {"separatore delle liste",
         con([](auto &s) { s.tipo = U("----------------------------------"); }),
         {}},
        {"periodo",
         con([](auto &s) {
             s.daData = U("05/01/2024");
             s.aData = U("20/01/2024");
         }),
         {10, 3, 2}},
        {"un solo giorno", con([](auto &s) { s.daData = s.aData = U("05/01/2024"); }), {3, 2}},
        {"solo inizio", con([](auto &s) { s.daData = U("29/02/2024"); }), {9, 8, 13, 11, 6, 5}},
        {"solo fine", con([](auto &s) { s.aData = U("05/01/2024"); }), {3, 2, 1}},
        {"inizio non valido",
         con([](auto &s) {
             // "31/02/2024" is not a date, so the start bound is dropped and only the end applies.
             // The rows match those up to 10/02/2024.
             s.daData = U("31/02/2024");
             s.aData = U("10/02/2024");
         }),
         {4, 10, 3, 2, 1}},
        {"inizio dopo la fine",
         con([](auto &s) {
             // A start after the end is not swapped; it selects nothing.
             s.daData = U("01/03/2024");
             s.aData = U("01/02/2024");
         }),
         {}},
        {"solo entrate (Dare Null conta come zero)",
         con([](auto &s) { s.soloEntrate = true; }),
         {9, 5, 3, 1}},
        {"solo uscite", con([](auto &s) { s.soloUscite = true; }), {8, 13, 11, 6, 4, 2}},
        {"entrate e uscite insieme",
         con([](auto &s) { s.soloEntrate = s.soloUscite = true; }),
         {10}},
        {"anno 2024", con([](auto &s) { s.annoRif = U("2024"); }), {8, 13, 11, 6, 5, 4, 10, 3, 2}},
        {"anno 2023", con([](auto &s) { s.annoRif = U("2023"); }), {1}},
        {"anno che non è un numero", con([](auto &s) { s.annoRif = U("x"); }), {}},
        {"competenza, due estremi",
         con([](auto &s) {
             s.daDataCompetenza = U("01/01/2024");
             s.aDataCompetenza = U("31/03/2024");
         }),
         {5, 10, 2}},
        {"competenza, solo fine",
         con([](auto &s) {
             // Visibility is widened here, so hidden row 12 shows that its competence date falls
             // before the end.
             s.aDataCompetenza = U("20/01/2024");
             s.visibilita = Visibilita::Tutti;
         }),
         {10, 2, 12}},
        {"competenza, solo inizio",
         con([](auto &s) { s.daDataCompetenza = U("01/02/2024"); }),
         {8, 5}},
        {"anno, conto e uscite",
         con([](auto &s) {
             // The three clauses must all hold, so only rows that pass every one of them remain.
             s.annoRif = U("2024");
             s.tipo = U("cassa");
             s.soloUscite = true;
         }),
         {8, 11, 4}},
        {"soggetto nascosto sotto visibili", con([](auto &s) { s.soggetto = U("zeta"); }), {}},
        {"soggetto nascosto sotto tutti",
         con([](auto &s) {
             // The same subject returns nothing under the default visibility and only row 12 under
             // Tutti.
             s.soggetto = U("zeta");
             s.visibilita = Visibilita::Tutti;
         }),
         {12}},
        {"nessun movimento", con([](auto &s) { s.soggetto = U("Nessuno"); }), {}},
    };
    // The case name goes into the failure message, so a failing row of the table can be found.
    for (const auto &c : casi)
        EXPECT_EQ(righe(c.stato), c.attese) << c.nome;
}

TEST(QuerySelezione, ValuesAreBoundNeverWrittenIntoTheText)
{
    StatoFiltro s;
    s.soggetto = QStringLiteral("l'Osteria");
    s.tipo = QStringLiteral("CASSA");
    s.tipologiaConto = QStringLiteral("Spese");
    s.annoRif = QStringLiteral("2024");
    s.daData = QStringLiteral("01/02/2024");
    const CondizioniFiltro f = QuerySelezione(s);
    // The subject contains an apostrophe, yet the SQL has none: every value is passed through
    // valori.
    EXPECT_FALSE(f.sql.contains(QLatin1Char('\'')));
    // One placeholder per bound value. The dd/mm/yyyy date is bound as yyyy-mm-dd. The year 2024
    // becomes two bounds, 2024-01-01 and 2025-01-01, so the year is checked as a range.
    EXPECT_EQ(f.sql.count(QLatin1Char('?')), f.valori.size());
    // The order of the clauses: category, party, account, dates, year, visibility.
    EXPECT_EQ(f.valori, (QVariantList{QStringLiteral("Spese"), QStringLiteral("l'Osteria"),
                                      QStringLiteral("CASSA"), QStringLiteral("2024-02-01"),
                                      QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01")}));
    // The default visibility adds its condition with no bound value.
    EXPECT_TRUE(f.sql.endsWith(QStringLiteral(" AND Nascosto = 0")));
}

TEST(QuerySelezione, AnEmptyBarWithAllMovementsAddsNothing)
{
    StatoFiltro s;
    s.visibilita = Visibilita::Tutti;
    const CondizioniFiltro f = QuerySelezione(s);
    // With no clause and every movement shown, the base query runs unchanged.
    EXPECT_TRUE(f.sql.isEmpty());
    EXPECT_TRUE(f.valori.isEmpty());
}

TEST(StatoFiltro, PeriodButtonsWriteTheirDaysInTheReferenceYear)
{
    struct {
        Periodo periodo;
        const char *anno;
        const char *da;
        const char *a;
    } const casi[] = {
        {Periodo::Febbraio, "2024", "01/02/2024", "29/02/2024"},
        {Periodo::Febbraio, "2023", "01/02/2023", "28/02/2023"},
        {Periodo::Febbraio, "1900", "01/02/1900", "28/02/1900"},
        {Periodo::TerzoTrimestre, "2023", "01/07/2023", "30/09/2023"},
        {Periodo::Novembre, "2024", "01/11/2024", "30/11/2024"},
        {Periodo::Marzo, "", "01/03/2031", "31/03/2031"}, // empty year: the current one
    };
    for (const auto &c : casi) {
        StatoFiltro s;
        s.annoRif = QString::fromLatin1(c.anno);
        // 2031 stands for the current year and is used only when annoRif is empty. 2024 is a leap
        // year; 2023 and 1900 are not, because 1900 is divisible by 100.
        ImpostaPeriodo(s, c.periodo, 2031);
        EXPECT_EQ(s.daData, QLatin1String(c.da)) << c.anno;
        EXPECT_EQ(s.aData, QLatin1String(c.a)) << c.anno;
    }
}

TEST(StatoFiltro, ReferenceYearBoxAndList)
{
    // For the year 2024 the list runs from one year ahead down to five years back: seven entries,
    // newest first.
    EXPECT_EQ(AnniRiferimento(2024),
              (QStringList{"2025", "2024", "2023", "2022", "2021", "2020", "2019"}));
    const struct {
        const char *testo;
        const char *atteso;
    } casi[] = {{"7", "2007"},    {"07", "2007"}, {"99", "1999"},
                {"2024", "2024"}, {"", "2030"},   {"abc", "2030"}};
    // Short years gain a century ("7" gives 2007, "99" gives 1999). Empty or non-numeric text
    // gives the year passed in, here 2030.
    for (const auto &c : casi)
        EXPECT_EQ(AnnoRifNormalizzato(QString::fromLatin1(c.testo), 2030), QLatin1String(c.atteso))
            << c.testo;
}

TEST(StatoFiltro, VisibilityLettersAndClearAll)
{
    EXPECT_EQ(VisibilitaDaLettera(QStringLiteral("T")), Visibilita::Tutti);
    EXPECT_EQ(VisibilitaDaLettera(QStringLiteral("N")), Visibilita::Nascosti);
    EXPECT_EQ(VisibilitaDaLettera(QStringLiteral("V")), Visibilita::Visibili);
    // An unknown letter falls back to Visibili.
    EXPECT_EQ(VisibilitaDaLettera(QStringLiteral("Q")), Visibilita::Visibili);
    EXPECT_EQ(LetteraVisibilita(Visibilita::Nascosti), QStringLiteral("N"));

    StatoFiltro s;
    s.tipo = s.soggetto = s.annoRif = s.daDataCompetenza = QStringLiteral("x");
    s.soloEntrate = true;
    s.visibilita = Visibilita::Tutti;
    s.decrescente = false;
    // Text fields and ticks are cleared, but visibility and sort order are kept as they were.
    SvuotaFiltro(s);
    EXPECT_TRUE(s.tipo.isEmpty() && s.soggetto.isEmpty() && s.annoRif.isEmpty() &&
                s.daDataCompetenza.isEmpty() && !s.soloEntrate);
    EXPECT_EQ(s.visibilita, Visibilita::Tutti);
    EXPECT_FALSE(s.decrescente);
}

} // namespace
