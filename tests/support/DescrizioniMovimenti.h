#pragma once

#include <QString>
#include <QStringList>

// Movements known by their description alone, for tests that only need to tell which archive
// or which moment of it they are looking at.

// Adds one movement holding only that description.
void aggiungiDescrizione(const QString &percorso, const QString &descrizione);

// The descriptions of every movement, in Indice order.
QStringList descrizioniSalvate(const QString &percorso);
