#pragma once

#include "shared/Importi.h"
#include "shared/TestiData.h"

#include <QString>

// The text helpers every window shares. The date and amount readers live in TestiData.h and
// Importi.h; including this header gives all of them.

// Rewrites a date box's text as NormalizzaData does and puts the result back into the argument.
// A text that is still no date, unless empty, is reported with "La data non è corretta"; the caller
// decides where the focus goes next.
QString ControllaData(QString &testo);

// Replaces the first occurrence of cercato in testo, letter case ignored. An empty cercato puts
// the replacement in front of a non-empty text.
QString SostituisciTesto(const QString &testo, const QString &cercato, const QString &sostituto);

// Every single quote doubled, so the text can sit between single quotes in SQL text.
QString RaddoppiaApici(const QString &testo);
