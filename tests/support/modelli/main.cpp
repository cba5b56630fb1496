// Makes, once per build, the archives the tests start from; each test then copies one instead
// of making the whole schema again.
//
//   crea_modelli_archivio <cartella>

#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("uso: crea_modelli_archivio <cartella>\n", stderr);
        return 2;
    }
    const QDir cartella(QString::fromLocal8Bit(argv[1]));
    for (const QString &nome : {QStringLiteral("Completo.mdb"), QStringLiteral("Prova.mdb")})
        QFile::remove(cartella.filePath(nome));
    costruisciArchivioCompleto(cartella.filePath(QStringLiteral("Completo.mdb")));
    costruisciArchivioDiProva(cartella.filePath(QStringLiteral("Prova.mdb")));
    return 0;
}
