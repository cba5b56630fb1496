#pragma once

#include <QString>

// The name a user gives a new archive: letters a-z and A-Z, digits, "_", "-", blank, "(" and ")"
// only, with at least one letter or digit. The program adds ".mdb" itself.
struct EsitoNomeArchivio {
    bool valido = false;
    // The first character refused, whole even when it lies outside the basic plane; "" when
    // every character was allowed.
    QString carattereRifiutato;
};

EsitoNomeArchivio ControllaNomeArchivio(const QString &nome);
