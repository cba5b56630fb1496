#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <minizip/unzip.h>

#include <limits>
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

// Reads one part of the package block by block, handing each block to `blocco`, which answers
// whether to go on. False when the part is missing, would unpack to more than `massimo` bytes,
// does not unpack whole against its checksum, or `blocco` stopped it.
template <typename Blocco>
bool leggiParte(const ZipLetto &zip, const char *nome, Blocco &&blocco,
                ZPOS64_T massimo = std::numeric_limits<ZPOS64_T>::max())
{
    if (unzLocateFile(zip.get(), nome, 0) != UNZ_OK)
        return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > massimo || unzOpenCurrentFile(zip.get()) != UNZ_OK)
        return false;
    QByteArray dati(1 << 20, Qt::Uninitialized);
    ZPOS64_T totale = 0;
    int letti = 0;
    while ((letti = unzReadCurrentFile(zip.get(), dati.data(), unsigned(dati.size()))) > 0) {
        totale += ZPOS64_T(letti);
        if (totale > massimo || !blocco(QByteArrayView(dati.constData(), letti)))
            break;
    }
    const bool integra = unzCloseCurrentFile(zip.get()) == UNZ_OK;
    return integra && letti == 0;
}
