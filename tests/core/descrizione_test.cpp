// The description box's type-ahead and proposals, without a window.

#include "journal/CompletamentoDescrizione.h"
#include "journal/IndiciMotore.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"

#include <QDate>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// One movement of the shared archive; null text fields are stored as NULL, a hidden movement with
// Nascosto -1, a visible one with 0.
struct Storico {
    const char *descrizione;
    const char *tipo;
    const char *soggetto;
    const char *tipologia;
    bool nascosto;
};

// Descriptions full of the characters that patterns and SQL give a meaning to.
const std::vector<Storico> Descrizioni{
    {"Affitto locale", "BANCA", "Immobiliare", "Affitti", false},
    {"affitto LOCALE", "CASSA", "Altro", "Altro", false},
    {"axb", "CASSA", "", "", false},
    {"a*b", "CASSA", "", "", false},
    {"a_c", "CASSA", "", "", false},
    {"100% puro", "CASSA", "", "", false},
    {"l'amico", "CASSA", "", "", false},
    {"[x]y", "CASSA", "", "", false},
    {"#1 fattura", "CASSA", "", "", false},
    {"?domanda", "CASSA", "", "", false},
    {"Èlite", "CASSA", "", "", false},
    {"Nascosta spesa", "CASSA", "", "", true},
    {"Senza tipo", nullptr, "Rossi", "Spese", false},
};

QVariant testoONull(const char *t)
{
    // A null pointer gives a null QVariant, so the column is stored as NULL rather than as empty
    // text.
    return t ? QVariant(QString::fromUtf8(t)) : QVariant();
}

// Builds the archive once for the whole suite: every test of the derived suites reads it and none
// changes it. The static members outlive each test; TearDownTestSuite drops the folder.
class ArchivioStorico : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<CartellaTemporanea>();
        s_percorso = s_dir->percorso(QStringLiteral("Storico.mdb"));
        creaArchivioCompleto(s_percorso);
        db::Database archivio = db::Database::apri(s_percorso);
        for (const Storico &s : Descrizioni)
            archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, "
                                           "Soggetto, TipologiaConto, Nascosto) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {QDate(2024, 1, 1), QString::fromUtf8(s.descrizione),
                             testoONull(s.tipo), testoONull(s.soggetto), testoONull(s.tipologia),
                             s.nascosto ? -1 : 0});
        archivio.chiudi();
        // The searches and the plan test rely on the indexes this creates once the rows are in.
        ASSERT_TRUE(AssicuraIndiciMotore(s_percorso));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static inline std::unique_ptr<CartellaTemporanea> s_dir;
    static inline QString s_percorso;
};

// Key codes ----------------------------------------------------------------------------------

struct CasoTasto {
    // For each Qt key, the code CodiceTasto must give and whether its release may complete; -1
    // only requires a code different from 8, 13, 37 and 39, the codes the cases give to backspace,
    // return, left and right.
    const char *nome;
    int tastoQt;
    int codice; // -1: a code of its own
    bool completa;
};

void PrintTo(const CasoTasto &c, std::ostream *os)
{
    *os << c.nome;
}

class CodiciDeiTasti : public ::testing::TestWithParam<CasoTasto> {};

TEST_P(CodiciDeiTasti, MapToTheirCodesAndOnlyEditingKeysNeverComplete)
{
    const CasoTasto &c = GetParam();
    const int codice = CodiceTasto(c.tastoQt);
    if (c.codice >= 0)
        EXPECT_EQ(codice, c.codice);
    else
        for (const int riservato : {8, 13, 37, 39})
            EXPECT_NE(codice, riservato);
    // Among these cases only backspace, left and right are keys without completion; return
    // completes.
    EXPECT_EQ(!TastoSenzaCompletamento(codice), c.completa);
}

