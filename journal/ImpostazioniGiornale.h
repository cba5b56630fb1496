#pragma once

#include <QString>

// What the journal keeps for the whole run: its settings read from the archive, and where its
// last export and print went. Only the journal's files read or write them.

// The competence-date switches, read from the archive's settings at the journal's activation:
// the competence date is in use, and an empty competence box proposes today's date.
inline bool DataCompetenzaAttiva = false;
inline bool PropostaDataCompetenza = false;

// The user's captions of the eight movement fields, read from the archive's settings at the
// journal's activation.
inline QString NomeCampoData;
inline QString NomeCampoDescrizione;
inline QString NomeCampoTipo;
inline QString NomeCampoSoggetto;
inline QString NomeCampoTipologiaConto;
inline QString NomeCampoDataCompetenza;
inline QString NomeCampoDare;
inline QString NomeCampoAvere;

// The folder the journal's last export went to, with its trailing "/"; "" while none is chosen.
inline QString CartellaEsportazione;

// The program's current printer: the one the last chart print went to, or the configured printer
// once the journal's print found it. Empty until then; a chart print without a configured printer
// goes to it.
inline QString StampanteCorrente;
