/*
 * Pins down the text helpers the program relies on: reading and writing day/month/year dates,
 * checking a date box and warning through a message, turning Italian month names into numbers,
 * reading amounts the forgiving way and the strict way used for typed entries, formatting amounts,
 * and the SQL quote and replacement helpers. Most groups are value-parameterised suites. Each case
 * is named from its own text, either through NomeDalTesto or through its nome field, and a PrintTo
 * overload makes gtest print a failing case as its quoted input. Round-trip checks tie reading to
 * formatting, so that the text the grid shows reads back as the number stored.
 */
#include "shared/FunzioniTesto.h"
#include "shared/db/ErroreDb.h"
#include "support/MessaggiScriptati.h"
#include "support/NomiCasi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

// ---- Reading a typed date ----

struct CasoLettura {
    // UTF-8 input for DataDaTesto, and the member the suites hand to NomeDalTesto to name each
    // case.
    const char *testo;
    QDate attesa; // null: not a date
};

// gtest finds this overload by argument-dependent lookup when it prints a failing parameter, so
// the report shows the quoted input rather than the struct's raw bytes.
void PrintTo(const CasoLettura &c, std::ostream *os)
{
    *os << '"' << c.testo << '"';
}

// Has no state of its own: every check comes from the parameter.
class LetturaData : public testing::TestWithParam<CasoLettura> {};

TEST_P(LetturaData, LeggeGiornoMeseAnno)
{
    const auto &c = GetParam();
    // A rejected text must give a null QDate, which is what the NonDate cases compare against
    // through their default-constructed attesa.
    EXPECT_EQ(DataDaTesto(QString::fromUtf8(c.testo)), c.attesa);
}

// Accepted forms put the day first, allow one or two digits for day and month, use a slash, dash
// or point as separator, trim surrounding blanks and take a year of two or four digits; the 29
// February of 2000 is accepted written either way.
INSTANTIATE_TEST_SUITE_P(
    Forme, LetturaData,
    testing::Values(
        CasoLettura{"05/03/2024", QDate(2024, 3, 5)}, CasoLettura{"5/3/2024", QDate(2024, 3, 5)},
        CasoLettura{"1-3-2024", QDate(2024, 3, 1)}, CasoLettura{"1.3.24", QDate(2024, 3, 1)},
        CasoLettura{" 1/3/24 ", QDate(2024, 3, 1)},
        // Two-digit years: 29 is still this century, 30 the last one.
        CasoLettura{"31/12/29", QDate(2029, 12, 31)}, CasoLettura{"01/01/30", QDate(1930, 1, 1)},
        CasoLettura{"01/01/00", QDate(2000, 1, 1)}, CasoLettura{"29/02/2024", QDate(2024, 2, 29)},
        CasoLettura{"29/02/00", QDate(2000, 2, 29)}),
    NomeDalTesto<&CasoLettura::testo>{});

// Refused: calendar days that do not exist (1900 is not a leap year), day zero, month 13, a
// missing year, years of three or five digits, a three-digit day, mixed separators, blanks or no
// separators, trailing text, a four-digit year of 0099 and month names.
INSTANTIATE_TEST_SUITE_P(NonDate, LetturaData,
                         testing::Values(CasoLettura{"", {}}, CasoLettura{"31/02/2024", {}},
                                         CasoLettura{"29/02/2023", {}},
                                         CasoLettura{"29/02/1900", {}},
                                         CasoLettura{"00/01/2024", {}},
                                         CasoLettura{"01/13/2024", {}}, CasoLettura{"1/3", {}},
                                         CasoLettura{"1/3/024", {}}, CasoLettura{"1/3/20245", {}},
                                         CasoLettura{"001/3/2024", {}}, CasoLettura{"1/3-2024", {}},
                                         CasoLettura{"1 3 2024", {}}, CasoLettura{"15032024", {}},
                                         CasoLettura{"1/3/2024x", {}}, CasoLettura{"1/3/0099", {}},
                                         // Digits of other scripts are not the user's digits.
                                         CasoLettura{"\xef\xbc\x91/3/2024", {}},
                                         CasoLettura{"marzo 2024", {}}),
                         NomeDalTesto<&CasoLettura::testo>{});

