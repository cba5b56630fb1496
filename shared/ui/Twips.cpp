/*
 * Centres a window on its own screen, or on the primary screen when it has none, then lifts it
 * twips(200) = (200 + 7) / 15 = 13 pixels above the middle.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

void centraFinestra(QWidget &finestra)
{
    const QScreen *schermo =
        finestra.screen() ? finestra.screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect area = schermo->geometry();
    const QSize dimensione = finestra.frameGeometry().size();
    finestra.move(area.x() + (area.width() - dimensione.width()) / 2,
                  area.y() + (area.height() - dimensione.height()) / 2 - twips(200));
}
