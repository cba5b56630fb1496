#pragma once

#include <QString>

namespace db {

// "Who holds the archive open": a lock on the sidecar file "<name>.ldb" beside the archive.
// Every open handle holds it shared; compaction, restore and exclusive use hold it exclusively.
// Open-file-description locks, so they work between processes and between handles of one
// process alike, and go away with the handle even if the process dies.
class BloccoArchivio {
public:
    enum class Modo { Condiviso, Esclusivo };
    enum class Esito { Preso, Occupato, NonDisponibile, NonConsentito };

    BloccoArchivio() = default;
    ~BloccoArchivio();
    BloccoArchivio(BloccoArchivio &&altro) noexcept;
    BloccoArchivio &operator=(BloccoArchivio &&altro) noexcept;
    BloccoArchivio(const BloccoArchivio &) = delete;
    BloccoArchivio &operator=(const BloccoArchivio &) = delete;

    // Tries once, without waiting. NonDisponibile: the sidecar cannot be made or opened (a
    // read-only folder); the archive is then used without the lock. NonConsentito: an exclusive
    // lock asked by a process that cannot write the archive.
    Esito prendi(const QString &percorsoArchivio, Modo modo);
    void rilascia();

    static QString percorsoSidecar(const QString &percorsoArchivio);

    // True when some handle holds the archive exclusively (compaction, restore), during which
    // its file may be away from its path for a moment. Never makes the sidecar.
    static bool inUsoEsclusivo(const QString &percorsoArchivio);

private:
    int m_fd = -1;
};

} // namespace db
