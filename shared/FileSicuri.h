#pragma once

#include <QString>

// Moving files that may hold the user's data.

// Moves a file, never over an existing one (58 when one stands there). Across file systems a whole
// copy is put at the destination first and the source removed after; on any failure the source
// stays where it was and nothing stands at the destination.
void SpostaSenzaSostituire(const QString &da, const QString &a);
