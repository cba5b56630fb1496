#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace db {

// The collation every text column of an archive is declared with.
inline constexpr char NomeCollazione[] = "UNICODE_NOCASE";

// Registers on a connection what the archive's SQL relies on: the case-insensitive collation
// (accented letters too), a "like" with the same rule, and the few functions queries call.
void registraFunzioni(sqlite3 *connessione);

// Bumped whenever the order below changes: archives record the version their indexes were
// built with, and an archive built with another is reindexed when opened.
inline constexpr int VersioneCollazione = 1;

// Compares two texts as the archive does, in Italian dictionary order: accented letters sort
// with their plain ones ("è" with "e"), letter case is ignored, and texts that differ only in
// their accents are still different, ordered after their plain form.
int confrontaTesti(const QString &a, const QString &b);

// The archive's order on UTF-8 texts: the first settles at the first differing byte of a plain
// ASCII start and goes letter by letter only beyond it (what the indexes compare by), the second
// goes letter by letter throughout. Both give the same answer.
int confrontaUtf8Rapido(const unsigned char *a, int na, const unsigned char *b, int nb);
int confrontaUtf8Completo(const QByteArray &a, const QByteArray &b);

// Matches a text against a "like" pattern ('%' any run, '_' one character) ignoring case.
bool corrispondeLike(const QString &testo, const QString &modello);

} // namespace db
