#pragma once

#include <QString>

// The chosen archive is set here and nowhere else: PercorsoArchivio, NomeFileArchivio and
// CartellaFileArchivio change together, so whatever is named after the archive (its backups, the
// saved path) always names the archive in use.

// The archive `nome` in the folder `cartella`, both as the user chose them.
void ScegliArchivio(const QString &cartella, const QString &nome);
// The archive at `percorso`: its name and folder are taken from it.
void ScegliArchivio(const QString &percorso);
