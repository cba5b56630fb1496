/*
 * Tests CalcolaDatiGrafico, which reads the archive at a path and returns SerieGrafico slots of
 * monthly sums for a RichiestaGrafico. A request covers either one year, giving an expense series
 * and an income series, or a comparison of several year slots. The suite builds one archive with
 * the rows in the table below. Each Caso tweaks a default 2024 request and gives its expected
 * series as "month:sum" text. Both sides go through descrivi, so an absent series and a series of
 * twelve zeros stay apart. The label helpers for year buttons, chart kinds and month names are
 * tested separately.
 */
#include "journal/DatiGrafico.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The movements the chart tests read.
//  # Data        Tipo   Soggetto          Tipologia  Dare   Avere  Nascosto
//  1 2023-01-31  CASSA  Rossi             Spese      10     0      no
//  2 2023-02-28  CASSA  Rossi             Spese      20     0      no
//  3 2023-03-01  CASSA  Rossi             Spese      40     0      no
//  4 2024-02-29  BANCA  Bar dell'Angolo   Spese      7.5    0      no
//  5 2024-02-29  BANCA  Bar dell'Angolo   Vendite    0      100    no
//  6 2024-03-01  CASSA  Bianchi           Vendite    0      50     yes
//  7 2024-04-30  CASSA  bar dell'angolo   Spese      2.5    0      yes
//  8 2024-05-15  BANCA  Verdi             Affitti    300    300    no
//  9 2024-12-31  CASSA  Rossi             Spese      1      0      no
// 10 2025-01-01  CASSA  Rossi             Spese      1000   0      no
// 11 2024-06-10  CASSA  Rossi             Spese      Null   Null   no
// 12 2023-12-31  CASSA  Rossi             Vendite    0      5      no
void creaArchivioGrafico(const QString &percorso)
{
    // The full schema comes first; the chart rows are then added to TabellaMovimenti.
    creaArchivioCompleto(percorso);
    db::Database a = db::Database::apri(percorso);
    struct Riga {
        const char *data, *tipo, *soggetto, *tipologia;
        QVariant dare, avere;
        int nascosto;
    };
    // A null QVariant binds as SQL NULL, which gives row 11 Null amounts in both Dare and Avere.
    const QVariant nullo;
    const Riga righe[] = {
        {"2023-01-31", "CASSA", "Rossi", "Spese", 10, 0, 0},
        {"2023-02-28", "CASSA", "Rossi", "Spese", 20, 0, 0},
        {"2023-03-01", "CASSA", "Rossi", "Spese", 40, 0, 0},
        {"2024-02-29", "BANCA", "Bar dell'Angolo", "Spese", 7.5, 0, 0},
        {"2024-02-29", "BANCA", "Bar dell'Angolo", "Vendite", 0, 100, 0},
        {"2024-03-01", "CASSA", "Bianchi", "Vendite", 0, 50, -1},
        {"2024-04-30", "CASSA", "bar dell'angolo", "Spese", 2.5, 0, -1},
        {"2024-05-15", "BANCA", "Verdi", "Affitti", 300, 300, 0},
        {"2024-12-31", "CASSA", "Rossi", "Spese", 1, 0, 0},
        {"2025-01-01", "CASSA", "Rossi", "Spese", 1000, 0, 0},
        {"2024-06-10", "CASSA", "Rossi", "Spese", nullo, nullo, 0},
        {"2023-12-31", "CASSA", "Rossi", "Vendite", 0, 5, 0},
    };
    // Every value is bound, so apostrophes such as those in "Bar dell'Angolo" need no escaping.
    // Hidden rows store -1 in Nascosto.
    for (const Riga &r : righe)
        a.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Soggetto, "
                                "TipologiaConto, Dare, Avere, Nascosto) VALUES (?, 'Prova', ?, ?, "
                                "?, ?, ?, ?)"),
                 {QString::fromLatin1(r.data), QString::fromLatin1(r.tipo),
                  QString::fromLatin1(r.soggetto), QString::fromLatin1(r.tipologia), r.dare,
                  r.avere, r.nascosto});
    a.chiudi();
}