TEST(ScritturaData, GiornoEMeseADueCifreAnnoAQuattro)
{
    EXPECT_EQ(TestoDaData(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // Years below 1000 are padded with zeros to four digits.
    EXPECT_EQ(TestoDaData(QDate(987, 12, 31)), QStringLiteral("31/12/0987"));
    // A null date writes as an empty string, not as a placeholder.
    EXPECT_EQ(TestoDaData(QDate()), QString());
}

// ---- A date box left by the user ----

struct CasoControllo {
    // Text in the box before the check.
    const char *digitato;
    // What both the returned text and the box must hold afterwards.
    const char *risultato;
    // True when exactly one "La data non è corretta" message is expected.
    bool messaggio;
};

void PrintTo(const CasoControllo &c, std::ostream *os)
{
    *os << '"' << c.digitato << '"';
}

class ControlloData : public testing::TestWithParam<CasoControllo> {};

TEST_P(ControlloData, RiscriveLaCasellaEAvvisaSeNonEUnaData)
{
    const auto &c = GetParam();
    // The test reads back from this object the texts shown, in mostrati, and the title, icon and
    // buttons of the last message, in ultimo.
    MessaggiScriptati messaggi;
    QString casella = QString::fromUtf8(c.digitato);

    // The box is passed as a variable because the next checks require it to end up holding the
    // same text that is returned, for example "1/3/24" becoming "01/03/2024".
    const QString restituito = ControllaData(casella);

    EXPECT_EQ(restituito, QString::fromUtf8(c.risultato));
    EXPECT_EQ(casella, restituito);
    // With no message expected, nothing at all may have been shown.
    if (!c.messaggio) {
        EXPECT_TRUE(messaggi.mostrati.isEmpty());
        return;
    }
    // ASSERT rather than EXPECT, so that ultimo is inspected only once exactly one message is
    // known to have been shown.
    ASSERT_EQ(messaggi.mostrati, QStringList{QStringLiteral("La data non è corretta")});
    EXPECT_EQ(messaggi.ultimo.titolo, QStringLiteral("DATA"));
    EXPECT_EQ(messaggi.ultimo.icona, Messaggi::Icona::Critico);
    EXPECT_EQ(messaggi.ultimo.pulsanti, Messaggi::Pulsanti::OK);
}

// Good dates come back as dd/mm/yyyy. Six or eight bare digits are split as ddmmyy or ddmmyyyy, so
// "150324" becomes 15/03/2024. An empty box stays empty and raises no message.
INSTANTIATE_TEST_SUITE_P(Date, ControlloData,
                         testing::Values(CasoControllo{"", "", false},
                                         CasoControllo{"1/3/24", "01/03/2024", false},
                                         CasoControllo{"05/03/2024", "05/03/2024", false},
                                         CasoControllo{"5-3-2024", "05/03/2024", false},
                                         CasoControllo{"150324", "15/03/2024", false},
                                         CasoControllo{"15032024", "15/03/2024", false},
                                         // The leading zero is lost on the way, the date is not.
                                         CasoControllo{"010324", "01/03/2024", false},
                                         CasoControllo{"01032024", "01/03/2024", false},
                                         CasoControllo{"290200", "29/02/2000", false}),
                         NomeDalTesto<&CasoControllo::digitato>{});

// A failed check still leaves in the box the split form of six or eight digits ("999999" as
// "99/99/99", "12345678" as "12/34/5678"); other text, such as seven digits or letters, stays
// exactly as typed.
INSTANTIATE_TEST_SUITE_P(NonDate, ControlloData,
                         testing::Values(CasoControllo{"999999", "99/99/99", true},
                                         CasoControllo{"abcdef", "abcdef", true},
                                         CasoControllo{"310224", "31/02/24", true},
                                         CasoControllo{"31/02/2024", "31/02/2024", true},
                                         CasoControllo{"12345678", "12/34/5678", true},
                                         CasoControllo{"1234567", "1234567", true},
                                         CasoControllo{"-12345", "-12345", true},
                                         CasoControllo{"000000", "//", true}),
                         NomeDalTesto<&CasoControllo::digitato>{});

// ---- Month names ----

TEST(ConvertiMeseInNumero, NomiItalianiInOgniCarattere)
{
    // Full Italian names match in any letter case. Surrounding blanks, abbreviations, the empty
    // string and English names all give 0.
    const std::pair<const char *, int> casi[] = {{"gennaio", 1}, {"Febbraio", 2},  {"MARZO", 3},
                                                 {"Marzo", 3},   {"dicembre", 12}, {" marzo", 0},
                                                 {"marzo ", 0},  {"mar", 0},       {"", 0},
                                                 {"March", 0},   {"settembre", 9}};
    for (const auto &[nome, numero] : casi)
        EXPECT_EQ(ConvertiMeseInNumero(QString::fromUtf8(nome)), numero) << nome;
}

// ---- Amounts read from text ----

struct CasoImporto {
    const char *testo;
    double atteso;
};

void PrintTo(const CasoImporto &c, std::ostream *os)
{
    *os << '"' << c.testo << '"';
}

class LetturaImporto : public testing::TestWithParam<CasoImporto> {};

TEST_P(LetturaImporto, LeggeCifreVirgolaESegno)
{
    const auto &c = GetParam();
    // The forgiving reader returns a plain double and never rejects its input.
    const double letto = ConvertiInImporto(QString::fromUtf8(c.testo));
    EXPECT_DOUBLE_EQ(letto, c.atteso);
    // A negative zero compares equal to 0.0, so EXPECT_DOUBLE_EQ cannot catch it; checking signbit
    // does.
    EXPECT_FALSE(std::signbit(letto) && letto == 0.0) << "negative zero";
}

// These cases pin how the forgiving reader works. Points are dropped as thousands marks, the first
// comma is the decimal one and later commas are dropped ("1,2,3" gives 1.23), and a minus may come
// before or after the number. Pairs of minus signs cancel ("--5" gives 5, "---5" gives -5), other
// characters are skipped, so "1e3" reads as 13.
INSTANTIATE_TEST_SUITE_P(Importi, LetturaImporto,
                         testing::Values(CasoImporto{"1.234,56", 1234.56},
                                         CasoImporto{"€ 1.000,00", 1000},
                                         CasoImporto{"-12,5", -12.5}, CasoImporto{"12,5-", -12.5},
                                         CasoImporto{"--5", 5}, CasoImporto{"---5", -5},
                                         CasoImporto{"1,2,3", 1.23}, CasoImporto{",5", 0.5},
                                         CasoImporto{"5,", 5}, CasoImporto{"0,07", 0.07},
                                         CasoImporto{"1.234.567.890.123,45", 1234567890123.45},
                                         CasoImporto{" 7 ", 7}, CasoImporto{"1e3", 13},
                                         // Version texts compare as numbers.
                                         CasoImporto{"2.2.0", 220}, CasoImporto{"2.10.0", 2100}),
                         NomeDalTesto<&CasoImporto::testo>{});

// Text with no digits, or only zeros under a sign, reads as 0, and never as negative zero.
INSTANTIATE_TEST_SUITE_P(Zero, LetturaImporto,
                         testing::Values(CasoImporto{"", 0}, CasoImporto{",", 0},
                                         CasoImporto{"-", 0}, CasoImporto{"-,", 0},
                                         CasoImporto{"abc", 0}, CasoImporto{"-0", 0},
                                         CasoImporto{"-0,00", 0},
                                         CasoImporto{"\xd9\xa3", 0}), // an Arabic-Indic three
                         NomeDalTesto<&CasoImporto::testo>{});

// ---- Amounts typed in the entry row ----

struct CasoDigitato {
    // Name gtest gives the case, returned by nomeDigitato.
    const char *nome;
    const char *testo;
    // Defaults to 0 so that rejected cases need give only a name and a text.
    double atteso = 0; // the amount stored, in cents as shown
};

void PrintTo(const CasoDigitato &c, std::ostream *os)
{
    *os << '"' << c.testo << '"';
}

class ImportoDigitato : public testing::TestWithParam<CasoDigitato> {};
// A separate fixture type lets the rejected cases have their own TEST_P and instantiation while
// sharing the case struct.
class ImportoDigitatoRifiutato : public ImportoDigitato {};

// gtest passes a TestParamInfo whose param is the case. Test names may hold only letters, digits
// and underscores, which is why the nome fields are written with underscores.
const auto nomeDigitato = [](const auto &caso) { return std::string(caso.param.nome); };

TEST_P(ImportoDigitato, SiLeggeComeDigitatoESiAccetta)
{
    // The strict reader returns nullopt for anything it will not accept.
    const std::optional<double> letto = LeggiImportoDigitato(QString::fromUtf8(GetParam().testo));
    ASSERT_TRUE(letto.has_value());
    // Exact equality, not DOUBLE_EQ: rounding to the cent must land on the very double of the
    // literal, for example "1,005" giving 1.01.
    EXPECT_EQ(*letto, GetParam().atteso);
    EXPECT_FALSE(std::signbit(*letto) && *letto == 0.0) << "negative zero";
    // Stored as shown: the text the grid shows reads back as the same number.
    EXPECT_EQ(LeggiImportoDigitato(FormattaImporto(*letto)), letto);
}

// What the forgiving reader would make of these is never certainly what was meant.
TEST_P(ImportoDigitatoRifiutato, NonSiAccetta)
{
    // Every text in this suite must be refused outright, not read as some approximate number.
    EXPECT_EQ(LeggiImportoDigitato(QString::fromUtf8(GetParam().testo)), std::nullopt);
}

// The strict reader accepts one sign before or after the number, and one € before or after it.
// Blank or empty text means 0, and there may be a single decimal comma. Points count as thousands
// marks only in groups of three. A lone point after up to three digits followed by three digits is
// a thousands point ("1.250" is 1250); otherwise it is decimal ("1234.567" gives 1234.57). Results
// are rounded half away from zero, so "-1,005" gives -1.01, and there are at most twelve integer
// digits.
INSTANTIATE_TEST_SUITE_P(
    Importi, ImportoDigitato,
    testing::Values(
        CasoDigitato{"empty", "", 0}, CasoDigitato{"blanks", "  ", 0},
        CasoDigitato{"minus_zero", "-0", 0}, CasoDigitato{"zero_decimals", "0,00", 0},
        CasoDigitato{"one_comma", "12,5", 12.5}, CasoDigitato{"comma_first", ",5", 0.5},
        CasoDigitato{"comma_last", "5,", 5}, CasoDigitato{"whole", "1250", 1250},
        CasoDigitato{"leading_zeros", "007", 7},
        CasoDigitato{"grouped_decimals", "1.234,56", 1234.56},
        CasoDigitato{"thousands", "1.234.567,89", 1234567.89},
        CasoDigitato{"italian_thousand", "1.250", 1250},
        CasoDigitato{"italian_thousand_typed", "1.250,00", 1250},
        CasoDigitato{"sign_before", "-12,5", -12.5}, CasoDigitato{"sign_after", "12,5-", -12.5},
        CasoDigitato{"euro", "€ 10", 10}, CasoDigitato{"euro_thousands", "€ 1.000,00", 1000},
        CasoDigitato{"euro_after", "10 €", 10}, CasoDigitato{"sign_and_euro", "- € 5", -5},
        CasoDigitato{"euro_and_sign", "€-1.000,5", -1000.5},
        // A point that cannot be a thousands point is the keypad's decimal point.
        CasoDigitato{"keypad_point", "12.5", 12.5}, CasoDigitato{"keypad_two", "1.25", 1.25},
        CasoDigitato{"keypad_first", ".5", 0.5}, CasoDigitato{"keypad_leading_zero", "0.250", 0.25},
        CasoDigitato{"keypad_after_four_digits", "1234.567", 1234.57},
        CasoDigitato{"keypad_four_decimals", "1.2345", 1.23},
        // Rounded to the cent on the typed digits: what the box shows is what is stored.
        CasoDigitato{"many_decimals", "1,23456", 1.23}, CasoDigitato{"half_cent_up", "1,005", 1.01},
        CasoDigitato{"half_cent_negative", "-1,005", -1.01},
        CasoDigitato{"below_half_cent", "0,004", 0}, CasoDigitato{"rounds_up", "2,499", 2.5},
        CasoDigitato{"largest", "999.999.999.999,99", 999999999999.99},
        CasoDigitato{"largest_negative", "-999999999999,99", -999999999999.99}),
    nomeDigitato);

// Refused: several commas, a point after the comma, groups not of three, thousands groups after a
// leading zero, letters and words, misplaced, repeated or plus signs, two euros, inner blanks,
// lone symbols, digits of other scripts, exponents, infinities and NaN. Also refused are thirteen
// integer digits, including those reached only by rounding ("999999999999,995"), and digit runs
// beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Importi, ImportoDigitatoRifiutato,
    testing::Values(
        // Typed "1.250,00" with every point made a comma; each comma is a decimal one.
        CasoDigitato{"two_commas", "1,250,00"}, CasoDigitato{"three_commas", "1,2,3"},
        CasoDigitato{"comma_then_point", "1,234.56"}, CasoDigitato{"point_after_comma", "12,5."},
        CasoDigitato{"points_not_thousands", "1.2.3"}, CasoDigitato{"short_group", "1.234.56"},
        CasoDigitato{"point_not_thousands_before_comma", "1.23,5"},
        CasoDigitato{"thousands_after_zero", "0.250,5"}, CasoDigitato{"letters_inside", "12abc5"},
        CasoDigitato{"letters_only", "abc"}, CasoDigitato{"word_after", "10 euro"},
        CasoDigitato{"sign_between_digits", "5-5"}, CasoDigitato{"two_signs", "--5"},
        CasoDigitato{"signs_both_ends", "-5-"}, CasoDigitato{"plus", "+5"},
        CasoDigitato{"two_euros", "€ 5 €"}, CasoDigitato{"euro_inside", "1€5"},
        CasoDigitato{"blank_inside", "1 000"}, CasoDigitato{"sign_alone", "-"},
        CasoDigitato{"euro_alone", "€"}, CasoDigitato{"comma_alone", ","},
        CasoDigitato{"point_alone", "."}, CasoDigitato{"arabic_indic_digits", "\xd9\xa1\xd9\xa2"},
        CasoDigitato{"fullwidth_digits", "\xef\xbc\x91\xef\xbc\x92"},
        // The forgiving reader makes 1309 and -1400 of these.
        CasoDigitato{"exponent_309", "1e309"}, CasoDigitato{"exponent_minus_400", "1e-400"},
        CasoDigitato{"exponent_small", "1e3"}, CasoDigitato{"exponent_signed", "2,5E+4"},
        CasoDigitato{"exponent_blanks", "1 e 3"}, CasoDigitato{"inf", "inf"},
        CasoDigitato{"minus_infinity", "-Infinity"}, CasoDigitato{"nan", "NaN"},
        CasoDigitato{"infinity_sign", "∞"}, CasoDigitato{"thirteen_digits", "1.000.000.000.000"},
        CasoDigitato{"thirteen_digits_negative", "-1000000000000"},
        CasoDigitato{"rounds_past_largest", "999999999999,995"},
        CasoDigitato{"beyond_double", "9999999999999999999999999999999999999999999999999999999999"
                                      "99999999999999999999999999999999999999999999999999999999"
                                      "99999999999999999999999999999999999999999999999999999999"
                                      "99999999999999999999999999999999999999999999999999999999"
                                      "99999999999999999999999999999999999999999999999999999999"
                                      "9999999999999999999999999999999999999999999999999999"}),
    nomeDigitato);

// A "." typed in an amount box shows as "," only where no thousands point can be meant.
TEST(PuntoDigitato, DiventaVirgolaSoloDoveNonPuoEssereUnPuntoDelleMigliaia)
{
    // Text before and after the cursor, and whether a point typed between them should be shown as
    // a comma.
    struct Caso {
        const char *prima, *dopo;
        bool virgola;
    };
    // A point becomes a comma when the text before it is empty, a sign, a €, a zero, or four or
    // more digits, and nothing but blanks or € follows. After one to three digits, the point could
    // start a thousands group. It is also left as a point once a point or comma is present, or
    // when digits follow it.
    const Caso casi[] = {
        {"", "", true},      {"-", "", true},      {"€ ", "", true},     {"0", "", true},
        {"1234", "", true},  {"-12345", "", true}, {"1", "", false},     {"12", "", false},
        {"123", "", false},  {"-12", "", false},   {"1.250", "", false}, {"12,5", "", false},
        {"1", "250", false}, {"12", ",5", false},  {"1234", "5", false}, {"1234", " €", true},
    };
    for (const auto &c : casi) {
        const QString prima = QString::fromUtf8(c.prima);
        const QString dopo = QString::fromUtf8(c.dopo);
        EXPECT_EQ(PuntoDigitatoSoloDecimale(prima, dopo), c.virgola) << c.prima << "|" << c.dopo;
        if (c.virgola) { // the comma shown reads as the point typed would
            // For example, "1234." reads as the keypad decimal 1234, which is also what "1234,"
            // reads as, so showing the comma never changes the amount.
            EXPECT_EQ(LeggiImportoDigitato(prima + QLatin1Char(',') + dopo),
                      LeggiImportoDigitato(prima + QLatin1Char('.') + dopo))
                << c.prima << "|" << c.dopo;
        }
    }
}

// 400 nines lie beyond the largest double, so the forgiving reader must throw ErroreDb with
// Overflow instead of returning a number.
TEST(ConvertiInImporto, UnNumeroOltreIlDoubleEUnOverflow)
{
    const QString enorme = QString(400, QLatin1Char('9'));
    try {
        ConvertiInImporto(enorme);
        // Reached only if the call returned instead of throwing.
        FAIL() << "no error";
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), NumeroErrore::Overflow);
    }
}

