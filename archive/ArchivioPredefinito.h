#pragma once

#include "shared/db/ErroreDb.h"

#include <QString>

#include <optional>

// The archive the journal opens while the program has no launcher to choose one:
// "Archivio.mdb" in "Archivi Contabrio" under the user's Documents folder.

QString PercorsoArchivioPredefinito(const QString &cartellaDocumenti);

// Makes sure an archive with every table stands at `percorso`, creating its folder and the
// archive when they are missing; an archive already there is only completed, never replaced.
// Answers the failure that kept it from being ready, if any.
std::optional<ErroreDb> PreparaArchivio(const QString &percorso);

// Prepares the default archive and makes it the program's archive (PercorsoArchivio and its
// name and folder). Answers the failure that kept it from being ready, if any.
std::optional<ErroreDb> ScegliArchivioPredefinito();
