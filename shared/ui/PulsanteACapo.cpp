#include "PulsanteACapo.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QTextOption>

QString PulsanteACapo::righe(const QString &didascalia, const QFont &carattere, int larghezza)
{
    if (QFontMetrics(carattere).horizontalAdvance(didascalia) <= larghezza)
        return didascalia;
    QTextLayout impaginazione(didascalia, carattere);
    QTextOption opzione;
    opzione.setWrapMode(QTextOption::WordWrap);
    impaginazione.setTextOption(opzione);
    QStringList linee;
    impaginazione.beginLayout();
    for (QTextLine linea = impaginazione.createLine(); linea.isValid();
         linea = impaginazione.createLine()) {
        linea.setLineWidth(larghezza);
        // The blanks a line breaks at are not drawn: they would push a centred line aside.
        QString testo = didascalia.mid(linea.textStart(), linea.textLength());
        while (testo.endsWith(QLatin1Char(' ')))
            testo.chop(1);
        linee.append(testo);
    }
    impaginazione.endLayout();
    return linee.join(QLatin1Char('\n'));
}

void PulsanteACapo::paintEvent(QPaintEvent *evento)
{
    if (!icon().isNull() || text().contains(QLatin1Char('\n'))) {
        QPushButton::paintEvent(evento);
        return;
    }
    // The style draws the button and its caption as it draws any button; only the caption's
    // lines are given to it already broken.
    QStylePainter pittore(this);
    QStyleOptionButton opzione;
    initStyleOption(&opzione);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, this);
    opzione.text = righe(opzione.text, font(), area.width());
    pittore.drawControl(QStyle::CE_PushButton, opzione);
}
