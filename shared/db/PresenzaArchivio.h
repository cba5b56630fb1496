#pragma once

#include "BloccoArchivio.h"

#include <QString>

#include <sys/types.h>

namespace db {

// A journal's hold on the archive it shows, for as long as it shows it. Its shared lock keeps
// every other copy of the program from restoring or compacting the archive meanwhile; this
// process's own restore or compaction raises it in place (BloccoArchivio::Modo::Presenza). The
// file's identity, noted when the hold is taken, tells whether another file has since been put
// at the path (by a copy that could not see the lock, or by hand): the movements the journal
// shows are then not that file's.
class PresenzaArchivio {
public:
    // Takes the lock without waiting: 3356 while someone holds the archive exclusively. A sidecar
    // that cannot be opened leaves the hold without its lock, as it leaves every open.
    explicit PresenzaArchivio(const QString &percorso);
    ~PresenzaArchivio();
    PresenzaArchivio(const PresenzaArchivio &) = delete;
    PresenzaArchivio &operator=(const PresenzaArchivio &) = delete;

    // Whether the file now at `percorso` is the one the hold was taken on.
    bool stessoArchivio(const QString &percorso) const;

    // This process has put a compacted copy of the archive at its path, under its exclusive
    // lock: the same movements in a new file, which the holds on it take for theirs.
    static void archivioCompattato(const QString &percorso);

private:
    struct Identita {
        dev_t dispositivo = 0;
        ino_t nodo = 0;
        bool operator==(const Identita &) const = default;
    };
    static Identita identita(const QString &percorso);

    QString m_percorso;
    BloccoArchivio m_blocco;
    Identita m_identita;
};

} // namespace db
