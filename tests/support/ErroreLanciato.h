#pragma once

#include "shared/db/ErroreDb.h"

#include <QString>

#include <utility>

// The number of the engine error `azione` throws, 0 when it throws none. With `descrizione`, the
// error's text goes there too, for the assertions that name the cause.
template <typename F> int numeroErrore(F &&azione, QString *descrizione = nullptr)
{
    try {
        std::forward<F>(azione)();
    } catch (const ErroreDb &e) {
        if (descrizione)
            *descrizione = e.descrizione();
        return e.numero();
    }
    return 0;
}
