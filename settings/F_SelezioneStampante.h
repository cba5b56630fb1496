#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// The choice of the archive's default printer for the journal print, over the system's printer
// list. A pick from the list is stored at once and the shared printer variables follow it;
// Delete or Backspace store "no printer". Typing, the arrow keys and the mouse wheel store
// nothing and change no choice. Closing undoes nothing.
class F_SelezioneStampante final : public QDialog {
    Q_OBJECT

public:
    explicit F_SelezioneStampante(QWidget *proprietario = nullptr);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Load();
    void prnDocs_Click();
    // True when the key was consumed.
    bool prnDocs_KeyDown(int tasto);

    QComboBox *m_prnDocs = nullptr;
    QPushButton *m_fine = nullptr;
};