INSTANTIATE_TEST_SUITE_P(Tasti, CodiciDeiTasti,
                         ::testing::Values(CasoTasto{"Backspace", Qt::Key_Backspace, 8, false},
                                           CasoTasto{"Left", Qt::Key_Left, 37, false},
                                           CasoTasto{"Right", Qt::Key_Right, 39, false},
                                           CasoTasto{"Return", Qt::Key_Return, 13, true},
                                           CasoTasto{"KeypadEnter", Qt::Key_Enter, 13, true},
                                           CasoTasto{"Letter", Qt::Key_A, -1, true},
                                           CasoTasto{"Percent", Qt::Key_Percent, -1, true},
                                           CasoTasto{"Ampersand", Qt::Key_Ampersand, -1, true},
                                           CasoTasto{"ParenRight", Qt::Key_ParenRight, -1, true},
                                           CasoTasto{"Apostrophe", Qt::Key_Apostrophe, -1, true},
                                           CasoTasto{"Delete", Qt::Key_Delete, -1, true},
                                           CasoTasto{"Home", Qt::Key_Home, -1, true},
                                           CasoTasto{"Up", Qt::Key_Up, -1, true},
                                           CasoTasto{"Shift", Qt::Key_Shift, -1, true}),
                         [](const auto &p) { return std::string(p.param.nome); });

// Key sequences --------------------------------------------------------------------------------

struct Passo {
    // True for a press, false for a release.
    bool giu;
    int tastoQt;
    bool effetto; // down: discarded; up: completes
};

struct CasoSequenza {
    const char *nome;
    const char *testo; // the box's text at every release
    std::vector<Passo> passi;
};

void PrintTo(const CasoSequenza &c, std::ostream *os)
{
    *os << c.nome;
}

class SequenzeDiTasti : public ArchivioStorico,
                        public ::testing::WithParamInterface<CasoSequenza> {};

TEST_P(SequenzeDiTasti, CompleteOnceAtTheReleaseOfAMarkingKey)
{
    // Each case uses a fresh completion object on the shared archive, so no mark carries over
    // between cases.
    const CasoSequenza &c = GetParam();
    CompletamentoDescrizione completamento;
    completamento.apri(s_percorso);
    ASSERT_TRUE(completamento.aperto());
    int n = 0;
    for (const Passo &p : c.passi) {
        // The step index appears in any failure message.
        SCOPED_TRACE(n++);
        const int codice = CodiceTasto(p.tastoQt);
        // A press returns whether it was discarded; a release returns a completion or nothing.
        if (p.giu)
            EXPECT_EQ(completamento.tastoGiu(codice), p.effetto);
        else
            EXPECT_EQ(completamento.tastoSu(codice, QString::fromUtf8(c.testo)).has_value(),
                      p.effetto);
    }
    completamento.chiudi();
    EXPECT_FALSE(completamento.aperto());
}

// OneLetter: pressing F is kept and its release completes "aff". ArrowsWhileMarked: a left arrow
// pressed while F is down makes F's release complete nothing. SecondKeyWhileTheFirstIsDown: Delete
// pressed over F is discarded, F's release still completes, Delete's does not.
// HeldKeyRepeatsItsDown: repeated presses of F are discarded.
INSTANTIATE_TEST_SUITE_P(
    Tasti, SequenzeDiTasti,
    ::testing::Values(
        CasoSequenza{"OneLetter", "aff", {{true, Qt::Key_F, false}, {false, Qt::Key_F, true}}},
        CasoSequenza{"Backspace",
                     "aff",
                     {{true, Qt::Key_Backspace, false}, {false, Qt::Key_Backspace, false}}},
        CasoSequenza{"ArrowsWhileMarked",
                     "aff",
                     {{true, Qt::Key_F, false},
                      {true, Qt::Key_Left, false},
                      {false, Qt::Key_Left, false},
                      {false, Qt::Key_F, false}}},
        CasoSequenza{"SecondKeyWhileTheFirstIsDown",
                     "aff",
                     {{true, Qt::Key_F, false},
                      {true, Qt::Key_Delete, true},
                      {false, Qt::Key_F, true},
                      {false, Qt::Key_Delete, false}}},
        CasoSequenza{"HeldKeyRepeatsItsDown",
                     "aff",
                     {{true, Qt::Key_F, false},
                      {true, Qt::Key_F, true},
                      {true, Qt::Key_F, true},
                      {false, Qt::Key_F, true}}},
        // Enter leaves the box before its release: the mark waits for the next key there.
        CasoSequenza{"AfterEnterLeftTheBox",
                     "aff",
                     {{true, Qt::Key_Return, false},
                      {true, Qt::Key_F, true},
                      {false, Qt::Key_F, true},
                      {true, Qt::Key_F, false},
                      {false, Qt::Key_F, true}}},
        CasoSequenza{"NothingToFind", "zzz", {{true, Qt::Key_Z, false}, {false, Qt::Key_Z, false}}},
        CasoSequenza{"EmptyBox", "", {{true, Qt::Key_A, false}, {false, Qt::Key_A, false}}}),
    [](const auto &p) { return std::string(p.param.nome); });

