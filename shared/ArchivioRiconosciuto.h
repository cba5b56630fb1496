#pragma once

#include <QString>

namespace db {
class Database;
}

// What tells one of our archives from any other file: it opens under the engine's own mark (any
// other file is refused at the open with 3343) and it holds the movements table, which every
// version of the program has made. These throw ErroreDb with the reason and only read.

// The open archive holds the movements table; 3078 naming the table when it does not.
void VerificaArchivioNostro(const db::Database &archivio);

// Opens the file at `percorso` for reading only and checks it as above: nothing is made beside
// it.
void VerificaArchivioLeggibile(const QString &percorso);
