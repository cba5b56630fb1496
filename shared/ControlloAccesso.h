#pragma once

#include "shared/Aggancio.h"

#include <QString>

#include <functional>
#include <optional>

// The start-up access check that the journal's load and the configuration window's load run
// before they go on. Its decision is left in AccessoConsentito (shared/Globali.h).
//
// creaArchivio is the archive-creation routine, answering whether the
// archive came out whole; the caller passes it, as this layer sits below the archive layer
// that owns it:
//     ControllaAccesso(CreazioneArchivio::CreaEVerifica);
//
// - No configuration row, or no password set: access granted, nothing shown.
// - A password set: the password prompt asks for it. A wrong one shows "PASSWORD ERRATA" and ends
//   the program; "Annulla" ends it at once; closing the prompt leaves access refused.
// - The archive file or its configuration table missing: creaArchivio runs, then its outcome is
//   shown (MostraEsitoCreazione); access stays refused, so the caller ends the program.
// - A lock held by another copy is waited out a bounded number of times; any other failure
//   leaves access refused.
void ControllaAccesso(const std::function<bool()> &creaArchivio);

// How the password prompt was left.
enum class EsitoRichiestaPassword {
    Chiuso,     // closed with the title-bar button or Escape: no decision
    Consentito, // the typed password matched; AccessoConsentito is set
    Errata,     // "PASSWORD ERRATA" was shown
    Annullato,  // "Annulla"
};

namespace ControlloAccesso {
// The password prompt, modal over the program's active window. The windows' layer installs it
// at start-up (shared/ui/FinestreDeiServizi.h): the check itself opens no window.
Aggancio<EsitoRichiestaPassword()> &richiestaPassword();
} // namespace ControlloAccesso

// "ESEGUITA CREAZIONE DATABASE" after a creation that left the archive whole; otherwise
// "Impossibile creare l'archivio:" and its path, never a failure told as done.
void MostraEsitoCreazione(bool riuscita);

// The configuration window marks the archive it has just verified before it shows the journal
// again; the journal's next load then skips the check, but only while PercorsoArchivio still
// names that archive.
void SegnaAccessoVerificato();
bool AccessoGiaVerificato();
void DimenticaAccessoVerificato();

// The stored password of the archive at PercorsoArchivio, read under the shared retry policy;
// nothing when it could not be read. Null reads as empty.
std::optional<QString> LeggiPasswordMemorizzata();

// Replaces a clear-text password with its hash; answers whether it was stored.
bool RiscriviPasswordComeHash(const QString &password);
