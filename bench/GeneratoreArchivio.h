#pragma once

#include <QString>

#include <string>

// Archives of a known size for the benchmarks: the whole schema, a handful of settings and
// `movimenti` movements spread over the sixteen years up to the end of the current one, always
// the same for the same count and year. Thousands of distinct parties, accounts and categories,
// a few of them in most movements.

// The number of distinct years the archives span, and the first of them: the last is the current
// year, so the journal opens on a full year as it does on a user's archive.
inline constexpr int AnniArchivioGrande = 16;
int PrimoAnnoArchivioGrande();

// Writes a new archive at `percorso` (which must not exist).
void generaArchivio(const QString &percorso, int movimenti);

// The generated archive of that size, made once and kept in the build folder for later runs.
// Under a scale (ImpostaScalaArchivi) it holds that many movements divided by the scale.
QString archivioGenerato(int movimenti);

// For a quick run that only shows every benchmark still works: every archive holds `divisore`
// times fewer movements than its benchmark's name says. 1, the default, is the true size.
void ImpostaScalaArchivi(int divisore);
int ScalaArchivi();

// A setting every generated archive holds, and its value.
QString variabileDiProva();
QString valoreVariabileDiProva();

// The value of a lookup column that the most movements carry: a filter on it shows the most
// rows a filter on that column can.
enum class CampoFrequente { Tipo, Soggetto, TipologiaConto };
std::string ValoreFrequente(CampoFrequente campo);
