#pragma once

#include <QString>

// The generated archives with the indexes the journal adds to every archive it opens:
// `movimenti` movements over sixteen years, mostly in date order with a few back-dated.

QString ArchivioGrande(int movimenti);

// The number of distinct years the archives span, and one in their middle.
inline constexpr int PrimoAnnoArchivioGrande = 2009;
inline constexpr int AnniArchivioGrande = 16;
