#pragma once

#include <QApplication>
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

// The name of the control that has the focus, or "" when none has.
inline QString nomeFuoco()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}
