/*
 * Turns picture files into BMP bytes for the logo and provides a placeholder logo. It looks first
 * for a file next to the executable and otherwise draws a built-in picture.
 */
#include "LogoConfigurazione.h"

#include "shared/Percorsi.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr int LarghezzaSegnaposto = 80;
constexpr int AltezzaSegnaposto = 60;

std::optional<QByteArray> inBitmap(const QImage &immagine)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed encoding gives no bytes.
    if (immagine.isNull() || !immagine.save(&buffer, "BMP"))
        return std::nullopt;
    return byte;
}

} // namespace

std::optional<QByteArray> BitmapDaFile(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray byte = file.readAll();
    QBuffer buffer;
    buffer.setData(byte);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lettore(&buffer);
    const QByteArray formato = lettore.format();
    const QImage immagine = lettore.read();
    if (immagine.isNull())
        return std::nullopt;
    // A file that is already BMP is returned byte for byte. Any other format that Qt can read is
    // encoded again as BMP.
    if (formato == "bmp")
        return byte;
    return inBitmap(immagine);
}

bool ImmagineValida(const QByteArray &byte)
{
    // The bytes are valid only when they are non-empty and Qt can decode an image from them.
    return !byte.isEmpty() && !QImage::fromData(byte).isNull();
}

QString PercorsoSegnaposto()
{
    return QDir(CartellaEseguibile()).filePath(QStringLiteral("Nessun logo.bmp"));
}

QByteArray SegnapostoLogo()
{
    // The placeholder file is used only when it exists and can be read as an image.
    if (const auto daFile = BitmapDaFile(PercorsoSegnaposto()))
        return *daFile;
    return SegnapostoIncorporato();
}

QByteArray SegnapostoIncorporato()
{
    // A light, empty picture with a thin grey edge: it prints as "no logo" on any paper.
    QImage immagine(LarghezzaSegnaposto, AltezzaSegnaposto, QImage::Format_RGB32);
    immagine.fill(QColor(245, 245, 245));
    QPainter pittore(&immagine);
    pittore.setPen(QColor(192, 192, 192));
    pittore.drawRect(0, 0, LarghezzaSegnaposto - 1, AltezzaSegnaposto - 1);
    pittore.end();
    // If encoding fails, the result is an empty array.
    return inBitmap(immagine).value_or(QByteArray());
}
