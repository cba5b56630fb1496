#pragma once

#include "support/Lavoratore.h"

#include <QString>

// Another copy of the program (the worker program, which the core tests know by
// ARCHIVE_WORKER_PATH) holding an archive open until the object goes.
class ProcessoDetentore : public Lavoratore {
public:
    ProcessoDetentore(const QString &programma, const QString &percorso)
        : Lavoratore(programma, {QStringLiteral("tieni"), percorso})
    {
    }

    // Waits until the archive is open in the other process.
    bool pronto() { return riga() == QLatin1String("pronto"); }
};
