#pragma once

#include "shared/StampaPagine.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The print preview: one page at a time, painted only when it comes into view, so a document of
// thousands of pages opens on its first page at once. It prints the very pages it shows on the
// printer it was given, and Escape closes it. The window owns its pages and goes away when it is
// closed.
class AnteprimaStampa final : public QWidget {
    Q_OBJECT

public:
    // `stampante`: the CUPS queue its print button prints on.
    AnteprimaStampa(std::unique_ptr<SorgentePagine> pagine, const QString &titolo,
                    QWidget *proprietario = nullptr, const QString &stampante = {});
    ~AnteprimaStampa() override;

    int paginaCorrente() const { return m_pagina; }
    // Pages painted since the window opened (each page in view once per visit).
    int pagineDisegnate() const { return m_disegnate; }
    void vaiAPagina(int pagina);

private:
    void mostraPagina();
    void paginaDigitata();
    void stampa();

    std::unique_ptr<SorgentePagine> m_pagine;
    QString m_stampante;
    int m_numeroPagine = 0;
    int m_pagina = -1;
    int m_disegnate = 0;
    QScrollArea *m_area = nullptr;
    QLabel *m_foglio = nullptr;
    QLineEdit *m_numero = nullptr;
    QLabel *m_totale = nullptr;
    QPushButton *m_primo = nullptr;
    QPushButton *m_precedente = nullptr;
    QPushButton *m_successivo = nullptr;
    QPushButton *m_ultimo = nullptr;
};

// Where a window that would like `voluta` goes on a screen whose free part is `disponibile`,
// leaving room for the frame the desktop draws around it (`cornice`): as large as it likes, or as
// the screen allows, and centred there.
QRect GeometriaNelloSchermo(const QSize &voluta, const QRect &disponibile, const QMargins &cornice);
