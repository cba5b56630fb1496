#include "CarattereProgramma.h"

#include <QApplication>
#include <QFontInfo>

QFont caratterePredefinito()
{
    QFont carattere(FamigliaPredefinita);
    carattere.setStyleHint(QFont::SansSerif);
    carattere.setPointSizeF(PuntiPredefiniti);
    return carattere;
}

void impostaCarattereProgramma()
{
    // Before the font is made: a font takes the resolution in force when it is created.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    const QFont carattere = caratterePredefinito();
    QApplication::setFont(carattere);
    if (QFontInfo(carattere).family() != FamigliaPredefinita)
        qWarning("%s is not installed: some captions will not fit their controls",
                 qPrintable(FamigliaPredefinita));
}
