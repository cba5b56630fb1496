/*
 * Routes a control's events to the handlers set on its EventiControllo. The filter is the
 * control's child and is found again by di, so each control has only one. A handler left empty
 * lets its event through untouched.
 */
#include "EventiControllo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool spostamentoTraControlli(const QEvent &evento)
{
    // The cast holds only because the filter calls this for FocusIn and FocusOut.
    const auto motivo = static_cast<const QFocusEvent &>(evento).reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

} // namespace

EventiControllo::EventiControllo(QWidget &controllo)
    : QObject(&controllo)
{
    setObjectName(QStringLiteral("EventiControllo"));
    controllo.installEventFilter(this);
}

EventiControllo &EventiControllo::di(QWidget &controllo)
{
    // Only direct children are searched, so the filter of a child control is never taken for this
    // one's.
    if (auto *esistente =
            controllo.findChild<EventiControllo *>(QString(), Qt::FindDirectChildrenOnly))
        return *esistente;
    return *new EventiControllo(controllo);
}

bool EventiControllo::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (gotFocus && spostamentoTraControlli(*evento))
            gotFocus();
        break;
    case QEvent::FocusOut:
        if (lostFocus && spostamentoTraControlli(*evento))
            lostFocus();
        break;
    case QEvent::MouseButtonDblClick:
        if (dblClick) {
            dblClick();
            // The double-click is consumed: the control never sees it.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouseUp) {
            // Delivered straight to the control, past the filters, so that it changes first.
            oggetto->event(evento);
            mouseUp();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (keyPress)
            return keyPress(static_cast<QKeyEvent &>(*evento));
        break;
    case QEvent::KeyRelease:
        if (keyRelease) {
            oggetto->event(evento);
            keyRelease(static_cast<QKeyEvent &>(*evento));
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
