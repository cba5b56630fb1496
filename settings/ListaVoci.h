#pragma once

#include "shared/db/ErroreDb.h"

class EsecutoreDati;
class EsecutoreSenzaPolitica;
namespace db {
class Database;
}

#include <QString>
#include <QStringList>

#include <optional>

// One managed lookup list (the rows of one genere of TabellaGenerica) as the list editor edits
// it: entries in their order, exact texts, nothing stored until it is saved whole.

// The longest entry the editor takes for a requested length: 30 for none, at most 250.
int LunghezzaVoce(int richiesta);

// The genere's entries in their stored order, empty ones included.
QStringList LeggiListaVoci(const QString &percorsoArchivio, const QString &genere);
// The same from an archive a reader of several lists keeps open, each statement run by `esegui`
// (EsecutoreDati, or EsecutoreSenzaPolitica off the main thread).
template <class Esecutore>
QStringList LeggiListaVoci(Esecutore &esegui, db::Database &archivio, const QString &genere);

// Replaces the genere's rows with the entries, numbered 1 to n, in one write transaction: another
// copy of the program sees the old list or the new one, never part of it. The failure that kept
// the list from being saved, if any; the stored list is then as it was.
std::optional<ErroreDb> RegistraListaVoci(const QString &percorsoArchivio, const QString &genere,
                                          const QStringList &voci);
