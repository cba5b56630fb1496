#pragma once

#include "shared/db/LimitiNomi.h"

#include <QString>

// The name a user gives a new archive: letters a-z and A-Z, digits, "_", "-", blank, "(" and ")"
// only, with at least one letter or digit. The program adds ".mdb" itself.
// The longest name, in bytes as the file system stores them: the archive's file, the name and
// ".mdb", must leave room for the names the program makes beside it (shared/db/LimitiNomi.h). Every
// character allowed takes one byte, so this is also the longest name in characters.
inline constexpr int LunghezzaMassimaNomeArchivio = db::LunghezzaMassimaNomeFileArchivio - 4;

struct EsitoNomeArchivio {
    bool valido = false;
    // Every character allowed, but more bytes than LunghezzaMassimaNomeArchivio.
    bool troppoLungo = false;
    // The first character refused, whole even when it lies outside the basic plane; "" when
    // every character was allowed.
    QString carattereRifiutato;
};

EsitoNomeArchivio ControllaNomeArchivio(const QString &nome);
