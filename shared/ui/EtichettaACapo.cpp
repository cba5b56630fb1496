/*
 * Draws a label's text wrapped over as many lines as its width needs. impagina lays the text out
 * at a given width and returns its height; heightForWidth and paintEvent both use it, so the
 * height a layout asks for matches what is painted. sizeHint reports the one-line width, and the
 * minimum width of 0 lets a layout narrow the label and make it wrap.
 */
#include "EtichettaACapo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

int EtichettaACapo::impagina(QTextLayout &impaginazione, int larghezza) const
{
    impaginazione.setText(text());
    impaginazione.setFont(font());
    QTextOption opzione(alignment());
    // A word longer than the line is broken anywhere, so no text runs past the width.
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    impaginazione.setTextOption(opzione);
    const qreal interlinea = QFontMetricsF(font()).lineSpacing();
    qreal alto = 0;
    impaginazione.beginLayout();
    for (QTextLine linea = impaginazione.createLine(); linea.isValid();
         linea = impaginazione.createLine()) {
        linea.setLineWidth(larghezza);
        linea.setPosition(QPointF(0, alto));
        // Each line advances by the font's line spacing, so three lines at 15.2 give 45.6, rounded
        // up to 46.
        alto += interlinea;
    }
    impaginazione.endLayout();
    return int(std::ceil(alto));
}

QSize EtichettaACapo::sizeHint() const
{
    // Measured by the same layout that draws it, so that this width holds it on one line.
    QTextLayout impaginazione(text(), font());
    impaginazione.beginLayout();
    QTextLine linea = impaginazione.createLine();
    qreal larghezza = 0;
    if (linea.isValid()) {
        // Allowing as many columns as the text has characters keeps it all on one line, so its
        // natural width is the full one-line width.
        linea.setNumColumns(int(text().size()));
        larghezza = linea.naturalTextWidth();
    }
    impaginazione.endLayout();
    return QSize(int(std::ceil(larghezza)) + 1, QFontMetrics(font()).lineSpacing())
        .grownBy(contentsMargins());
}

QSize EtichettaACapo::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

int EtichettaACapo::heightForWidth(int larghezza) const
{
    const QMargins m = contentsMargins();
    QTextLayout impaginazione;
    // When the margins take the whole width, the layout still gets a width of 1.
    return impagina(impaginazione, std::max(1, larghezza - m.left() - m.right())) + m.top() +
           m.bottom();
}

void EtichettaACapo::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    QTextLayout impaginazione;
    const int alto = impagina(impaginazione, std::max(1, area.width()));
    QPainter pittore(this);
    pittore.setPen(palette().color(foregroundRole()));
    // The text is centred vertically; when it is taller than the area, it starts at the top.
    const int sopra = area.top() + std::max(0, (area.height() - alto) / 2);
    impaginazione.draw(&pittore, QPointF(area.left(), sopra));
}
