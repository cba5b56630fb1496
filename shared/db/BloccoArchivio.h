#pragma once

#include <QString>

namespace db {

// "Who holds the archive open": a lock on the sidecar file "<name>.ldb" beside the archive.
// Every open handle holds it shared; compaction, restore and exclusive use hold it exclusively.
// Open-file-description locks, so they work between processes and between handles of one
// process alike, and go away with the handle even if the process dies.
class BloccoArchivio {
public:
    // Presenza: shared, and standing for this process itself (the journal that shows the
    // archive). An exclusive lock this process asks for later, while no other handle holds the
    // archive, is taken by raising the presence's own lock in place and is lowered back to
    // shared on release: the process's own journal never keeps it out, and no other copy of the
    // program can take the archive in between. Presences are kept in one list of the process,
    // so Presenza and Esclusivo belong to the main thread; Condiviso may be taken on any.
    enum class Modo { Condiviso, Esclusivo, Presenza };
    enum class Esito { Preso, Occupato, NonDisponibile, NonConsentito };

    BloccoArchivio() = default;
    ~BloccoArchivio();
    BloccoArchivio(BloccoArchivio &&altro) noexcept;
    BloccoArchivio &operator=(BloccoArchivio &&altro) noexcept;
    BloccoArchivio(const BloccoArchivio &) = delete;
    BloccoArchivio &operator=(const BloccoArchivio &) = delete;

    // Tries once, without waiting. NonDisponibile: the sidecar cannot be made, opened or locked
    // (a read-only folder, a sidecar another user made and only that user may write); a shared
    // lock then leaves the archive used without it. NonConsentito: an exclusive lock asked by a
    // process that cannot write the archive.
    Esito prendi(const QString &percorsoArchivio, Modo modo);
    void rilascia();

    static QString percorsoSidecar(const QString &percorsoArchivio);

    // True when some handle holds the archive exclusively (compaction, restore), during which
    // its file may be away from its path for a moment. Never makes the sidecar.
    static bool inUsoEsclusivo(const QString &percorsoArchivio);

private:
    int m_fd = -1;
    bool m_presenza = false;      // m_fd is a presence of this process
    int m_presenzaSollevata = -1; // the presence whose lock m_fd shares, raised to exclusive
};

} // namespace db
