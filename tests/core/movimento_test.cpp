/*
 * Tests how a journal movement is checked and saved into a freshly created archive.
 * ControllaCampiMovimento is tried alone on typed rows. SalvaMovimento is driven through the
 * SalvataggioMovimento fixture, and the stored rows are read back with movimentiSalvati and
 * compared field by field with movimentoTipico, adjusted per case. Overwrites go through the
 * confirmation callback, which tests either count or turn into a failure with maiConfermato when
 * no question is expected. Saves that fail must report an error number and leave the archive as it
 * was; the amount box text and the default archive close the file.
 */
#include "archive/CreazioneArchivio.h"
#include "journal/Movimento.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"
#include "support/MovimentiSalvati.h"
#include "support/StatoDelProcesso.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <ostream>

using db::Database;

// gtest finds this through argument lookup, so a failed comparison of two Movimento prints every
// field, separated by " | " and with dates in ISO form, instead of raw bytes.
void PrintTo(const Movimento &m, std::ostream *os)
{
    *os << m.data.toString(Qt::ISODate).toStdString() << " | " << m.descrizione.toStdString()
        << " | " << m.tipo.toStdString() << " | " << m.soggetto.toStdString() << " | "
        << m.tipologiaConto.toStdString() << " | "
        << m.dataCompetenza.toString(Qt::ISODate).toStdString() << " | " << m.dare << " | "
        << m.avere << " | " << m.nascosto;
}

namespace {

// Confirmation callback for saves that must not ask anything: being called fails the test, and the
// false answer declines the overwrite.
bool maiConfermato()
{
    ADD_FAILURE() << "the overwrite question was asked";
    return false;
}

class SalvataggioMovimento : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process-wide state, such as the retry counter that one test sets, is reset before and
        // after each test so it cannot carry into the next one.
        AzzeraStatoDelProcesso();
        percorso = dir.percorso(QStringLiteral("Archivio.mdb"));
        // Every fixture test starts from a complete archive named Archivio.mdb inside its own
        // temporary folder.
        creaArchivioCompleto(percorso);
    }
    void TearDown() override { AzzeraStatoDelProcesso(); }

    // Saves a row that is expected to be added; EXPECT rather than ASSERT lets the caller still
    // get the index when the outcome is wrong.
    qint64 salvaNuovo(const RigaMovimento &riga)
    {
        const Salvataggio s = SalvaMovimento(percorso, riga, maiConfermato);
        EXPECT_EQ(s.esito, EsitoSalvataggio::Aggiunto);
        return s.indice;
    }

    // Declared before percorso and owning the temporary folder, which goes away with the fixture
    // together with the archive in it.
    CartellaTemporanea dir;
    QString percorso;
};

// ---- The entry check ----

struct CasoControllo {
    const char *nome;
    QString data, descrizione, tipo, soggetto, tipologia;
    // The single result ControllaCampiMovimento must give for the row built from the fields above.
    EsitoControlloCampi atteso;
};

class ControlloCampi : public ::testing::TestWithParam<CasoControllo> {};

// An impossible day (31 September) or text that is not a date is refused, while blanks or a null
// string count as no competence date.
TEST(ControlloCampiCompetenza, AWrongCompetenceDateIsRefusedAnEmptyOneIsNot)
{
    RigaMovimento r;
    r.data = QStringLiteral("05/03/2024");
    r.descrizione = QStringLiteral("Affitto");
    // Only dataCompetenza changes between cases; data and descrizione stay valid, so the
    // competence field alone decides the result.
    for (const auto &[testo, atteso] :
         {std::pair{QStringLiteral("31/09/2024"), EsitoControlloCampi::DataCompetenzaNonValida},
          std::pair{QStringLiteral("abc"), EsitoControlloCampi::DataCompetenzaNonValida},
          std::pair{QStringLiteral("30/09/2024"), EsitoControlloCampi::Valido},
          std::pair{QStringLiteral("  "), EsitoControlloCampi::Valido},
          std::pair{QString(), EsitoControlloCampi::Valido}}) {
        SCOPED_TRACE(testo.toStdString());
        r.dataCompetenza = testo;
        EXPECT_EQ(ControllaCampiMovimento(r), atteso);
    }
}

