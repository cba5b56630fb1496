#pragma once

#include <QString>

// Whether the sheet of an exported workbook came out whole: its part reads to its end as sound
// XML, and its last row is the last one its dimension names. A sheet cut short, or with rows
// lost on the way, is not. Reads the part a piece at a time, whatever its size.
bool FoglioScrittoPerIntero(const QString &libro);
