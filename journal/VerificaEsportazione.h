#pragma once

#include <QString>

// Whether the sheet of an exported workbook came out whole: its part unpacks to its end with a
// sound checksum, it closes as a sheet does, and its last row is the last one its dimension
// names. The library writes the rows into a file of its own and learns nothing of a write that
// failed there (a full disk, a file-size limit), so a sheet cut short still gets the dimension of
// every row it was given. Reads the part a piece at a time and keeps only its two ends.
bool FoglioScrittoPerIntero(const QString &libro);
