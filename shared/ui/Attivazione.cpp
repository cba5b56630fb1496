/*
 * Watches the application's focus-window changes and calls formActivate when the watched window is
 * activated for the first time, or after another window of the program was active. It is parented
 * to the window, so it goes away with it.
 */
#include "Attivazione.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

Attivazione::Attivazione(QWidget &finestra, std::function<void()> formActivate)
    : QObject(&finestra)
    , m_finestra(finestra)
    , m_formActivate(std::move(formActivate))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Attivazione::cambiata);
}

bool Attivazione::finestraDiMessaggio(const QWindow &finestra)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == &finestra)
            return qobject_cast<QMessageBox *>(w) || qobject_cast<QInputDialog *>(w);
    }
    return false;
}

void Attivazione::cambiata(QWindow *finestra)
{
    // A null window means the focus left the program, so it does not count.
    if (!finestra || finestra->type() == Qt::Popup || finestra->type() == Qt::ToolTip)
        return;
    if (finestra != m_finestra.windowHandle()) {
        if (!finestraDiMessaggio(*finestra))
            m_altraFinestraAttiva = true;
        return;
    }
    // Coming back from a message box leaves the flag unset, so the handler is not called again.
    if (m_attivata && !m_altraFinestraAttiva)
        return;
    m_attivata = true;
    m_altraFinestraAttiva = false;
    m_formActivate();
}