// An archive that does not exist leaves the object closed; presses and releases then have no
// effect and no key counts as pressed.
TEST_F(ArchivioStorico, AnArchiveThatCannotBeOpenedCompletesNothing)
{
    CompletamentoDescrizione completamento;
    completamento.apri(s_dir->percorso(QStringLiteral("Manca.mdb")));
    EXPECT_FALSE(completamento.aperto());
    EXPECT_FALSE(completamento.tastoGiu(CodiceTasto(Qt::Key_F)));
    EXPECT_FALSE(completamento.tastoSu(CodiceTasto(Qt::Key_F), QStringLiteral("aff")));
    EXPECT_FALSE(completamento.tastoPremuto());
}

// The prefix search --------------------------------------------------------------------------

// Searches the archive for `digitato`, closes it, and checks that `attesa` was found (nullptr:
// nothing).
void cercaEChiudi(db::Database &archivio, const char *digitato, const char *attesa)
{
    const auto trovata = PrimaDescrizioneCheIniziaCon(archivio, QString::fromUtf8(digitato));
    archivio.chiudi();
    if (attesa)
        EXPECT_EQ(trovata.value_or(QStringLiteral("<none>")), QString::fromUtf8(attesa));
    else
        EXPECT_FALSE(trovata.has_value()) << qPrintable(*trovata);
}

struct CasoPrefisso {
    const char *nome;
    const char *digitato;
    // The description the search must return for the typed text.
    const char *trovata; // nullptr: none
};

void PrintTo(const CasoPrefisso &c, std::ostream *os)
{
    *os << c.nome;
}

class RicercaPerPrefisso : public ArchivioStorico,
                           public ::testing::WithParamInterface<CasoPrefisso> {};

TEST_P(RicercaPerPrefisso, FindsTheFirstDescriptionBeginningWithTheTypedText)
{
    const CasoPrefisso &c = GetParam();
    // Each case opens its own connection; cercaEChiudi closes it.
    db::Database archivio = db::Database::apri(s_percorso);
    cercaEChiudi(archivio, c.digitato, c.trovata);
}

// Matching ignores letter case, also for accented capitals ("èl" finds "Èlite"), treats *, _, %,
// ?, # and [ as plain characters, includes hidden movements, and finds nothing for empty text;
// "a+" finds nothing although "a*b" sorts before it and "a_c" after it.
INSTANTIATE_TEST_SUITE_P(
    Caratteri, RicercaPerPrefisso,
    ::testing::Values(
        CasoPrefisso{"CaseIgnored", "aff", "Affitto locale"},
        CasoPrefisso{"WholeDescription", "AFFITTO LOCALE", "Affitto locale"},
        CasoPrefisso{"LongerThanAny", "affitto locale!", nullptr},
        CasoPrefisso{"AsteriskIsACharacter", "a*", "a*b"},
        CasoPrefisso{"UnderscoreIsACharacter", "a_", "a_c"},
        CasoPrefisso{"PercentIsACharacter", "100%", "100% puro"},
        CasoPrefisso{"Quote", "l'a", "l'amico"}, CasoPrefisso{"Bracket", "[x", "[x]y"},
        CasoPrefisso{"Hash", "#", "#1 fattura"}, CasoPrefisso{"QuestionMark", "?", "?domanda"},
        CasoPrefisso{"AccentedCapital", "èl", "Èlite"},
        CasoPrefisso{"HiddenIncluded", "nasc", "Nascosta spesa"},
        CasoPrefisso{"NoMatchBetweenMatches", "a+", nullptr},
        CasoPrefisso{"NoMatchAfterAll", "zzz", nullptr}, CasoPrefisso{"Empty", "", nullptr}),
    [](const auto &p) { return std::string(p.param.nome); });

TEST(CompletaTesto, KeepsTheTypedCaseAndSelectsTheStoredRest)
{
    // The typed "aff" is kept and "itto locale" is taken from the stored text; the selection
    // starts at 3, the typed length, so the added part is selected.
    const Completamento c = Completa(QStringLiteral("aff"), QStringLiteral("Affitto locale"));
    EXPECT_EQ(c.testo, QStringLiteral("affitto locale"));
    EXPECT_EQ(c.inizioSelezione, 3);
    // Nothing is added here, so the text stays as typed and the selection starts at 4, its end.
    const Completamento esatto = Completa(QStringLiteral("CENA"), QStringLiteral("Cena"));
    EXPECT_EQ(esatto.testo, QStringLiteral("CENA"));
    EXPECT_EQ(esatto.inizioSelezione, 4);
}

