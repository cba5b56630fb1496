#pragma once

#include <QList>
#include <QPushButton>

#include <initializer_list>

// Disables the buttons that would close or save the configuration window while an action works
// on the archive, and enables them again when it ends.
class PulsantiSospesi {
public:
    explicit PulsantiSospesi(std::initializer_list<QPushButton *> pulsanti)
        : m_pulsanti(pulsanti)
    {
        for (QPushButton *p : m_pulsanti)
            p->setEnabled(false);
    }
    ~PulsantiSospesi()
    {
        for (QPushButton *p : m_pulsanti)
            p->setEnabled(true);
    }
    PulsantiSospesi(const PulsantiSospesi &) = delete;
    PulsantiSospesi &operator=(const PulsantiSospesi &) = delete;

private:
    QList<QPushButton *> m_pulsanti;
};
