// The logo panel: the picture shown in `Logo` and the two buttons that change it. A change is
// stored only by "Salva Configurazione".

#include "F_Configurazioni.h"

#include "settings/LogoConfigurazione.h"
#include "shared/Percorsi.h"

#include <QLabel>
#include <QPixmap>

void F_Configurazioni::Command8_Click()
{
    const QString scelto = ScegliFile(this, QStringLiteral("Find Source File"),
                                      QStringLiteral("Immagini (*.jpg *.bmp)"));
    if (scelto.isEmpty())
        return;
    // A file that is not a picture leaves the logo as it was.
    if (const auto bitmap = BitmapDaFile(scelto))
        mostraLogo(*bitmap);
}

void F_Configurazioni::Command20_Click()
{
    mostraLogo(SegnapostoLogo());
}

void F_Configurazioni::mostraLogo(const QByteArray &bitmap)
{
    QPixmap immagine;
    if (!immagine.loadFromData(bitmap))
        return;
    m_bitmapLogo = bitmap;
    m_logo->setPixmap(immagine);
}
