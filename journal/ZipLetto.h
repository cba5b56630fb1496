#pragma once

#include <QFile>
#include <QString>

#include <minizip/unzip.h>

#include <memory>

// A zip package opened for reading, closed with its owner; empty when it does not open.
struct ChiudiZip {
    void operator()(void *zip) const { unzClose(zip); }
};
using ZipLetto = std::unique_ptr<void, ChiudiZip>;

inline ZipLetto apriZip(const QString &percorso)
{
    return ZipLetto(unzOpen64(QFile::encodeName(percorso).constData()));
}
