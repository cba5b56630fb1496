#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The company logo of the configuration record is kept as the bytes of a bitmap file.

// The bytes to keep for a picture file: a bitmap file exactly as it is, any other picture
// (a JPEG) converted to a bitmap; nothing when the file cannot be read as a picture.
std::optional<QByteArray> BitmapDaFile(const QString &percorso);

// Whether the bytes make a picture that can be shown.
bool ImmagineValida(const QByteArray &byte);

// "Nessun logo.bmp" beside the program: what "Cancella Immagine" puts in place of the logo.
QString PercorsoSegnaposto();

// The placeholder's bytes: the file beside the program when one ships there and is a picture,
// otherwise the plain light picture built in (SegnapostoIncorporato).
QByteArray SegnapostoLogo();
QByteArray SegnapostoIncorporato();
