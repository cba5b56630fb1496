#pragma once

#include <QString>

// Large archives for the benchmarks: `movimenti` movements over sixteen years (2009 to 2024),
// mostly in date order with a few back-dated, made from a fixed seed so every run reads the same
// data. Each is generated once, with the engine's own indexes, and kept in the build folder;
// later runs reuse it.
QString ArchivioGrande(int movimenti);

// The number of distinct years the archives span, and one in their middle.
inline constexpr int PrimoAnnoArchivioGrande = 2009;
inline constexpr int AnniArchivioGrande = 16;
