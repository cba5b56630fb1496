#pragma once

#include <QString>

class QFile;

// The work files of this copy of the program ("tmp.bin", "img_temp.bin"). They live in a folder
// of this process alone, made with a fresh name inside the program's work folder, and only the
// user may enter either folder: two copies never write each other's files, and no one else can
// put a file or a link where one of them is about to be written.

// The folder, made at the first call and again whenever it has gone or the work folder moved;
// "" when it cannot be made safely. Folders left by copies that no longer run are removed.
QString CartellaLavoroPrivata();

// Removes the folder and all in it: the program ends. Its static destructor does the same for an
// ending through main(), which the immediate ending (TerminaProgramma) never reaches.
void RimuoviCartellaLavoroPrivata();

// Makes `nome` anew in that folder and opens it on `file` for writing: whatever stood there is
// removed first, and the file is created exclusively and never through a link, readable by the
// user only. Answers the file's path (`file`, open on the file itself, carries no name). Throws
// ErroreDb when that cannot be done.
QString CreaFileLavoro(QFile &file, const QString &nome);
