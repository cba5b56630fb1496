/*
 * Creates the caption box and the option buttons of an option group on a parent widget, converting
 * twips to pixels with inTwip.
 */
#include "GruppoOpzioni.h"

#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QLineEdit>
#include <QRadioButton>

QLineEdit *titoloGruppo(QWidget &genitore, const QString &nome, const QString &testo, int larghezza)
{
    auto *t = new QLineEdit(testo, &genitore);
    nomina(*t, nome, testo);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignCenter);
    t->setFont(arial(8, true));
    // The caption sits 30 twips below the top and spans the group's full width.
    t->setGeometry(inTwip(0, 30, larghezza, 285));
    return t;
}

QRadioButton *opzioneGruppo(QWidget &genitore, const QString &nome, const QString &didascalia,
                            int alto, int larghezza)
{
    // Options are indented by 90 twips and narrowed by the same amount, so they end at the group's
    // right edge.
    auto *o = conDidascalia<QRadioButton>(genitore, nome, didascalia,
                                          inTwip(90, alto, larghezza - 90, 270));
    o->setFont(arial(8, true));
    return o;
}
