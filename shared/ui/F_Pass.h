#pragma once

#include "shared/ControlloAccesso.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The password prompt of the start-up access check: a "#" for each typed character, Enter
// confirms. It only decides; the check ends the program on a wrong password or a cancel, once
// the prompt has closed.
class F_Pass final : public QDialog {
    Q_OBJECT

public:
    using Esito = EsitoRichiestaPassword;

    explicit F_Pass(QWidget *genitore = nullptr);
    Esito esito() const { return m_esito; }

    void Command1_Click();
    void Command2_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void Form_Load();
    void chiudiCon(Esito esito);

    Esito m_esito = Esito::Chiuso;
    QGroupBox *m_frame1 = nullptr;
    QLabel *m_label1 = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
};
