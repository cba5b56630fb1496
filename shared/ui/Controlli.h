#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The conventions every control of the program's windows follows.

// Gives a control its name, and its accessible name: its caption, or its own name while it has
// none. Tests and screen readers find controls by these.
void nomina(QWidget &controllo, const QString &nome, const QString &didascalia = {});

// Makes a control's accessible name the caption it now shows, or its own name while the caption
// is empty. Every change of a caption goes through here, so a screen reader never reads a caption
// the screen no longer shows.
void nomeDaDidascalia(QWidget &controllo, const QString &didascalia);

// Changes a control's caption at run time, its accessible name with it.
template <typename Controllo> void impostaDidascalia(Controllo &controllo, const QString &testo)
{
    controllo.setText(testo);
    nomeDaDidascalia(controllo, testo);
}

// Changes a window's title, its accessible name with it.
void impostaTitolo(QWidget &finestra, const QString &titolo);

// A window whose title bar shows no text. The desktop would show the program's name in place of
// an empty title, so the title is one blank; a screen reader reads `nome` for the window, the
// heading the user sees on it.
void titoloVuoto(QWidget &finestra, const QString &nome);

// A tooltip is also the control's accessible description.
void impostaSuggerimento(QWidget &controllo, const QString &testo);

// What a control does, for a screen reader, where its caption does not say it: a caption of one
// sign ("C", "»", "+") or a picture. The caption stays the control's name, and a tooltip keeps
// its text.
void impostaDescrizione(QWidget &controllo, const QString &descrizione);

// The background of a control. A box, a list or a button is filled with it where the user types
// or presses; a window, a label, a frame or a bare area paints all of itself with it.
void impostaSfondo(QWidget &controllo, const QColor &colore);

// The colour of a control's text, whatever kind of control it is.
void impostaColoreTesto(QWidget &controllo, const QColor &colore);

QFont arial(qreal punti, bool grassetto = false);

// A label with its caption and place. Its text is always shown as plain text: captions come from
// the user's settings and are never markup.
QLabel *etichetta(QWidget &genitore, const QString &nome, const QString &testo, const QRect &posto);

// A control that shows its caption (a check box, an option button), with its name and place.
template <typename Controllo>
Controllo *conDidascalia(QWidget &genitore, const QString &nome, const QString &didascalia,
                         const QRect &posto)
{
    auto *c = new Controllo(didascalia, &genitore);
    nomina(*c, nome, didascalia);
    c->setGeometry(posto);
    return c;
}

// A push button with its caption, place and tooltip. It never presses itself on Enter: Enter
// moves along the windows' fields. A caption wider than the button goes on over more lines
// (PulsanteACapo).
QPushButton *pulsante(QWidget &genitore, const QString &nome, const QString &didascalia,
                      const QRect &posto = {}, const QString &suggerimento = {});

// Makes a list box one the user may also type in, as every such box of the program behaves: the
// text stays exactly as typed, never completed from the list, and Enter never adds it to the
// list. Its line takes the box's name as its accessible name.
void rendiModificabile(QComboBox &elenco);
