#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Putting a backup in an archive's place, without a word to the user.
//
// The backup is checked first, read-only and with no lock file made beside it: it must open as
// one of our archives, read whole (every page), hold the movements table and carry a schema
// version no newer than this program's. The archive is then held exclusively to the end; a
// journal of this process that shows it does not keep the restore out, one of another copy
// does. A safety copy of it goes into the first of two folders that can be written (the program
// folder, else the program's data folder), under a name no other file has, which nothing later
// replaces. The
// backup is copied to a temporary file beside the archive, written through to the disk and renamed
// over the archive in one step, so the archive is never missing, empty or half-written; a restored
// archive that does not open or read whole is replaced by the safety copy, or removed when no
// archive stood there before.

inline constexpr int PermessoNegato = 70; // the archive is held by someone else

enum class PassoRipristino { Blocco, CopiaSicurezza, CopiaTemporanea, Sostituzione, Verifica };

// Throws ErroreDb unless `backup` may replace an archive (see above).
void VerificaBackupDaRipristinare(const QString &backup);

// Restores `backup` over the archive at `archivio`, keeping the safety copy in
// `cartellaSicurezza`, or in `cartellaRiserva` when the first cannot be written. Answers the
// safety copy's path ("" when no archive stood there). Throws ErroreDb: PermessoNegato while
// another copy of the program holds the archive; the reason otherwise (3050 with its path for a
// lock file that cannot be opened), with the archive as it was.
QString RipristinaBackup(const QString &backup, const QString &archivio,
                         const QString &cartellaSicurezza, const QString &cartellaRiserva = {});

// The name of the safety copy of the archive `nomeArchivio` kept at that moment: never a name
// that ends in ".mdb", so no list of backups or archives takes it for one.
QString NomeCopiaSicurezza(const QString &nomeArchivio, const QDateTime &momento);

namespace Ripristino {

// Called before each step; a test throws from it to make that step fail. An empty function
// removes it.
using Guasto = std::function<void(PassoRipristino passo)>;
void impostaGuasto(Guasto guasto);

} // namespace Ripristino
