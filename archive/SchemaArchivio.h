#pragma once

#include "shared/db/Definizioni.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The archive's eight tables, as data, and the one routine that builds or completes each.

struct ControlloTabella {
    QString procedura; // the check's name in the schema creator, e.g. "ControllaTabellaVersione"
    QString rigaFatto; // the line written to the status line when the check ends
    db::DefinizioneTabella tabella; // columns in field order; column 1 first
    bool riportaErrori = false;     // writes each failure's text to the status line
};

// The status line the checks write to; the schema creator's window shows it as its step log.
using RigaDiStato = std::function<void(const QString &testo)>;

// The eight checks, in the order the schema creator runs them.
const QList<ControlloTabella> &ControlliTabelle();
const ControlloTabella &ControlloPerTabella(const QString &nomeTabella);

// Runs one check on the archive at `percorso`: creates the table when it is missing, adds the
// columns and indexes it lacks, changes nothing that exists. Opening the archive is not
// trapped: its failure reaches the caller, and no done line is written. Every later step that
// fails is passed over on its own.
void ControllaTabella(const ControlloTabella &controllo, const QString &percorso,
                      const RigaDiStato &riga);

// "Tabella.Campo" for every column of the schema that the archive at that path lacks (a missing
// table counts with all its columns); the whole schema when the archive cannot be read. Its
// reads wait on a busy archive under the shared policy.
QStringList ColonneMancanti(const QString &percorso);
