#pragma once

#include <QString>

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

// Whether a typed amount text reads, through ConvertiInImporto, as the very number the user
// meant. The forgiving reader passes over letters, so an exponent form ("1e309", "1e-400") or a
// word for a value that is no number ("inf", "NaN", "∞") would be stored as some other number;
// those, and a magnitude beyond ImportoMassimoDigitato, are refused. Everything else the reader
// takes ("-0", "1.234.567,89", "12,5-", "€ 10", the empty text) is accepted.
bool ImportoDigitatoValido(const QString &testo);