// A series written as "month:sum" pairs ("2:7.5 4:2.5"); "" is twelve zeros, nullptr empty.
SerieMensile serie(const char *testo)
{
    if (!testo)
        return std::nullopt;
    SommeMensili s{};
    for (const QString &coppia : QString::fromLatin1(testo).split(' ', Qt::SkipEmptyParts)) {
        const QStringList parti = coppia.split(':');
        // Months are 1-based in the text, so "2:7.5" sets index 1 to 7.5 and every other month
        // stays zero.
        s[std::size_t(parti[0].toInt() - 1)] = parti[1].toDouble();
    }
    return s;
}

// Only non-zero months are printed, as "month:value" pairs. A series with no non-zero month prints
// "zeros" and a missing series prints "empty", so the two cannot compare equal.
std::string descrivi(const SerieMensile &s)
{
    if (!s)
        return "empty";
    std::string t;
    for (int m = 0; m < MesiGrafico; ++m)
        if ((*s)[std::size_t(m)] != 0)
            t += std::to_string(m + 1) + ":" + std::to_string((*s)[std::size_t(m)]) + " ";
    return t.empty() ? "zeros" : t;
}

struct Caso {
    const char *nome;
    void (*prepara)(RichiestaGrafico &);
    // One entry per series slot; nullptr means the slot must hold no series at all.
    const char *attese[SerieGrafico];
};

// Single year 2024 unless the case says otherwise.
RichiestaGrafico richiesta(const Caso &c)
{
    RichiestaGrafico r;
    r.anno = QStringLiteral("2024");
    c.prepara(r);
    return r;
}

// Expense in 2024, from the table: row 4 gives 7.5 in February, hidden row 7 gives 2.5 in April,
// row 8 gives 300 in May and row 9 gives 1 on 31 December. Row 10 falls in 2025 and row 11's Null
// adds nothing.
const char *const Uscite2024 = "2:7.5 4:2.5 5:300 12:1";
// Income in 2024: row 5 gives 100 in February, hidden row 6 gives 50 in March and row 8 gives 300
// in May.
const char *const Entrate2024 = "2:100 3:50 5:300";

const Caso Casi[] = {
    {"SingleYearCountsHiddenMovementsAndLastDays",
     [](RichiestaGrafico &) {},
     {Uscite2024, Entrate2024, nullptr, nullptr}},
    {"CommonYearFebruaryEndsOnThe28th",
     [](RichiestaGrafico &r) { r.anno = "2023"; },
     {"1:10 2:20 3:40", "12:5", nullptr, nullptr}},
    {"PartyWithApostropheMatchesWhateverTheCase",
     [](RichiestaGrafico &r) { r.filtro.soggetto = "Bar dell'Angolo"; },
     {"2:7.5 4:2.5", "2:100", nullptr, nullptr}},
    {"AccountFilter",
     [](RichiestaGrafico &r) { r.filtro.tipo = "banca"; },
     {"2:7.5 5:300", "2:100 5:300", nullptr, nullptr}},
    {"CategoryFilter",
     [](RichiestaGrafico &r) { r.filtro.tipologiaConto = "Vendite"; },
     {"", "2:100 3:50", nullptr, nullptr}},
    {"IncomeOnlyZeroesTheExpense",
     [](RichiestaGrafico &r) { r.filtro.soloEntrate = true; },
     {"", "2:100 3:50", nullptr, nullptr}},
    {"ExpenseOnlyZeroesTheIncome",
     [](RichiestaGrafico &r) { r.filtro.soloUscite = true; },
     {"2:7.5 4:2.5 12:1", "", nullptr, nullptr}},
    {"BothTicksKeepMovementsWithBothAmounts",
     [](RichiestaGrafico &r) { r.filtro.soloEntrate = r.filtro.soloUscite = true; },
     {"5:300", "5:300", nullptr, nullptr}},
    {"DatesReferenceYearCompetenceAndVisibilityAreIgnored",
     [](RichiestaGrafico &r) {
         // None of these filter fields changes the sums, so the result matches the unfiltered 2024
         // case.
         r.filtro.daData = "01/01/2024";
         r.filtro.aData = "31/01/2024";
         r.filtro.annoRif = "2023";
         r.filtro.daDataCompetenza = "01/01/2030";
         r.filtro.visibilita = Visibilita::Nascosti;
     },
     {Uscite2024, Entrate2024, nullptr, nullptr}},
    {"ComparisonOfIncomeUntickedYearEmptyTickedYearWithoutMovementsZeros",
     [](RichiestaGrafico &r) {
         // Each ticked slot gives the income of its year. 2023 has only row 12 (5 in December).
         // The third slot is unticked, so it has no series. 2030 is ticked but has no rows, so it
         // gives twelve zeros.
         r.confronto = true;
         r.anni = {"2024", "2023", "2024", "2030"};
         r.abilitati = {true, true, false, true};
     },
     {Entrate2024, "12:5", nullptr, ""}},
    {"ComparisonOfExpenseSameYearTwiceGivesTwoEqualSeries",
     [](RichiestaGrafico &r) {
         // With income switched off the slots hold expense. In 2023 that is rows 1 to 3: January
         // 10, February 20 and March 40. Row 2's 28 February stays in February.
         r.confronto = true;
         r.entrate = false;
         r.anni = {"2024", "2024", "2023", "2023"};
         r.abilitati = {true, true, true, false};
     },
     {Uscite2024, Uscite2024, "1:10 2:20 3:40", nullptr}},
    {"ComparisonWithNoYearTickedHasNoValues",
     [](RichiestaGrafico &r) {
         // With abilitati left at its default, no slot is ticked and every slot stays empty.
         r.confronto = true;
         r.anni = {"2024", "2024", "2024", "2024"};
     },
     {nullptr, nullptr, nullptr, nullptr}},
    {"YearLabelThatIsNoNumberLeavesItsSeriesEmpty",
     [](RichiestaGrafico &r) { r.anno = "abc"; },
     {nullptr, nullptr, nullptr, nullptr}},
    {"YearTheDatesCannotHoldHasNoMovement",
     [](RichiestaGrafico &r) { r.anno = "-3"; },
     {"", "", nullptr, nullptr}},
};