// A value below the smallest positive double reads as plain 0 and throws nothing.
TEST(ConvertiInImporto, UnNumeroTroppoPiccoloEZero)
{
    EXPECT_EQ(ConvertiInImporto(QStringLiteral("0,") + QString(400, QLatin1Char('0')) +
                                QStringLiteral("1")),
              0.0);
}

// ---- Amounts written as text ----

TEST(FormattaImporto, PuntiTraIMigliaiaVirgolaEDueDecimali)
{
    // A point is placed every three integer digits, followed by a comma and exactly two decimals.
    // Rounding can carry into a new group (999.999 gives "1.000,00"), and a value that rounds to
    // zero loses its minus sign.
    const std::pair<double, const char *> casi[] = {
        {1234.5, "1.234,50"},
        {0, "0,00"},
        {-7, "-7,00"},
        {0.07, "0,07"},
        {999.999, "1.000,00"},
        {123456.78, "123.456,78"},
        {-1234567.891, "-1.234.567,89"},
        {1234567890123.0, "1.234.567.890.123,00"},
        {1e15, "1.000.000.000.000.000,00"},
        {-0.0, "0,00"},
        // Rounded to nothing, an amount has no sign left to show.
        {-0.004, "0,00"},
        {-0.001, "0,00"}};
    for (const auto &[importo, testo] : casi)
        EXPECT_EQ(FormattaImporto(importo), QString::fromUtf8(testo)) << importo;
}

