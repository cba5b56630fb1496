#pragma once

#include "shared/db/ErroreDb.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The installation's small files and the two carry-overs from an older installation, apart from
// the launcher's window so each can be tried on its own folders.
//
// "Percorso.txt" (in the program's folder): one line, the full path of the chosen archive.
// "Contabrio.inf" (in the settings folder): section "Database", keys "Percorso" and "Nome".
// "test.inf" (in the program's folder): section "Test", key "Test" = "OK", the write test.

inline const QString FilePercorso = QStringLiteral("Percorso.txt");
inline const QString FileInstallazione = QStringLiteral("Contabrio.inf");
inline const QString FileProvaScrittura = QStringLiteral("test.inf");

// "Percorso.txt" of the program folder (CartellaProgramma, or the executable's folder before the
// launcher has set it).
QString FilePercorsoDelProgramma();

// The first item of a one-line file as a sequential-file input reads it: the text up to the
// first comma or the line's end, blanks around it removed; a quoted item is read up to its
// closing quote. "" when the file is missing or empty.
QString LeggiPrimoElemento(const QString &file);

// Replaces the file with one line (the text and a line end), written whole or not at all.
// Answers whether it was written.
bool ScriviRigaUnica(const QString &file, const QString &riga);

// The archive of the older installation, "Archivio.mdb" in "Contabrio" under Program Files.
QString PercorsoArchivioVecchio();
// The default archive of this installation, "Archivio.mdb" in the default archive folder.
QString PercorsoArchivioNuovo();
// The default archive folder, "Archivi Contabrio" under Documents.
QString CartellaArchiviDiDefault();

// The name the old archive gets once carried over: "Archivio-old", the day as ddMMyyyy, "-",
// the time as hh.mm.ss (no character a file name cannot hold), ".mdb".
QString NomeArchivioSpostato(const QDateTime &quando);

// The program folder: the executable's folder when it holds a file, else the same path with
// its first "program files" (any case) read as "programmi".
QString CartellaDelProgramma(const QString &cartellaEseguibile);

// Writes the test key into "test.inf" of the program folder and reads it back: the settings
// file then lives in the executable's folder, or in the shared folder when that write failed.
QString CartellaImpostazioniDopoProva(const QString &cartellaProgramma,
                                      const QString &cartellaEseguibile,
                                      const QString &cartellaCondivisa);

// Creates one folder level, for the user alone: the shared folder starts the updater, and no
// other user may put anything in it. An existing folder, a missing parent or no right is passed
// over.
void CreaCartella(const QString &cartella);

// First carry-over: while "Percorso.txt" still names the old archive (and no "Promemorio.inf"
// stands beside the settings), the old archive's folder becomes the remembered folder.
void ControllaEsistenzaFileInf(const QString &cartellaImpostazioni,
                               const QString &cartellaEseguibile, const QString &archivioVecchio);

// Second carry-over. When the old archive exists, is the one in use ("Percorso.txt" missing,
// empty or naming it) and the new default archive holds no movement (a missing one counts as
// empty, one that cannot be read does not): a consistent copy of the old archive replaces the
// new one, only once complete; the old file is renamed beside itself with NomeArchivioSpostato;
// "Percorso.txt" is emptied. Nothing is deleted. A failure throws ErroreDb: before the copy is
// in place nothing has changed; after it, the old file keeps its name.
enum class EsitoSpostamento { NonNecessario, Eseguito };
EsitoSpostamento SpostaArchivioVecchio(const QString &cartellaEseguibile,
                                       const QString &archivioVecchio, const QString &archivioNuovo,
                                       const QDateTime &quando);

// The files of a folder whose extension is ".mdb" (letter case ignored), ordinary and not
// hidden, sorted by name ignoring case. A folder that is missing gives error 76, one that
// cannot be read error 75.
struct ElencoArchivi {
    QStringList nomi;
    std::optional<ErroreDb> errore;
};
ElencoArchivi ElencaArchivi(const QString &cartella);

// The name of a file in the folder equal to `nome` ignoring letter case; "" when none.
QString NomeEsistente(const QString &cartella, const QString &nome);
