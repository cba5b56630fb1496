#pragma once

#include "shared/ui/Twips.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

// Small helpers with which the journal's files build their controls the same way: geometry in
// twips, the object and accessible names, tool tips and colours.
namespace Controlli {

inline QRect inTwip(int sinistra, int alto, int larghezza, int altezza)
{
    return {twips(sinistra), twips(alto), twips(larghezza), twips(altezza)};
}

inline QFont arial(qreal punti, bool grassetto)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(punti);
    font.setBold(grassetto);
    return font;
}

// A control's accessible name is its caption, or its own name while it has none.
inline void nomina(QWidget &controllo, const QString &nome, const QString &didascalia = {})
{
    controllo.setObjectName(nome);
    controllo.setAccessibleName(didascalia.isEmpty() ? nome : didascalia);
}

inline void impostaSuggerimento(QWidget &controllo, const QString &testo)
{
    controllo.setToolTip(testo);
    controllo.setAccessibleDescription(testo);
}

inline void impostaSfondo(QWidget &controllo, const QColor &colore)
{
    QPalette tavolozza = controllo.palette();
    tavolozza.setColor(QPalette::Base, colore);
    tavolozza.setColor(QPalette::Button, colore);
    controllo.setPalette(tavolozza);
}

inline void impostaColoreTesto(QWidget &controllo, const QColor &colore)
{
    QPalette tavolozza = controllo.palette();
    tavolozza.setColor(QPalette::WindowText, colore);
    tavolozza.setColor(QPalette::Text, colore);
    tavolozza.setColor(QPalette::ButtonText, colore);
    controllo.setPalette(tavolozza);
}

} // namespace Controlli
