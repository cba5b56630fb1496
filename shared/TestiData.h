#pragma once

#include <QDate>
#include <QString>

// Dates as the program reads and writes them: day first, whatever the process locale says.

// Reads a date typed day, month, year: one or two digits for the day and the month, two or four
// for the year, separated by "/", "-" or "." (the same one twice); blanks around are ignored.
// Anything else, or a day the calendar does not have (31/02), gives a null QDate.
QDate DataDaTesto(const QString &testo);

// dd/mm/yyyy; the empty text for a null or invalid date.
QString TestoDaData(const QDate &data);

// The full year of a year written with one or two digits: 00-29 are 2000-2029, 30-99 are
// 1930-1999, the window Italian desktops have always used. Other years are returned as they are.
int AnnoCompleto(int anno);

// The month of an Italian month name in any letter case ("Marzo" is 3); 0 for any other text,
// blanks included.
int ConvertiMeseInNumero(const QString &mese);

struct DataNormalizzata {
    QString testo;
    bool corretta = false; // the empty text counts as correct: a date box may stay empty
};

// What a date box holds once the user leaves it: a readable date becomes dd/mm/yyyy; six or eight
// bare digits are read as ddmmyy or ddmmyyyy first. An unreadable text is returned as far as it
// could be rewritten, with corretta false.
DataNormalizzata NormalizzaData(const QString &testo);
