#pragma once

#include "shared/Messaggi.h"

#include <QString>

#include <functional>

// Compaction of an archive in place: the engine writes a compacted copy, which then takes the
// archive's place under its own path.
//
// The copy is written under a hidden name in the archive's own folder, flushed to the disk and
// renamed over the archive, so the archive's path is never empty, whatever moment the program
// is stopped at and whatever file system the archive lies on. A run that fails or is stopped
// leaves the archive as it was; its leftover copy is removed by a later run.

enum class PassoCompattazione { Compatta, SostituisciArchivio };

// The whole exchange, without a word to the user. Throws ErroreDb: 3196 while anyone holds the
// archive (another copy's journal included; this process's own journal does not count), or when
// it was written between the compaction and the exchange; 3027 when this process cannot write
// it; 3050 with its path when the archive's lock file cannot be opened; the engine's or the file
// system's failure otherwise.
void CompattaSulPosto(const QString &percorso);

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
