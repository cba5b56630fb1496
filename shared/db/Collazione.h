#pragma once

#include <QString>

struct sqlite3;

namespace db {

// The collation every text column of an archive is declared with.
inline constexpr char NomeCollazione[] = "UNICODE_NOCASE";

// Registers on a connection what the archive's SQL relies on: the case-insensitive collation
// (accented letters too), a "like" with the same rule, and the few functions queries call.
void registraFunzioni(sqlite3 *connessione);

// Compares two texts as the archive does: letter case ignored, with Unicode rules.
int confrontaTesti(const QString &a, const QString &b);

// Matches a text against a "like" pattern ('%' any run, '_' one character) ignoring case.
bool corrispondeLike(const QString &testo, const QString &modello);

} // namespace db
