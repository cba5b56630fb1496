/*
 * Keeps the chosen archive's path, name and folder in private strings shown outside as read-only
 * references, so only the two ScegliArchivio overloads change them.
 */
#include "ArchivioScelto.h"

#include "Globali.h"

#include <QFileInfo>

namespace {
QString percorso;
QString nomeFile;
QString cartella;
} // namespace

const QString &PercorsoArchivio = percorso;
const QString &NomeFileArchivio = nomeFile;
const QString &CartellaFileArchivio = cartella;

void ScegliArchivio(const QString &cartellaScelta, const QString &nome)
{
    nomeFile = nome;
    cartella = cartellaScelta;
    // "/home/a" or "/home/a/" with "x.mdb" both give "/home/a/x.mdb", with no doubled separator.
    percorso = cartellaScelta.endsWith(QLatin1Char('/')) ? cartellaScelta + nome
                                                         : cartellaScelta + QLatin1Char('/') + nome;
}

void ScegliArchivio(const QString &percorsoScelto)
{
    const QFileInfo archivio(percorsoScelto);
    nomeFile = archivio.fileName();
    // Without a trailing separator; a bare name such as "x.mdb" gets "." as its folder.
    cartella = archivio.path();
    percorso = percorsoScelto;
}
