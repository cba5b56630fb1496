#pragma once

#include <QString>

// The name a user gives a new archive: letters a-z and A-Z, digits, "_", "-", blank, "(" and ")"
// only, with at least one letter or digit. The program adds ".mdb" itself.
// The longest name: the archive's companions ("-journal" of the engine, ".ldb" of its lock, the
// temporary names of a backup made of it, which add the date, the process and a suffix) must
// still fit in the 255 bytes a file name may have.
inline constexpr int LunghezzaMassimaNomeArchivio = 200;

struct EsitoNomeArchivio {
    bool valido = false;
    bool troppoLungo = false; // every character allowed, but more than LunghezzaMassimaNomeArchivio
    // The first character refused, whole even when it lies outside the basic plane; "" when
    // every character was allowed.
    QString carattereRifiutato;
};

EsitoNomeArchivio ControllaNomeArchivio(const QString &nome);