TEST(FormattaImporto, UnValoreCheNonEUnNumeroNonSiMostra)
{
    // NaN and both infinities format as an empty string.
    EXPECT_EQ(FormattaImporto(std::nan("")), QString());
    EXPECT_EQ(FormattaImporto(HUGE_VAL), QString());
    EXPECT_EQ(FormattaImporto(-HUGE_VAL), QString());
}

TEST(FormattaImporto, SiRileggeUgualeAlloStessoImporto)
{
    // After one read back, formatting is stable, and the value read is within half a cent of the
    // original.
    for (const double importo : {0.01, 12.3, -45.67, 1000.0, 98765.43, -1e12, 123456789.12}) {
        const QString testo = FormattaImporto(importo);
        EXPECT_EQ(FormattaImporto(ConvertiInImporto(testo)), testo);
        EXPECT_NEAR(ConvertiInImporto(testo), importo, 0.005);
    }
}

// ---- SQL text and replacements ----

TEST(RaddoppiaApici, OgniApiceDiventaDue)
{
    // Only the ASCII apostrophe is doubled, as SQL string literals need.
    const std::pair<const char *, const char *> casi[] = {
        {"l'amico", "l''amico"},
        {"''", "''''"},
        {"", ""},
        {"nessuno", "nessuno"},
        {"'a'", "''a''"},
        {"\xe2\x80\x99", "\xe2\x80\x99"}}; // the typographic quote stays
    for (const auto &[testo, atteso] : casi)
        EXPECT_EQ(RaddoppiaApici(QString::fromUtf8(testo)), QString::fromUtf8(atteso)) << testo;
}

