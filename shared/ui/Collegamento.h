#pragma once

#include <QLabel>

// A link on a window: its text, which a click, or Return or Space while it has the focus, follows.
// Tab stops on it, and a screen reader reads it as a link it can follow.
class Collegamento final : public QLabel {
    Q_OBJECT

public:
    Collegamento(const QString &nome, const QString &testo, QWidget &genitore);

    // Follows the link, as a click does.
    void segui();

signals:
    void seguito();
    // The link took or lost the focus.
    void fuoco(bool preso);

protected:
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
};
