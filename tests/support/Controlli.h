#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Finding a window's controls by name in the window tests; a missing control stops the test
// program, since every later step would test nothing.
template <typename T = QWidget> T *trovaControllo(const QWidget &finestra, const QString &nome)
{
    auto *c = finestra.findChild<T *>(nome);
    if (!c)
        qFatal("no control %s", qPrintable(nome));
    return c;
}

// A click on the control named `nome` in `finestra`, in its middle.
inline void clic(const QWidget &finestra, const QString &nome)
{
    QTest::mouseClick(trovaControllo(finestra, nome), Qt::LeftButton);
}

// A click on the circle of the option named `nome`: the middle of a wide option with a short
// caption is outside what a click picks.
inline void scegliOpzione(const QWidget &finestra, const QString &nome)
{
    QWidget *opzione = trovaControllo(finestra, nome);
    QTest::mouseClick(opzione, Qt::LeftButton, {}, QPoint(6, opzione->height() / 2));
}

// Types `testo` into `controllo` key by key, as a keyboard does. A sign QTest has no key for
// comes as a layout sends it: an accented letter from a key of its own, anything else ("€") with
// its text alone.
inline void digitaTasti(QWidget *controllo, const QString &testo)
{
    for (const QChar c : testo) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(controllo, char(c.unicode()));
            continue;
        }
        const auto tasto = c.isLetter() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, controllo, tasto, QString(c), Qt::NoModifier);
    }
}

// The name of the control that has the focus, or "" when none has.
inline QString nomeFuoco()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}
