#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// Another user of the computer ("nobody"), for the tests about what one user's files do to
// another. A worker becomes that user in its own process; the tests run as root to make it.

inline constexpr uid_t Nessuno = 65534;

// Whether this test process may start workers as another user.
inline bool altroUtenteDisponibile()
{
    return ::geteuid() == 0;
}

// Runs in the worker's process before the worker starts.
inline void diventaAltroUtente()
{
    if (::setgid(Nessuno) != 0 || ::setuid(Nessuno) != 0)
        ::_exit(42);
}

// Gives a file or folder those permission bits, whatever the umask; false when it cannot.
inline bool impostaPermessi(const QString &percorso, mode_t permessi)
{
    return ::chmod(QFile::encodeName(percorso).constData(), permessi) == 0;
}
