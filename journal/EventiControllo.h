#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// The handlers a control of the journal reacts with: gaining and losing the focus, a key press,
// a double-click. Each file of the window attaches the handlers of its own controls here, so no
// single event filter has to know them all.
//
// Focus that comes and goes with the whole window (another window, a message box, a combo's
// list opening) is not a move between the window's controls, and runs no handler.
class EventiControllo final : public QObject {
    Q_OBJECT

public:
    // The handlers of a control, created with it on first use.
    static EventiControllo &di(QWidget &controllo);

    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    std::function<void()> dblClick;
    // True when the handler consumed the key, so the control never sees it.
    std::function<bool(QKeyEvent &)> keyPress;
    // A key released over the control, after the control has taken it.
    std::function<void(QKeyEvent &)> keyRelease;
    // A mouse button released over the control, or after a press on it: runs once the control
    // has taken the release, so a check box or an option already shows its new value. A change
    // made with the keyboard never runs it.
    std::function<void()> mouseUp;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    explicit EventiControllo(QWidget &controllo);
};