// Accent siblings --------------------------------------------------------------------------

struct CasoAccenti {
    const char *nome;
    // Stored in this order, so the archive's own ordering decides which sibling comes first.
    std::vector<const char *> memorizzate;
    const char *digitato;
    const char *trovata; // nullptr: none
};

void PrintTo(const CasoAccenti &c, std::ostream *os)
{
    *os << c.nome;
}

class RicercaTraAccenti : public ::testing::TestWithParam<CasoAccenti> {};

// The archive orders "Caffè e cornetti" before "Caffe macchiato" (letters first), yet only the
// second begins with "Caffe": the search looks past the siblings whose accents differ.
TEST_P(RicercaTraAccenti, FindsTheFirstThatBeginsWithTheTypedTextAccentsKept)
{
    // Each case builds its own archive, since the stored rows differ per case.
    const CasoAccenti &c = GetParam();
    CartellaTemporanea dir;
    const QString percorso = dir.percorso(QStringLiteral("Accenti.mdb"));
    creaArchivioCompleto(percorso);
    db::Database archivio = db::Database::apri(percorso);
    for (const char *d : c.memorizzate)
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione) "
                                       "VALUES ('2024-01-01', ?)"),
                        {QString::fromUtf8(d)});
    // Indexes built on the open connection after the rows are in.
    ASSERT_TRUE(AssicuraIndiciMotore(archivio));
    cercaEChiudi(archivio, c.digitato, c.trovata);
}

// ManySiblingsBeforeIt: typed "caffe" passes five descriptions whose letters match but whose
// accents differ before reaching "Cafferata". NothingAfterTheRun: past the sibling "Caffè",
// "Caffh" no longer begins with "Caffe", so nothing is found. Accents count where case does not:
// "Caffè m" does not find "Caffe macchiato".
INSTANTIATE_TEST_SUITE_P(
    Accenti, RicercaTraAccenti,
    ::testing::Values(
        CasoAccenti{"AccentedSiblingFirst",
                    {"Caffè e cornetti", "Caffe macchiato"},
                    "Caffe",
                    "Caffe macchiato"},
        CasoAccenti{
            "AccentTyped", {"Caffè e cornetti", "Caffe macchiato"}, "caffè", "Caffè e cornetti"},
        CasoAccenti{"PlainSiblingFirst", {"Caffe amaro", "Caffè latte"}, "CAFFÈ", "Caffè latte"},
        CasoAccenti{"AccentedSiblingFirstTheOtherWay",
                    {"Caffè amaro", "Caffe latte"},
                    "caffe",
                    "Caffe latte"},
        CasoAccenti{"LettersMatchButAnAccentDiffers",
                    {"Caffè e cornetti", "Caffe macchiato"},
                    "Caffè m",
                    nullptr},
        CasoAccenti{"ManySiblingsBeforeIt",
                    {"Caffè", "CAFFÈ", "Caffè lungo", "Caffé corretto", "Cafféina", "Cafferata"},
                    "caffe",
                    "Cafferata"},
        CasoAccenti{"EqualButForTheAccent", {"Caffè", "Caffe"}, "Caffe", "Caffe"},
        CasoAccenti{"EqualButForTheAccentTheOtherWay", {"Caffe", "Caffè"}, "CAFFÈ", "Caffè"},
        CasoAccenti{"AccentedCapitalStart", {"Ecco fatto", "Èccolo"}, "è", "Èccolo"},
        CasoAccenti{"PlainCapitalStart", {"Èccolo", "Ecco fatto"}, "e", "Ecco fatto"},
        CasoAccenti{"OnlySiblings", {"Perché sì", "Perché no"}, "Perche", nullptr},
        CasoAccenti{"NothingAfterTheRun", {"Caffè", "Caffh"}, "Caffe", nullptr},
        CasoAccenti{"QuotesAmongSiblings",
                    {"L'età dell'oro", "L'eta media", "L'etàccia"},
                    "l'eta",
                    "L'eta media"}),
    [](const auto &p) { return std::string(p.param.nome); });

