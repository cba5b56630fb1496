#pragma once

#include "shared/ui/FinestraCaricata.h"

#include <QWidget>

class Collegamento;
class QLabel;
class QPushButton;

// The about box: the program's name and version, and the maker's mail address and web page,
// each opened by a click, or from the keyboard, in the desktop's own mail program or browser.
// Escape and Return close it. Modeless and ownerless: the launcher stays usable while it is open.
class Info final : public QWidget {
    Q_OBJECT
    friend class FinestraCaricata<Info>;

public:
    // The one box, created and shown when there is none, brought forward when there is.
    static Info &mostra();
    // The open box, or nullptr.
    static Info *aperta();

    static const QString Produttore;
    static const QString PostaProduttore;
    static const QString SitoProduttore;

    void annulla_Click();
    void VisibileInfo_Click();
    void VisibileWWW_Click();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    Info();
    void Form_Load();
    void Form_MouseMove();
    void VisibileInfo_MouseMove();
    void VisibileWWW_MouseMove();

    QPushButton *m_annulla = nullptr;
    Collegamento *m_visibileInfo = nullptr;
    Collegamento *m_visibileWWW = nullptr;
    QLabel *m_infoEmail = nullptr;
    QLabel *m_infoWeb = nullptr;
};
