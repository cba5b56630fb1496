#pragma once

#include <QList>
#include <QString>

// What the schema creator writes besides the tables: the captions and proposal sources of the
// journal's fields, as a new archive gets them and as an archive of a version before 2.0.0 is
// given them on its upgrade, and the account list of a new archive.

struct ImpostazioneCampo {
    QString chiave;
    QString nuovoArchivio;
    QString versioneVecchia;
};

// The twelve settings, in the order both sets are written.
const QList<ImpostazioneCampo> &ImpostazioniCampiPredefinite();

struct VoceElenco {
    QString genere;
    QString descrizione;
    int ordine;
};

// "CASSA", "BANCA" and "FUORI CASSA" of the account list, at positions 0, 1 and 2.
const QList<VoceElenco> &VociElencoNuovoArchivio();

// Archives whose stored version reads below this number get the old-version captions.
inline constexpr double VersioneCampiNuovi = 200;