class SommeDelGrafico : public ::testing::TestWithParam<Caso> {
protected:
    static void SetUpTestSuite()
    {
        // The archive is built once per suite and shared through the static members. Cases only
        // read it.
        s_dir = std::make_unique<CartellaTemporanea>();
        s_percorso = s_dir->percorso(QStringLiteral("Grafico.mdb"));
        creaArchivioGrafico(s_percorso);
    }
    // Releasing the folder deletes the archive with it.
    static void TearDownTestSuite() { s_dir.reset(); }
    static inline std::unique_ptr<CartellaTemporanea> s_dir;
    static inline QString s_percorso;
};

TEST_P(SommeDelGrafico, MonthByMonth)
{
    const Caso &c = GetParam();
    // The function is given the path, not an open database, so it opens the archive itself.
    const DatiGrafico dati = CalcolaDatiGrafico(s_percorso, richiesta(c));
    for (std::size_t k = 0; k < SerieGrafico; ++k)
        EXPECT_EQ(descrivi(dati.serie[k]), descrivi(serie(c.attese[k]))) << "series " << k + 1;
}

// Each instance is named after its case, so a failure shows the case name.
INSTANTIATE_TEST_SUITE_P(Casi, SommeDelGrafico, ::testing::ValuesIn(Casi),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(EtichetteGrafico, YearButtonsAndKinds)
{
    EXPECT_EQ(AnnoSpostato(QStringLiteral("2024"), 1), QStringLiteral("2025"));
    // Only the leading number counts ("2024 anno" gives 2023), and a year may go below zero.
    EXPECT_EQ(AnnoSpostato(QStringLiteral("2024 anno"), -1), QStringLiteral("2023"));
    EXPECT_EQ(AnnoSpostato(QStringLiteral("0"), -1), QStringLiteral("-1"));
    EXPECT_EQ(AnnoDaEtichetta(QStringLiteral(" 2024 ")), 2024);
    // Spaces around the number are trimmed, but trailing letters make the label unreadable.
    EXPECT_EQ(AnnoDaEtichetta(QStringLiteral("2024x")), std::nullopt);
    EXPECT_EQ(TipoDaTesto(QStringLiteral("Linee 3D")), TipoGrafico::Linee3D);
    EXPECT_EQ(TipoDaTesto(QStringLiteral("Isogramma")), TipoGrafico::Isogramma);
    // The kind must match its text exactly, including case.
    EXPECT_EQ(TipoDaTesto(QStringLiteral("linee")), std::nullopt);
    EXPECT_EQ(EtichetteMesi().size(), MesiGrafico);
    EXPECT_EQ(EtichetteMesi().first(), QStringLiteral("Gen."));
    EXPECT_EQ(EtichetteMesi().last(), QStringLiteral("Dic."));
}

} // namespace
