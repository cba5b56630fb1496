#pragma once

#include <QString>

#include <optional>

// Where a month lies on the calendar's grid of 42 day buttons (6 rows of 7, Monday first,
// numbered from 1). Day 1 goes on the button of its weekday in row 1, except a Monday, which
// begins row 2: every month thus has a blank button before its first day and at least four after
// its last, and a click on a blank tells by its index which way to turn the page.
struct MeseNelCalendario {
    int primoPulsante = 0; // the button of day 1: 2 to 8
    int giorni = 0;        // 28 to 31

    int pulsanteDelGiorno(int giorno) const { return primoPulsante + giorno - 1; }
};

// nullopt for a month outside 1-12 or a year outside 100-9999.
std::optional<MeseNelCalendario> DisponiMese(int anno, int mese);

// The year a year box's text stands for: its leading number, blanks before it ignored, with one
// or two digits completed as a typed date's year is. 0 when the text does not begin with a year
// a date can have.
int AnnoDaTesto(const QString &testo);
