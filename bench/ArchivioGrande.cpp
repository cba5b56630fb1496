#include "ArchivioGrande.h"

#include "GeneratoreArchivio.h"
#include "journal/IndiciMotore.h"

#include <stdexcept>

QString ArchivioGrande(int movimenti)
{
    const QString percorso = archivioGenerato(movimenti);
    // As the journal's load leaves every archive it opens.
    if (!AssicuraIndiciMotore(percorso))
        throw std::runtime_error("indici non creati");
    return percorso;
}
