/*
 * Keeps a process-wide list of the live holds so that a compaction done here can update every one
 * of them. A hold is listed only after its lock is taken, and it is removed from the list when it
 * is destroyed. Each hold notes the device and inode of the file at its path, and later compares
 * them to tell whether a different file now stands there.
 */
#include "PresenzaArchivio.h"

#include "ErroreDb.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <vector>

namespace db {
namespace {

std::vector<PresenzaArchivio *> &presenze()
{
    static std::vector<PresenzaArchivio *> p;
    return p;
}

} // namespace

PresenzaArchivio::PresenzaArchivio(const QString &percorso)
    : m_percorso(percorso)
{
    if (m_blocco.prendi(percorso, BloccoArchivio::Modo::Presenza) ==
        BloccoArchivio::Esito::Occupato)
        throw ErroreDb::di(NumeroErrore::AccessoEsclusivoAltrui, percorso);
    m_identita = identita(percorso);
    presenze().push_back(this);
}

PresenzaArchivio::~PresenzaArchivio()
{
    std::erase(presenze(), this);
}

PresenzaArchivio::Identita PresenzaArchivio::identita(const QString &percorso)
{
    struct stat s {};
    // A path that cannot be stat'ed gives the default identity.
    if (::stat(QFile::encodeName(percorso).constData(), &s) != 0)
        return {};
    return {s.st_dev, s.st_ino};
}

bool PresenzaArchivio::stessoArchivio(const QString &percorso) const
{
    return identita(percorso) == m_identita;
}

void PresenzaArchivio::archivioCompattato(const QString &percorso)
{
    const Identita nuova = identita(percorso);
    const QFileInfo compattato(percorso);
    // Every hold on the compacted path takes the new file's identity, so stessoArchivio keeps
    // answering true for that hold.
    for (PresenzaArchivio *p : presenze())
        if (QFileInfo(p->m_percorso) == compattato)
            p->m_identita = nuova;
}

} // namespace db
