#pragma once

#include <QLabel>

class QTextLayout;

// A label whose text goes on over as many lines as its width needs: broken between words, and
// inside a word too long for a whole line (a path), which a QLabel would cut. Its text, and so its
// accessible name, stays the text as given; only the drawing is broken into lines.
class EtichettaACapo final : public QLabel {
public:
    using QLabel::QLabel;

    // One line as wide as the whole text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    // Lays the text out in `larghezza` pixels; answers the height of its lines.
    int impagina(QTextLayout &impaginazione, int larghezza) const;
};
