#pragma once

#include "shared/StampaPagine.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The print preview: one page at a time, painted only when it comes into view, so a document of
// thousands of pages opens on its first page at once. The window owns its pages and goes away
// when it is closed.
class AnteprimaStampa final : public QWidget {
    Q_OBJECT

public:
    AnteprimaStampa(std::unique_ptr<SorgentePagine> pagine, const QString &titolo,
                    QWidget *proprietario = nullptr);
    ~AnteprimaStampa() override;

    int paginaCorrente() const { return m_pagina; }
    // Pages painted since the window opened (each page in view once per visit).
    int pagineDisegnate() const { return m_disegnate; }
    void vaiAPagina(int pagina);

private:
    void mostraPagina();
    void paginaDigitata();

    std::unique_ptr<SorgentePagine> m_pagine;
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
