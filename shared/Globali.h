#pragma once

#include "shared/Versione.h"

#include <QString>

// State shared by the windows for the whole life of the process. Each variable has one owner
// that writes it; the others read it.

// The chosen archive; every data procedure opens the archive by it. Only ScegliArchivio
// (ArchivioScelto.h) changes it, so these are read-only views of what it keeps.
extern const QString &PercorsoArchivio;
extern const QString &NomeFileArchivio;
extern const QString &CartellaFileArchivio;

// Folders found at start by the launcher.
inline QString CartellaProgramma;
inline QString CartellaImpostazioni;
inline QString CartellaCondivisa;
inline QString CartellaArchiviPredefinita;

inline const QString VersioneProgramma = QStringLiteral(CONTABRIO_VERSIONE);
// The schema version found just before an upgrade; emptied after every schema run.
inline QString VersioneArchivio;

// The start-up access check: granted, and already done for the archive named here (the path
// the configuration window verified; see ControlloAccesso.h). A bare flag would let a journal
// reloaded on another archive skip that archive's password.
inline bool AccessoConsentito = false;
inline QString AccessoGiaVerificatoPer;

// Read from the configuration record by CaricaConfigurazione and CaricaNomeStampante.
inline QString VisualizzazioneLogo;
inline QString VisualizzazioneIntestazione;
inline QString CartellaBackup;
inline QString NomeStampante;

// The configured printer (its device name, as the system lists it) and whether the system has it;
// both set by CaricaStampanteConfigurata.
inline QString StampanteConfigurata;
inline bool StampanteDisponibile = false;

// Asks the journal to read its captions and proposal sources again at its next activation.
inline bool ParametriDaRileggere = false;

// Silences the configuration save while a new archive is set up.
inline bool SalvataggioSilenzioso = false;
