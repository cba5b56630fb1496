#pragma once

#include <QString>

// The configuration record is the first row of `Configurazioni`, the one with the lowest Indice,
// however many rows the table holds. Every reader and every writer of the record picks it by
// this one condition.

// "WHERE ...": the record's row and no other (none when the table is empty).
QString CondizionePrimaRigaConfigurazione();

// "SELECT <colonne> FROM Configurazioni" limited to the record's row.
QString SelezionePrimaRigaConfigurazione(const QString &colonne);
