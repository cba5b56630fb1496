#pragma once

#include "shared/Configurazione.h" // CartellaBackupPredefinita
#include "shared/db/ErroreDb.h"

#include <QString>

#include <optional>

// The two backup settings of an archive kept in the first row of its `Configurazioni`:
// `PercorsoBackup` (the backup folder) and `SalvataggioAutomatico` (1: back up at start).

struct ImpostazioniBackup {
    bool conRiga = false;             // the table has a row
    std::optional<QString> cartella;  // Null: nothing
    std::optional<qint64> automatico; // Null: nothing
};

struct LetturaImpostazioniBackup {
    ImpostazioniBackup valori;
    std::optional<ErroreDb> errore; // the failure that ended the reading
};

// Each statement under the shared retry policy; the first one skipped ends the reading.
LetturaImpostazioniBackup LeggiImpostazioniBackup(const QString &percorso);

// Writes both values into the first row, adding a row of these two columns alone when the
// table has none. Answers the last failure skipped, if any.
std::optional<ErroreDb> MemorizzaImpostazioniBackup(const QString &percorso,
                                                    const QString &cartella, qint64 automatico);
