#pragma once

#include "shared/db/ErroreDb.h"

#include <QString>

#include <optional>

// The first look the journal takes at the archive it was given, before anything reads or writes
// it: a file that is none of our archives (an empty, text or foreign file, another program's
// database, a folder, a loop of links) or one of ours that is damaged is sent back to the launcher
// with the engine's reason, never worked on as an empty journal and never silently given up.

// Why the archive at `percorso` cannot be worked on; nothing when it can, and nothing when the file
// or a table is missing (the load creates the archive then). The look at a file of ours is
// bounded (Database::verificaLimitata), so it costs the same on a million movements as on ten:
// it finds a file cut short and a damaged page on the way to either end of any table or index,
// the newest movements among them; a damaged page deeper in fails the statement that reads it
// (3343), and the refresh tells when the grid's keys cannot be read. The look takes no lock and
// writes nothing: the file stays byte for byte as it was, and no lock file is left beside it. A
// busy archive is waited for as the load waits for it.
std::optional<ErroreDb> MotivoArchivioInutilizzabile(const QString &percorso);

// What the user is told: the archive's path and the engine's reason with its number.
QString TestoArchivioInutilizzabile(const QString &percorso, const ErroreDb &motivo);
