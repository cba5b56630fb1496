#pragma once

#include "db/ErroreDb.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The dated backup copy of the chosen archive and the test for an archive without movements.

// "ddMMyy-" and the archive's file name: 15 March 2024 and Archivio.mdb give
// "150324-Archivio.mdb".
QString NomeFileBackup(const QDate &giorno, const QString &nomeFileArchivio);

// The day's backup of the archive at PercorsoArchivio (named after NomeFileArchivio) in
// CartellaBackup: a consistent copy, taken even while other copies of the program write,
// compacted into a temporary name in the backup folder and renamed over the day's earlier
// backup only once complete. A failure leaves the earlier backup as it was. Shows nothing;
// answers why no backup was made (nothing when it was made, or when no folder is set).
std::optional<ErroreDb> EseguiBackup();

// The two halves of that backup, for the backup on request, which asks and reads its folder in
// between.
//
// The working copy: a consistent snapshot of a live archive in this process's own work folder
// (CartellaLavoroPrivata), taken under the archive's shared lock through the engine's copy, never
// a file copy that another copy of the program may be writing under. Removed with the object.
// Throws ErroreDb when it cannot be made.
class CopiaDiLavoro {
public:
    explicit CopiaDiLavoro(const QString &archivio);
    ~CopiaDiLavoro();
    CopiaDiLavoro(const CopiaDiLavoro &) = delete;
    CopiaDiLavoro &operator=(const CopiaDiLavoro &) = delete;

    const QString &percorso() const { return m_percorso; }

private:
    QString m_percorso;
};

// Compacts the working copy into `nome` in `cartella` (a Windows or native folder text, with or
// without its trailing separator; only its last level is created): into a temporary name first,
// renamed over an earlier file of that name only once complete. Answers the backup's path;
// throws ErroreDb with the reason when no new backup stands there.
QString CompattaInBackup(const CopiaDiLavoro &copia, const QString &cartella, const QString &nome);

// At start: EseguiBackup when the configuration asks for it (`SalvataggioAutomatico` = 1) and
// the archive is not on a network share. A backup that was not made is told, with its cause.
void EseguiBackupAutomatico();

// True when the archive at that path holds no movement, or no file stands there. A file that
// exists but cannot be read is not empty: nothing may overwrite it on that ground.
bool VerificaArchivioVuoto(const QString &percorso);

// A path beginning with "\\", or an archive on a network file system (NFS, SMB/CIFS).
bool ArchivioInRete(const QString &percorso);

namespace Backup {

// The compaction that writes the backup (source, destination). Tests install a failing one;
// an empty function puts back the engine's.
using Compattazione = std::function<void(const QString &sorgente, const QString &destinazione)>;
void impostaCompattazione(Compattazione compattazione);

} // namespace Backup
