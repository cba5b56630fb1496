#pragma once

class QWidget;

// Twips, the unit the windows' layouts are drawn in: 15 to a pixel.
constexpr int DaTwip(int twip) {
    return (twip + 7) / 15;
}

// Where a window with a load handler opens: centred on its screen, 200 twips above the middle.
void CentraFinestra(QWidget &finestra);
