#pragma once

// The floors' side of the benchmarks: the same statements the program runs, done straight on
// SQLite's C API.

#include "journal/StatoFiltro.h"
#include "shared/db/Sqlite.h"

#include <QString>

#include <cstddef>

// A raw connection to an archive, with the collation its text columns and indexes compare by:
// any client needs it to read them.
db::ConnessionePtr ApriGrezza(const QString &percorso, int modo = SQLITE_OPEN_READWRITE);

// A prepared statement with the values bound as the engine binds them (texts as UTF-8).
db::IstruzionePtr PreparaGrezza(sqlite3 *c, const QString &sql, const QVariantList &valori = {});

// The journal's refresh done raw: the grid's keys under the filter with their amounts summed in
// the same pass, then the fields of the rows first in view, each as text; the same statements
// the grid runs, on the same archive. Answers the number of movements.
qint64 AggiornamentoGrezzo(sqlite3 *c, const StatoFiltro &stato);

// The journal's lookup lists read raw, each from its managed entries and then its history stepped
// through by the same seek from each value to the next that the program repeats, under one read
// lock as the program takes it. Answers the values read.
std::size_t ListaGrezza(sqlite3 *c, const char *genere, const char *colonna);
std::size_t ListeGrezze(sqlite3 *c);