TEST(SostituisciTesto, SoloLaPrimaVoltaSenzaBadareAlleMaiuscole)
{
    struct Caso {
        const char *testo, *cercato, *sostituto, *atteso;
    };
    // Only the first match is replaced, and matching ignores letter case ("NE" finds "ne"). An
    // empty search string inserts the replacement at the start of non-empty text but leaves empty
    // text empty. An empty replacement deletes the match, and a search longer than the text
    // changes nothing.
    const Caso casi[] = {{"C:\\Program Files\\X", "program files", "programmi", "C:\\programmi\\X"},
                         {"aXbxc", "x", "-", "a-bxc"},
                         {"abc", "z", "-", "abc"},
                         {"ab", "abc", "-", "ab"},
                         {"abc", "", "-", "-abc"},
                         {"", "", "-", ""},
                         {"abc", "ABC", "", ""},
                         {"àÈ", "È", "e", "àe"},
                         {"fine", "NE", "!", "fi!"}};
    for (const auto &c : casi)
        EXPECT_EQ(SostituisciTesto(QString::fromUtf8(c.testo), QString::fromUtf8(c.cercato),
                                   QString::fromUtf8(c.sostituto)),
                  QString::fromUtf8(c.atteso))
            << c.testo << " / " << c.cercato;
}

} // namespace
