#include "ArchivioScelto.h"

#include "Globali.h"

#include <QFileInfo>

void ScegliArchivio(const QString &cartella, const QString &nome)
{
    NomeFileArchivio = nome;
    CartellaFileArchivio = cartella;
    PercorsoArchivio =
        cartella.endsWith(QLatin1Char('/')) ? cartella + nome : cartella + QLatin1Char('/') + nome;
}

void ScegliArchivio(const QString &percorso)
{
    const QFileInfo archivio(percorso);
    NomeFileArchivio = archivio.fileName();
    CartellaFileArchivio = archivio.path();
    PercorsoArchivio = percorso;
}
