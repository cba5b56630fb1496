#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The busy notice: "Attendere... Database Occupato". It closes itself 500 ms after it was
// loaded; the next busy error loads and shows it again.
class Attendere : public QWidget {
    Q_OBJECT
public:
    // Shows it modeless, loading it first when needed; a notice already showing stays as it is.
    static void mostra();
    static void ridisegna();
    // The loaded notice, or nullptr.
    static Attendere *caricata();

private:
    Attendere();
    static Attendere &carica();
    void Timer1_Timer();

    QLabel *m_label1;
    QTimer *m_timer1;
};
