#pragma once

#include "shared/db/ErroreDb.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

// The configuration record as the configuration window keeps it: the first row of
// `Configurazioni`, read and written column by column, each through the control of the same name.
// No widget here: the window hands its controls' values in and takes the read values out.

enum class TipoControllo { Testo, Casella, Elenco };

struct ColonnaConfigurazione {
    QString nome; // the column's and its control's name
    TipoControllo tipo;
    int ordineScrittura; // 1-based, as the save writes them
};

// Every column the window reads and writes, in the order the load reads them. The logo is kept
// apart: it is read and written last, as a file.
const QList<ColonnaConfigurazione> &ColonneConfigurazione();
QList<ColonnaConfigurazione> ColonneInOrdineDiScrittura();

// The longest text a text column takes, as the archive's schema declares it ("Provincia" holds a
// province's two letters); 0 for a column that is not text.
int LunghezzaMassima(const QString &colonna);

using ValoriConfigurazione = QList<std::pair<QString, QVariant>>;

struct ConfigurazioneLetta {
    ValoriConfigurazione valori;     // the columns read, in read order; a Null one is left out
    QString fileLogo;                // the file holding the stored logo's bytes; "" without a row
    std::optional<ErroreDb> fermata; // 3024 or 3078: the load stopped there
    std::optional<ErroreDb> illeggibile; // the record could not be read at all
};

// The load's own error handling: a missing archive or table stops it (what was read so far is
// kept), a busy archive is waited out a bounded number of times, and any other failure skips its
// step only, so a column that cannot be read leaves its control as it was.
ConfigurazioneLetta LeggiConfigurazione(const QString &percorsoArchivio);

// Writes the record under the shared retry policy: the row is added when the table has none.
// `valori` come in write order. A non-empty `logo` (a bitmap file's bytes) replaces the stored
// logo; an empty one leaves it. The first step the policy skips ends the save before the row is
// written, so nothing is half stored; its failure is the answer. Nothing: all was written.
std::optional<ErroreDb> SalvaConfigurazione(const QString &percorsoArchivio,
                                            const ValoriConfigurazione &valori,
                                            const QByteArray &logo);

enum class EsitoPassword {
    Impostata,        // stored (or, with no row and no password, nothing to store)
    ArchivioMancante, // 3024
    NonImpostata,     // any other failure: see `errore`
};

struct SalvataggioPassword {
    EsitoPassword esito;
    std::optional<ErroreDb> errore;
};

// Stores a typed password as its hash, or removes the password when `password` is empty. With an
// empty table a password adds the row, and no password writes nothing. A busy archive is waited
// out a bounded number of times.
SalvataggioPassword SalvaPassword(const QString &percorsoArchivio, const QString &password);
