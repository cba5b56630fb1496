#pragma once

#include <QObject>

#include <functional>

class QWidget;
class QWindow;

// Runs a window's activation handler when the window becomes the program's active window: at
// its first activation, and again each time after another window of the program was active.
// A message box or an input box shown meanwhile, a list or tooltip of the window's own, and
// another application taking the focus do not count as another window of the program.
class Attivazione final : public QObject {
    Q_OBJECT

public:
    Attivazione(QWidget &finestra, std::function<void()> formActivate);

    // Whether a window is one of the program's message or input boxes.
    static bool finestraDiMessaggio(const QWindow &finestra);

private:
    void cambiata(QWindow *finestra);

    QWidget &m_finestra;
    std::function<void()> m_formActivate;
    bool m_attivata = false;
    bool m_altraFinestraAttiva = false;
};
