#pragma once

#include "GeneratoreArchivio.h"

#include <QString>

// The generated archives with the indexes the journal adds to every archive it opens:
// `movimenti` movements over sixteen years, mostly in date order with a few back-dated.

QString ArchivioGrande(int movimenti);