// Refused are out-of-range exponents, "inf", a 13-digit whole number, two commas, letters or a
// minus inside the digits, and English thousands; accepted are "-0", Italian thousands, a trailing
// minus, a currency sign and empty.
TEST(ControlloCampiImporti, AnAmountThatWouldBeStoredAsAnotherNumberIsRefused)
{
    RigaMovimento r;
    r.data = QStringLiteral("05/03/2024");
    r.descrizione = QStringLiteral("Affitto");
    for (const auto &[testo, valido] :
         {std::pair{"1e309", false}, std::pair{"1e-400", false}, std::pair{"inf", false},
          std::pair{"1000000000000", false}, std::pair{"1,250,00", false},
          std::pair{"12abc5", false}, std::pair{"5-5", false}, std::pair{"1,234.56", false},
          std::pair{"-0", true}, std::pair{"1.234.567,89", true}, std::pair{"1.250,00", true},
          std::pair{"12,5-", true}, std::pair{"€ 10", true}, std::pair{"", true}}) {
        // The same text is tried first as dare and then as avere, with the other field cleared, so
        // each field must report its own error value.
        SCOPED_TRACE(testo);
        r.dare = QString::fromUtf8(testo);
        r.avere.clear();
        EXPECT_EQ(ControllaCampiMovimento(r),
                  valido ? EsitoControlloCampi::Valido : EsitoControlloCampi::DareNonValido);
        r.avere = r.dare;
        r.dare.clear();
        EXPECT_EQ(ControllaCampiMovimento(r),
                  valido ? EsitoControlloCampi::Valido : EsitoControlloCampi::AvereNonValido);
    }
}

TEST_P(ControlloCampi, RefusesOnlyAMissingDateOrAnEmptyRow)
{
    const auto &c = GetParam();
    RigaMovimento r;
    r.data = c.data;
    r.descrizione = c.descrizione;
    r.tipo = c.tipo;
    r.soggetto = c.soggetto;
    r.tipologiaConto = c.tipologia;
    EXPECT_EQ(ControllaCampiMovimento(r), c.atteso);
}

