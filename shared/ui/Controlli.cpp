/*
 * Helpers that give each control the program's conventions: an object name with a matching
 * accessible name, titles, tooltips, palette colours, and buttons that are made as PulsanteACapo.
 * They change only the widget they are given and its palette.
 */
#include "Controlli.h"

#include "PulsanteACapo.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

void nomina(QWidget &controllo, const QString &nome, const QString &didascalia)
{
    controllo.setObjectName(nome);
    nomeDaDidascalia(controllo, didascalia);
}

void nomeDaDidascalia(QWidget &controllo, const QString &didascalia)
{
    // An empty caption falls back to the object name, so a screen reader never gets an empty name.
    controllo.setAccessibleName(didascalia.isEmpty() ? controllo.objectName() : didascalia);
}

void impostaTitolo(QWidget &finestra, const QString &titolo)
{
    finestra.setWindowTitle(titolo);
    nomeDaDidascalia(finestra, titolo);
}

void titoloVuoto(QWidget &finestra, const QString &nome)
{
    finestra.setWindowTitle(QStringLiteral(" "));
    finestra.setAccessibleName(nome);
}

void impostaSuggerimento(QWidget &controllo, const QString &testo)
{
    controllo.setToolTip(testo);
    controllo.setAccessibleDescription(testo);
}

void impostaDescrizione(QWidget &controllo, const QString &descrizione)
{
    controllo.setAccessibleDescription(descrizione);
}

namespace {

// Where the style paints a control's background from the Base or the Button colour; every other
// widget stands on its Window colour, which it paints only when asked to fill its background.
bool riempieDaSe(const QWidget &w)
{
    // A top-level window is always excluded, so a window always takes the Window colour and fills
    // its background.
    return !w.isWindow() &&
           (qobject_cast<const QAbstractButton *>(&w) || qobject_cast<const QLineEdit *>(&w) ||
            qobject_cast<const QComboBox *>(&w) || qobject_cast<const QAbstractScrollArea *>(&w) ||
            qobject_cast<const QAbstractSpinBox *>(&w));
}

} // namespace

void impostaSfondo(QWidget &controllo, const QColor &colore)
{
    QPalette tavolozza = controllo.palette();
    // A QLineEdit, for example, gets Base and Button, while a QLabel gets Window and an automatic
    // fill.
    if (riempieDaSe(controllo)) {
        tavolozza.setColor(QPalette::Base, colore);
        tavolozza.setColor(QPalette::Button, colore);
    } else {
        // Only the Window colour: a window's palette reaches its controls, whose boxes and
        // buttons keep their own colours.
        tavolozza.setColor(QPalette::Window, colore);
        controllo.setAutoFillBackground(true);
    }
    controllo.setPalette(tavolozza);
}

void impostaColoreTesto(QWidget &controllo, const QColor &colore)
{
    QPalette tavolozza = controllo.palette();
    // These three roles cover a label's text, a box's typed text and a button's caption.
    tavolozza.setColor(QPalette::WindowText, colore);
    tavolozza.setColor(QPalette::Text, colore);
    tavolozza.setColor(QPalette::ButtonText, colore);
    controllo.setPalette(tavolozza);
}

QFont arial(qreal punti, bool grassetto)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(punti);
    font.setBold(grassetto);
    return font;
}

QLabel *etichetta(QWidget &genitore, const QString &nome, const QString &testo, const QRect &posto)
{
    auto *l = new QLabel(testo, &genitore);
    nomina(*l, nome, testo);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(posto);
    return l;
}

QPushButton *pulsante(QWidget &genitore, const QString &nome, const QString &didascalia,
                      const QRect &posto, const QString &suggerimento)
{
    auto *p = new PulsanteACapo(didascalia, &genitore);
    nomina(*p, nome, didascalia);
    // Without autoDefault, Enter in a dialog does not press the button.
    p->setAutoDefault(false);
    // A null rectangle, the default, leaves the geometry to a layout, as the preview's toolbar
    // does.
    if (!posto.isNull())
        p->setGeometry(posto);
    if (!suggerimento.isEmpty())
        impostaSuggerimento(*p, suggerimento);
    return p;
}

void rendiModificabile(QComboBox &elenco)
{
    elenco.setEditable(true);
    // With no completer and NoInsert, typed text is neither completed nor added to the list.
    elenco.setCompleter(nullptr);
    elenco.setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() exists only once the box is editable, so this must follow setEditable(true).
    elenco.lineEdit()->setAccessibleName(elenco.objectName());
}
