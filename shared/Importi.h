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
