#pragma once

#include "shared/db/Recordset.h"

#include <QString>

// Moves a file's bytes into a long-binary field and back, in pieces of 2048 bytes, letting the
// program's events run between pieces. Failures are not trapped: they reach the caller.

inline constexpr int DimensioneBlocco = 2048;

// Mode "ADDNEW" starts a new row and saves it, "EDIT" edits the current row and saves it (any
// letter case); any other mode leaves starting and saving the row to the caller.
void SalvaFileInCampo(db::Recordset &rs, const QString &campo, const QString &percorsoFile,
                      const QString &modo);

// Writes the current row's field into "img_temp.bin" in this copy's own work folder
// (CartellaLavoroPrivata) and returns that file's path; "" when the recordset has no current row.
QString LeggiCampoSuFile(db::Recordset &rs, const QString &campo);
