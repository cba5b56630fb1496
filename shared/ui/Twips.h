#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

// Sizes of the program's windows are given in twips: 15 twips are one pixel.
constexpr int twips(int t)
{
    return (t + 7) / 15;
}

// A rectangle given in twips, in pixels.
inline QRect inTwip(int sinistra, int alto, int larghezza, int altezza)
{
    return {twips(sinistra), twips(alto), twips(larghezza), twips(altezza)};
}

// A colour written &H00BBGGRR: blue, green, red from the high byte down.
inline QColor coloreBgr(unsigned int bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// Places a window as every window with a load handler opens: centred, 200 twips above the middle.
void centraFinestra(QWidget &finestra);
