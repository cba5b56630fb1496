#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Amounts as the user reads and types them, in the Italian form "1.234,56", whatever the process
// locale says.

// Rounded to two decimals, "." between every group of three integer digits, "," before the
// decimals, "-" in front of a negative amount; an amount that rounds to zero never shows a sign.
// A value that is not a number (NaN, infinity) gives the empty text: there is nothing to show.
QString FormattaImporto(double importo);

// Reads the text form of an amount forgivingly: every "-" flips the sign wherever it stands, only
// the digits and the first "," count, everything else (thousands dots, currency, blanks, further
// commas) is passed over. So "12,5-" is -12.5 and the version text "2.2.0" reads as 220, which
// lets version texts compare as numbers. A text with no digit reads as 0.
// A number too large for a double raises ErroreDb with NumeroErrore::Overflow.
double ConvertiInImporto(const QString &testo);

// The largest magnitude a typed amount may have: twelve integer digits, what the grid's and the
// totals' formats spell out, and far inside the range where a double keeps every cent.
inline constexpr double ImportoMassimoDigitato = 999999999999.99;

// Reads an amount as the user typed it in an amount box, and only as the user meant it: the value
// rounded to the cent (the box shows cents, and what is stored is what is shown), or nothing when
// the text may mean another number than the one the forgiving reader would make of it.
// Taken: the empty or blank text (0); digits with one decimal ","; "." between groups of three
// integer digits ("1.234,56", "1.250"); one "-" before or after the number ("-12,5", "12,5-");
// one "€" before or after it; blanks around them. A lone "." that cannot be a thousands point
// (not followed by exactly three digits closing the number, or after a leading 0 or more than
// three digits) is the decimal point of a keypad: "12.5", "1234.567", "0.250".
// Refused: more than one decimal ",", a "," before a ".", points that are neither, any letter
// (so no exponent or word for infinity), a sign between digits or more than one sign, a blank
// inside the number, digits other than 0-9, any other character, a text of signs alone, and a
// magnitude beyond ImportoMassimoDigitato once rounded.
std::optional<double> LeggiImportoDigitato(const QString &testo);

// Whether a "." typed into an amount box between `prima` and `dopo` can only be the decimal
// separator, so the box may show it as "," at once. Where it may still turn out to be a
// thousands point ("1.250" typed so far), it stays as typed and LeggiImportoDigitato decides.
bool PuntoDigitatoSoloDecimale(QStringView prima, QStringView dopo);
