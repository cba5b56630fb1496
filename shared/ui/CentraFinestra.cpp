/*
 * Centres a window on its parent's screen, or on the primary screen when it has no parent, and
 * raises it 200 twips above the middle.
 */
#include "CentraFinestra.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentraFinestra(QWidget &finestra) {
    const QWidget *genitore = finestra.parentWidget();
    QScreen *schermo = genitore ? genitore->screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect area = schermo->geometry();
    const QSize dimensioni = finestra.frameGeometry().size();
    // On a 1920×1080 screen an 800×600 frame goes to x 560, and to y 240 minus DaTwip(200) = 13,
    // so y 227.
    finestra.move(area.left() + (area.width() - dimensioni.width()) / 2,
                  area.top() + (area.height() - dimensioni.height()) / 2 - DaTwip(200));
}
