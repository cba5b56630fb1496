#pragma once

#include <QString>

// Archives of a known size for the benchmarks: the whole schema, a handful of settings and
// `movimenti` movements spread over sixteen years, always the same for the same count.

// Writes a new archive at `percorso` (which must not exist).
void generaArchivio(const QString &percorso, int movimenti);

// The generated archive of that size, made once and kept in the build folder for later runs.
QString archivioGenerato(int movimenti);

// A setting every generated archive holds, and its value.
QString variabileDiProva();
QString valoreVariabileDiProva();