// "5-3-24" passes as a date while "050324" does not; a row with nothing but blanks is RigaVuota,
// and a single filled text field is enough to make it valid.
INSTANTIATE_TEST_SUITE_P(
    Casi, ControlloCampi,
    ::testing::Values(
        CasoControllo{"no_date", "", "Affitto", "", "", "", EsitoControlloCampi::DataNonValida},
        CasoControllo{"impossible_date", "31/02/2024", "Affitto", "", "", "",
                      EsitoControlloCampi::DataNonValida},
        CasoControllo{"date_not_yet_normalised", "050324", "Affitto", "", "", "",
                      EsitoControlloCampi::DataNonValida},
        CasoControllo{"blanks_only", "05/03/2024", "  ", " ", "", "\t",
                      EsitoControlloCampi::RigaVuota},
        CasoControllo{"account_only", "05/03/2024", "", "CASSA", "", "",
                      EsitoControlloCampi::Valido},
        CasoControllo{"category_only", "5-3-24", "", "", "", "Spese", EsitoControlloCampi::Valido}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// ---- What a new movement stores ----

struct CasoScrittura {
    const char *nome;
    std::function<void(RigaMovimento &)> digita;
    std::function<void(Movimento &)> atteso;
};

// Joins the saving fixture with per-case parameters, so each case gets its own fresh archive.
class ScritturaMovimento : public SalvataggioMovimento,
                           public ::testing::WithParamInterface<CasoScrittura> {};

TEST_P(ScritturaMovimento, StoresTheRowAsTheColumnsAsk)
{
    // Both sides start from the typical row and movement; each case's digita and atteso change
    // them in step, and exactly one stored row with the returned index must match.
    RigaMovimento riga = rigaTipica();
    GetParam().digita(riga);
    Movimento atteso = movimentoTipico();
    GetParam().atteso(atteso);

    const qint64 indice = salvaNuovo(riga);
    const auto salvati = movimentiSalvati(percorso);
    ASSERT_EQ(salvati.size(), 1u);
    EXPECT_EQ(salvati[0].indice, indice);
    EXPECT_EQ(salvati[0].movimento, atteso);
}

// 300 characters, longer than the 200 that the texts are cut to.
const QString trecento = QString(300, QLatin1Char('x'));
// The emoji takes two UTF-16 units, at positions 199 and 200, so a cut at 200 would split it; the
// expected text keeps only the 199 letters.
const QString conFaccina = QString(199, QLatin1Char('a')) + QStringLiteral("\U0001F600 e poi");

INSTANTIATE_TEST_SUITE_P(
    Casi, ScritturaMovimento,
    ::testing::Values(
        CasoScrittura{"as_typed", [](RigaMovimento &) {}, [](Movimento &) {}},
        CasoScrittura{"both_amounts_empty", [](RigaMovimento &r) { r.dare.clear(); },
                      [](Movimento &m) { m.dare = 0; }},
        CasoScrittura{"amounts_read_forgivingly",
                      [](RigaMovimento &r) {
                          r.dare = QStringLiteral("1.234,56");
                          // A trailing minus makes the amount negative: "12,5-" is stored as
                          // -12.5.
                          r.avere = QStringLiteral("12,5-");
                      },
                      [](Movimento &m) {
                          // The point is read as a thousands separator and the comma as the
                          // decimal one: "1.234,56" becomes 1234.56.
                          m.dare = 1234.56;
                          m.avere = -12.5;
                      }},
        CasoScrittura{"texts_cut_at_200",
                      [](RigaMovimento &r) {
                          r.descrizione = trecento;
                          r.tipo = trecento;
                          r.soggetto = trecento;
                          r.tipologiaConto = trecento;
                      },
                      [](Movimento &m) {
                          // Each of the four texts keeps its first 200 characters.
                          m.descrizione = m.tipo = m.soggetto = m.tipologiaConto =
                              trecento.left(200);
                      }},
        CasoScrittura{"cut_never_splits_a_character",
                      [](RigaMovimento &r) { r.descrizione = conFaccina; },
                      [](Movimento &m) { m.descrizione = conFaccina.left(199); }},
        CasoScrittura{"quotes_kept",
                      [](RigaMovimento &r) { r.descrizione = QStringLiteral("l'amico dell'oste"); },
                      [](Movimento &m) { m.descrizione = QStringLiteral("l'amico dell'oste"); }},
        CasoScrittura{"competence_date",
                      [](RigaMovimento &r) { r.dataCompetenza = QStringLiteral("01/02/2024"); },
                      [](Movimento &m) { m.dataCompetenza = QDate(2024, 2, 1); }},
        CasoScrittura{"impossible_competence_date_is_none",
                      [](RigaMovimento &r) { r.dataCompetenza = QStringLiteral("31/02/2024"); },
                      [](Movimento &) {}},
        CasoScrittura{"hidden_flag", [](RigaMovimento &r) { r.nascosto = QStringLiteral("-1"); },
                      [](Movimento &m) { m.nascosto = true; }},
        CasoScrittura{"visible_flag", [](RigaMovimento &r) { r.nascosto = QStringLiteral("0"); },
                      [](Movimento &) {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// ---- Overwriting a loaded movement ----

TEST_F(SalvataggioMovimento, OverwriteKeepsTheIndiceOnlyWhenConfirmed)
{
    const qint64 indice = salvaNuovo(rigaTipica());
    RigaMovimento modificata = rigaTipica();
    // Giving the row the stored index makes it a loaded movement, so saving it must ask before
    // overwriting.
    modificata.indice = QString::number(indice);
    modificata.descrizione = QStringLiteral("Affitto magazzino");
    modificata.avere = QStringLiteral("10");

    // Counts the questions: each of the two saves below must ask exactly once.
    int domande = 0;
    const Salvataggio no = SalvaMovimento(percorso, modificata, [&] {
        ++domande;
        return false;
    });
    // A declined overwrite is Rinuncia and leaves the stored row exactly as first saved.
    EXPECT_EQ(no.esito, EsitoSalvataggio::Rinuncia);
    ASSERT_EQ(movimentiSalvati(percorso).size(), 1u);
    EXPECT_EQ(movimentiSalvati(percorso)[0].movimento, movimentoTipico());

    const Salvataggio si = SalvaMovimento(percorso, modificata, [&] {
        ++domande;
        return true;
    });
    // A confirmed overwrite keeps the index and replaces the changed fields in place.
    EXPECT_EQ(si.esito, EsitoSalvataggio::Sovrascritto);
    EXPECT_EQ(si.indice, indice);
    EXPECT_EQ(domande, 2);
    Movimento atteso = movimentoTipico();
    atteso.descrizione = QStringLiteral("Affitto magazzino");
    atteso.avere = 10;
    const auto salvati = movimentiSalvati(percorso);
    ASSERT_EQ(salvati.size(), 1u);
    EXPECT_EQ(salvati[0].indice, indice);
    EXPECT_EQ(salvati[0].movimento, atteso);
}

TEST_F(SalvataggioMovimento, AMovementDeletedMeanwhileIsAddedAgainWithoutAsking)
{
    const qint64 indice = salvaNuovo(rigaTipica());
    // Every row is removed directly, as if another session had deleted the loaded movement.
    Database::apri(percorso).esegui(QStringLiteral("DELETE FROM TabellaMovimenti"));
    RigaMovimento caricata = rigaTipica();
    caricata.indice = QString::number(indice);
    // salvaNuovo uses maiConfermato, so the row must be added under a greater index without any
    // question.
    const qint64 nuovo = salvaNuovo(caricata);
    EXPECT_GT(nuovo, indice);
    EXPECT_EQ(movimentiSalvati(percorso).size(), 1u);
}

// ---- A save that did not happen says so and writes nothing ----

TEST_F(SalvataggioMovimento, MissingArchiveIsReportedAndNotCreated)
{
    // A path inside the temporary folder that is never created.
    const QString altrove = dir.percorso(QStringLiteral("Sparito.mdb"));
    const Salvataggio s = SalvaMovimento(altrove, rigaTipica(), maiConfermato);
    EXPECT_EQ(s.esito, EsitoSalvataggio::NonRegistrato);
    ASSERT_TRUE(s.errore);
    EXPECT_EQ(s.errore->numero(), NumeroErrore::FileNonTrovato);
    // A failed save must not leave a new file where the archive was expected.
    EXPECT_FALSE(QFileInfo::exists(altrove));
}

TEST_F(SalvataggioMovimento, AnAmountTooLargeStoresNothing)
{
    RigaMovimento riga = rigaTipica();
    // Four hundred nines is a value past the range of a double; the save reports Overflow and
    // stores no row.
    riga.avere = QString(400, QLatin1Char('9'));
    const Salvataggio s = SalvaMovimento(percorso, riga, maiConfermato);
    EXPECT_EQ(s.esito, EsitoSalvataggio::NonRegistrato);
    ASSERT_TRUE(s.errore);
    EXPECT_EQ(s.errore->numero(), NumeroErrore::Overflow);
    EXPECT_TRUE(movimentiSalvati(percorso).empty());
}

TEST_F(SalvataggioMovimento, ALockThatOutlastsTheRetriesStoresNothingAndTheRowCanBeSavedLater)
{
    // Holds a write lock on the archive, as another user would.
    BloccoScrittura altroUtente(percorso);
    ASSERT_TRUE(altroUtente.preso());
    // With the counter already at the limit, the first lock failure is final and no retry is made.
    PoliticaErrori::impostaContatore(PoliticaErrori::LimiteTentativi); // no more retries
    const Salvataggio s = SalvaMovimento(percorso, rigaTipica(), maiConfermato);
    EXPECT_EQ(s.esito, EsitoSalvataggio::NonRegistrato);
    ASSERT_TRUE(s.errore);
    EXPECT_EQ(s.errore->numero(), NumeroErrore::RecordBloccato);

    // After the lock is released and the counter reset, the same row saves normally, which shows
    // the failed attempt left nothing behind.
    altroUtente.rilascia();
    PoliticaErrori::impostaContatore(0);
    EXPECT_TRUE(movimentiSalvati(percorso).empty());
    salvaNuovo(rigaTipica());
    EXPECT_EQ(movimentiSalvati(percorso).size(), 1u);
}

// ---- The amount boxes ----

struct CasoImporto {
    const char *nome;
    QString digitato;
    QString mostrato;
};

class CasellaImporto : public ::testing::TestWithParam<CasoImporto> {};

TEST_P(CasellaImporto, ShowsTwoDecimalsOrNothing)
{
    EXPECT_EQ(TestoCasellaImporto(GetParam().digitato), GetParam().mostrato);
}

// Always two decimals with a comma. A point followed by three digits is a thousands point ("1.250"
// becomes 1250,00), otherwise a decimal point ("12.5" becomes 12,50). Zero empties the box, a half
// cent rounds up ("1,005" becomes 1,01), and text that is no number comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Casi, CasellaImporto,
    ::testing::Values(
        CasoImporto{"decimals_added", "12,5", "12,50"},
        CasoImporto{"thousands_dropped", "1.234,5", "1234,50"}, CasoImporto{"whole", "7", "7,00"},
        CasoImporto{"negative", "-3,1", "-3,10"}, CasoImporto{"rounded", "2,499", "2,50"},
        CasoImporto{"zero_empties", "0", ""}, CasoImporto{"zero_decimals_empty", "0,00", ""},
        CasoImporto{"empty_stays", "", ""}, CasoImporto{"thousands_point", "1.250", "1250,00"},
        CasoImporto{"keypad_point", "12.5", "12,50"}, CasoImporto{"half_cent", "1,005", "1,01"},
        CasoImporto{"letters_kept", "abc", "abc"},
        CasoImporto{"two_commas_kept", "1,250,00", "1,250,00"},
        CasoImporto{"not_a_number_kept", "1,2,3", "1,2,3"},
        CasoImporto{"too_large_kept", QString(400, QLatin1Char('9')),
                    QString(400, QLatin1Char('9'))}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// ---- The archive the program opens until it has a launcher ----

TEST(ArchivioPredefinito, CreatedWithItsFolderAndNeverReplaced)
{
    CartellaTemporanea dir;
    // The default path is the fixed archive name inside a fixed folder under the given one.
    const QString percorso = CreazioneArchivio::PercorsoArchivioPredefinito(dir.cartella());
    EXPECT_EQ(percorso, dir.cartella() + QStringLiteral("/Archivi Contabrio/Archivio.mdb"));
    // An empty result means success: the first call makes both the folder and the archive.
    ASSERT_FALSE(CreazioneArchivio::PreparaArchivio(percorso));
    const Salvataggio s = SalvaMovimento(percorso, rigaTipica(), maiConfermato);
    ASSERT_EQ(s.esito, EsitoSalvataggio::Aggiunto);

    // A second call reports no error and keeps the row saved in between, so an existing archive is
    // not replaced.
    ASSERT_FALSE(CreazioneArchivio::PreparaArchivio(percorso));
    EXPECT_EQ(movimentiSalvati(percorso).size(), 1u);
}

TEST(ArchivioPredefinito, AFolderThatCannotBeMadeIsReported)
{
    CartellaTemporanea dir;
    // A plain file stands where a folder is needed, so "file/sotto" cannot be made and the failure
    // is reported as PercorsoNonValido.
    scriviFile(dir.percorso(QStringLiteral("file")), "x");
    const auto errore =
        CreazioneArchivio::PreparaArchivio(dir.percorso(QStringLiteral("file/sotto/Archivio.mdb")));
    ASSERT_TRUE(errore);
    EXPECT_EQ(errore->numero(), NumeroErrore::PercorsoNonValido);
}

} // namespace
