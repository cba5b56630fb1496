#pragma once

#include "shared/db/ErroreDb.h"

#include <QString>

#include <optional>
#include <vector>

// Writes on chosen movements by their keys: the hidden flag, or the deletion. Nothing here
// touches a widget.
//
// Many movements are written in transactions of at most RigheLotto rows each, so another copy of
// the program reading the archive meanwhile sees a batch whole or not at all, and never waits
// long for its turn. A key that no movement has any more (another copy deleted it) is passed
// over. Each batch runs under the shared retry policy; the first one it skips ends the work, and
// the batches before it stay written.

inline constexpr int RigheLotto = 1000;

struct EsitoScrittura {
    int scritti = 0;                // movements changed or deleted
    std::optional<ErroreDb> errore; // why a batch was not written
    bool completa() const { return !errore.has_value(); }
};

EsitoScrittura ImpostaNascosto(const QString &percorsoArchivio, const std::vector<qint32> &chiavi,
                               bool nascosto);
EsitoScrittura CancellaMovimenti(const QString &percorsoArchivio,
                                 const std::vector<qint32> &chiavi);

enum class Presenza { Presente, Assente, NonLetta };

// Whether the movement is still in the archive; NonLetta when the retry policy skipped the read
// (errore tells why).
Presenza PresenzaMovimento(const QString &percorsoArchivio, qint32 chiave,
                           std::optional<ErroreDb> *errore = nullptr);

// The texts of the hide, show and delete procedures.
namespace TestiMarcati {
inline const QString NonSonoPresenti = QStringLiteral("NON SONO PRESENTI MOVIMENTI");
inline const QString SelezionareIlMovimento = QStringLiteral("SELEZIONARE IL MOVIMENTO");
inline const QString NessunSelezionato = QStringLiteral("NESSUN MOVIMENTO SELEZIONATO");
inline const QString NessunoDaCancellare =
    QStringLiteral("NESSUN MOVIMENTO SELEZIONATO DA CANCELLARE");
inline const QString ProceduraTerminata = QStringLiteral("Procedura Terminata");
inline const QString DomandaCancellaMarcati = QStringLiteral(
    "Attenzione questa operazione cancellerà tutti i movimenti selezionati, continuare?");
inline const QString DomandaCancellaUno = QStringLiteral("ATTENZIONE CANCELLARE IL MOVIMENTO?");
inline const QString SelezionareDaCancellare =
    QStringLiteral("SELEZIONARE IL MOVIMENTO DA CANCELLARE");
// The hide and show questions, for one movement or for the marked ones.
QString DomandaVisibilita(bool nascosto, bool multipla);
} // namespace TestiMarcati
