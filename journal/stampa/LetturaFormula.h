#pragma once

#include "journal/QuerySelezione.h"

#include <QString>

#include <array>
#include <optional>

// Reads the selection formula and the sort fields of a print request into SQL on
// TabellaMovimenti. The reader knows only the closed grammar the journal writes:
//
//   formula    := confronto { "and" confronto }
//   confronto  := campo op valore | "year" "(" campo-data ")" "=" intero
//   campo      := "{TabellaMovimenti." nome "}"
//   valore     := numero | "true" | "false" | 'testo' | "datevalue" "(" 'data' ")"
//
// with the fields of a movement only, each compared with a value of its own kind, and quotes
// inside a text doubled. Every value becomes a bound parameter; anything else is refused, so a
// formula can never reach the SQL text. The conditions select what the grid selects for the same
// filter: texts compare as the archive's columns do (letter case and accents ignored), a date
// bound takes the whole day, and an amount never filled in counts as 0.
//
// Beside the SQL, the reader notes what the formula narrows that no parameter carries, so the
// printout can name it.
struct FiltriFormula {
    std::optional<qint64> anno;   // year({TabellaMovimenti.data}) = n
    bool conEntrate = false;      // {TabellaMovimenti.avere} <> 0
    bool conUscite = false;       // {TabellaMovimenti.dare} <> 0
    std::optional<bool> nascosti; // {TabellaMovimenti.nascosto} = true or false
};

struct FormulaLetta {
    CondizioniFiltro condizioni; // " AND ..." clauses
    FiltriFormula filtri;
    QString errore; // why the formula was refused; empty when it was read
};
FormulaLetta LeggiFormula(const QString &formula);

// " ORDER BY Data DESC, Indice DESC" and the like from "+{TabellaMovimenti.data}" sort fields (an
// empty field is skipped); nothing for a field or sign the reader does not know.
std::optional<QString> LeggiOrdinamento(const std::array<QString, 2> &campi);
