#pragma once

#include <QPushButton>

// A push button whose caption, when it is wider than the button, goes on over more lines, broken
// between words, as the program's buttons were designed to show it: "Selezione Multipla" on two
// lines of a tall narrow button. A single word wider than the button is cut, as before. The
// caption itself (text(), the accessible name) stays as it was given.
class PulsanteACapo final : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // The caption as it is drawn in `larghezza` pixels of `carattere`: its lines joined by "\n".
    static QString righe(const QString &didascalia, const QFont &carattere, int larghezza);

protected:
    void paintEvent(QPaintEvent *evento) override;
};
