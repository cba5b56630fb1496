#pragma once

#include <QString>

// The sheet "Foglio1" of a workbook as a spreadsheet program reads it: LibreOffice, headless and
// under the Italian locale, saves it as a flat OpenDocument sheet, which tells each cell's type
// as the program took it. One line per row up to the last filled one, its filled cells joined
// by "|": a text as "B2=text", a number as "G2=1234.5 (1.234,50)" with the text the program
// shows, a date as "A2=2024-03-01 (01/03/2024)". The error text when the conversion fails.
// One conversion takes a few seconds.
QString FoglioLettoDaLibreOffice(const QString &percorso);
