#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// The calendar a date box opens on a double-click: one month as a grid of day buttons. Its only
// output is the date confirmed when it closes (dataScelta).
class F_Calendario final : public QDialog {
    Q_OBJECT

public:
    explicit F_Calendario(QWidget *genitore = nullptr);

    // Opens the calendar over the window of a date box and waits until it closes. Returns the
    // confirmed date as dd/mm/yyyy, or the empty text when nothing was confirmed and the box must
    // keep what it holds.
    static QString Scegli(QWidget *casella);

    // The date confirmed as dd/mm/yyyy; empty while none is, and after a close without one.
    QString dataScelta() const { return m_dataScelta; }

    // Cancel, Escape and the close button all end here: nothing confirmed.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    static constexpr int NumeroPulsanti = 43; // giorno(0), never shown, and the 42 of the grid

    void costruisciControlli();
    void Form_Load();
    void PreparaCalandario();
    void CompilaCalendario();

    void Anno_Click();
    void Mese_Click();
    void giorno_Click(int indice);
    void prec_Click();
    void succ_Click();
    void spostaMese(int verso);
    void oggi_Click();
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();

    void completaMeseEAnno();
    void mostraMese(int anno, int mese);
    void impostaDatasel(const QString &testo);

    bool m_caricata = false;
    QString m_dataScelta;
    QPushButton *m_prec = nullptr;
    QPushButton *m_oggi = nullptr;
    QPushButton *m_succ = nullptr;
    QComboBox *m_mese = nullptr;
    QComboBox *m_anno = nullptr;
    QLabel *m_lunMarMer = nullptr;
    QLabel *m_datasel = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QTimer *m_timer1 = nullptr;
    std::array<QPushButton *, NumeroPulsanti> m_giorno{};
};
