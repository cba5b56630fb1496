#pragma once

#include "shared/db/ErroreDb.h"

#include <QString>
#include <QStringList>

#include <optional>

// Making an archive, with no window: the file, the eight table checks, the base parameters and
// the configuration record, with the step log kept as data. The schema creator's window, the
// configuration window's creation action, the launcher's new archive, the journal's load, the
// version check and the access check all come here.
namespace CreazioneArchivio {

inline const QString ComandoEseguito = QStringLiteral("COMANDO ESEGUITO");

// The step log of the process's creations. Every text written to the status line becomes a
// numbered row, "n.<number> <text>", numbered on across the runs of the process; writing the
// text the line already holds adds no row, and "COMANDO ESEGUITO" adds none.
class Registro {
public:
    static Registro &delProcesso();

    void scrivi(const QString &testo);
    const QString &riga() const { return m_riga; }
    const QStringList &righe() const { return m_righe; }
    int contatore() const { return m_contatore; }

private:
    QString m_riga;
    QStringList m_righe;
    int m_contatore = 0;
};

// The archive the program falls back to: "Archivio.mdb" in "Archivi Contabrio" under the
// Documents folder given, or under the user's own.
QString PercorsoArchivioPredefinito(const QString &cartellaDocumenti);
QString PercorsoPredefinito();

// While one lives, a path that is not valid is passed over like any other failure: a run that
// sets up one named archive (a new one) must never create or change the default one.
class SenzaRipiegoPredefinito {
public:
    SenzaRipiegoPredefinito();
    ~SenzaRipiegoPredefinito();
    SenzaRipiegoPredefinito(const SenzaRipiegoPredefinito &) = delete;
    SenzaRipiegoPredefinito &operator=(const SenzaRipiegoPredefinito &) = delete;

private:
    bool m_prima;
};

// Creates the archive at PercorsoArchivio when no file is there, runs the eight table checks
// (each creates what is missing and leaves what exists) and gives an archive of a version before
// 2.0.0 the field captions of its time, writing its steps to the log. A path that is not valid
// sends the run to the default archive once, and PercorsoArchivio with it. It reports nothing and
// never lets an error out.
void CreaOCompleta();
// CreaOCompleta, answering whether the archive came out with every column.
bool CreaEVerifica();

// The captions of an old version's upgrade, when VersioneArchivio reads below 200.
void ParametriVersioneVecchia();
// A new archive's account list and captions.
void ParametriNuovoArchivio();

// The configuration record a new archive starts with: what the configuration window saves
// before anything is typed into it. Answers the failure that kept it from being written.
std::optional<ErroreDb> ScriviConfigurazioneIniziale(const QString &percorso);

// The new archive at `percorso`, which is PercorsoArchivio and has just been made: its tables,
// its account list and captions, then its configuration record, each checked once written.
// Answers the first failure; the caller removes the file then.
std::optional<ErroreDb> PreparaNuovo(const QString &percorso);

// Makes sure an archive with every table stands at `percorso`, creating its folder and the
// archive when they are missing; an archive already there is only completed, never replaced.
// Answers the failure that kept it from being ready, if any.
std::optional<ErroreDb> PreparaArchivio(const QString &percorso);

} // namespace CreazioneArchivio
