#pragma once

#include "shared/Messaggi.h"

#include <QString>

#include <functional>

// Compaction of an archive in place: the engine writes a compacted copy, which then takes the
// archive's place under its own path.
//
// The work files live in the program's own work folder: "compatto.mdb", the compacted copy, and
// "vecchio.mdb", the archive moved aside while the copy takes its place. The archive is whole at
// its path after every step that fails: a failure after the move aside puts it back. An existing
// "vecchio.mdb" may hold someone's only copy of an archive, so it is never replaced: the
// compaction is refused while it stands there. A run that ends leaves no work file behind.

inline const QString FileCompatto = QStringLiteral("compatto.mdb");
inline const QString FileVecchio = QStringLiteral("vecchio.mdb");

enum class PassoCompattazione { Compatta, SpostaOriginale, MettiCompattato, EliminaVecchio };

// The whole exchange, without a word to the user. Throws ErroreDb: 3196 while anyone holds the
// archive, or when it was written between the compaction and the exchange; 58 when
// "vecchio.mdb" stands in the work folder; the engine's or the file system's failure otherwise.
void CompattaSulPosto(const QString &percorso, const QString &cartellaLavoro);

namespace Compattazione {

// Called before each step; a test throws from it to make that step fail. An empty function
// removes it.
using Guasto = std::function<void(PassoCompattazione passo)>;
void impostaGuasto(Guasto guasto);

} // namespace Compattazione

// What the launcher's compaction does beyond the configuration window's.
struct VarianteOttimizzazione {
    // Runs once the compacted archive stands at its path (the launcher completes its tables).
    std::function<void()> dopoScambio;
    Messaggi::Icona iconaConclusa = Messaggi::Icona::Nessuna;
};

// The user's compaction of the archive at `percorso`: the typed "confermo", the question, the
// hourglass, the exchange and its messages. Answers whether the archive was compacted.
bool OttimizzaArchivio(const QString &percorso, const VarianteOttimizzazione &variante = {});
