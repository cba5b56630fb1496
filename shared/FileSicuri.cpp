#include "FileSicuri.h"

#include "db/ErroreDb.h"
#include "db/Rinomina.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

void SpostaSenzaSostituire(const QString &da, const QString &a)
{
    const int esito = db::rinominaSenzaSostituire(da, a);
    if (esito == 0)
        return;
    if (esito == EEXIST)
        throw ErroreDb(NumeroErrore::FileGiaEsistente, QStringLiteral("File già esistente: ") + a);
    if (esito != EXDEV)
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, a);

    const QFileInfo info(a);
    const QString temporaneo = info.path() + QStringLiteral("/.") + info.fileName() +
                               QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporaneo);
    if (!QFile::copy(da, temporaneo) || !db::sincronizzaFile(temporaneo) ||
        db::rinominaSenzaSostituire(temporaneo, a) != 0) {
        QFile::remove(temporaneo);
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, a);
    }
    if (!QFile::remove(da)) {
        QFile::remove(a);
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, da);
    }
}