TEST_F(ArchivioStorico, TheSearchReadsOneRunOfTheDescriptionIndex)
{
    db::Database archivio = db::Database::apri(s_percorso);
    // Gives the SQL text and its bound values without running them; the plan is asked for that
    // exact statement.
    const RicercaDescrizione ricerca = RicercaPrimaDescrizione(QStringLiteral("aff"));
    db::Recordset piano =
        archivio.apriRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + ricerca.sql, ricerca.valori);
    QStringList passi;
    // Each plan row's "detail" column describes one step.
    for (; !piano.eof(); piano.muoviSuccessivo())
        passi.append(piano.campo(QStringLiteral("detail")).toString());
    archivio.chiudi();
    const QString testo = passi.join(QLatin1Char('\n'));
    // The plan must use the index on Descrizione.
    EXPECT_TRUE(testo.contains(QStringLiteral("auto|TabellaMovimenti|Descrizione")))
        << qPrintable(testo);
    // Bounded on both sides: a prefix nothing begins with stops at the end of its run.
    EXPECT_TRUE(testo.contains(QStringLiteral("Descrizione>? AND Descrizione<?")))
        << qPrintable(testo);
    // No temporary sort: rows come in index order.
    EXPECT_FALSE(testo.contains(QStringLiteral("TEMP B-TREE"))) << qPrintable(testo);
}

// Proposals ------------------------------------------------------------------------------------

TEST_F(ArchivioStorico, TheProposalComesFromTheFirstMovementWithTheSameDescription)
{
    // The match is on the whole description, case ignored: "AFFITTO LOCALE" gets the fields of the
    // first stored movement (BANCA), not those of "affitto LOCALE" stored after it.
    const auto p = PropostaPerDescrizione(s_percorso, QStringLiteral("AFFITTO LOCALE"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->tipo, QStringLiteral("BANCA"));
    EXPECT_EQ(p->soggetto, QStringLiteral("Immobiliare"));
    EXPECT_EQ(p->tipologiaConto, QStringLiteral("Affitti"));

    // A prefix alone, "a%" read as plain text, and a missing archive give no proposal.
    EXPECT_FALSE(PropostaPerDescrizione(s_percorso, QStringLiteral("Affitto")).has_value());
    EXPECT_FALSE(PropostaPerDescrizione(s_percorso, QStringLiteral("a%")).has_value());
    EXPECT_FALSE(
        PropostaPerDescrizione(s_dir->percorso(QStringLiteral("Manca.mdb")), QStringLiteral("axb"))
            .has_value());

    const auto senzaTipo = PropostaPerDescrizione(s_percorso, QStringLiteral("Senza tipo"));
    ASSERT_TRUE(senzaTipo.has_value());
    // A NULL Tipo becomes an empty optional rather than empty text.
    EXPECT_FALSE(senzaTipo->tipo.has_value());
    EXPECT_EQ(senzaTipo->soggetto, QStringLiteral("Rossi"));
}

// The boxes' current contents and what they must hold afterwards.
struct CasoCampi {
    const char *nome;
    CampiProposti attuali;
    CampiProposti attesi;
};

void PrintTo(const CasoCampi &c, std::ostream *os)
{
    *os << c.nome;
}

class CampiVuoti : public ::testing::TestWithParam<CasoCampi> {};

TEST_P(CampiVuoti, OnlyEmptyBoxesTakeTheProposal)
{
    // A proposal without tipologia, so an empty tipologia box stays empty.
    const Proposta p{QStringLiteral("BANCA"), QStringLiteral("Immobiliare"), std::nullopt};
    const CampiProposti r = CompletaCampiVuoti(GetParam().attuali, p);
    EXPECT_EQ(r.tipo, GetParam().attesi.tipo);
    EXPECT_EQ(r.soggetto, GetParam().attesi.soggetto);
    EXPECT_EQ(r.tipologiaConto, GetParam().attesi.tipologiaConto);
}

// Only boxes that are exactly empty are filled: "Mario" stays, and boxes holding only spaces count
// as filled.
INSTANTIATE_TEST_SUITE_P(
    Proposte, CampiVuoti,
    ::testing::Values(CasoCampi{"AllEmpty", {}, {"BANCA", "Immobiliare", ""}},
                      CasoCampi{"PartyTyped", {"", "Mario", ""}, {"BANCA", "Mario", ""}},
                      CasoCampi{"BlanksKept", {" ", "  ", "x"}, {" ", "  ", "x"}}),
    [](const auto &p) { return std::string(p.param.nome); });

} // namespace
