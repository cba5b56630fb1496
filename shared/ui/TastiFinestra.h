#pragma once

#include <Qt>

class QAbstractButton;
class QWidget;

// The desktop's keys on a window: a key that none of its controls takes for itself (an open
// list closes on Escape, a link opens on Return) presses one of the window's buttons, so it does
// just what a click on that button does, questions included. A disabled button stays unpressed.
void tastoPremePulsante(QWidget &finestra, Qt::Key tasto, QAbstractButton &pulsante);

// Escape closes the window through its close button.
void escPreme(QWidget &finestra, QAbstractButton &chiudi);

// Return, and the keypad's Enter, press the window's button.
void invioPreme(QWidget &finestra, QAbstractButton &pulsante);
