#pragma once

#include "journal/F_Contabrio.h"
#include "support/Controlli.h"

#include <QtTest>

// The program's journal as the launcher loads it (F_Contabrio::mostra), for the window tests
// that go through its load and activation.

// The loaded journal; the test ends when there is none.
inline F_Contabrio &giornaleCaricato()
{
    F_Contabrio *g = F_Contabrio::caricata();
    if (!g)
        qFatal("the journal is not loaded");
    return *g;
}

template <typename T = QWidget> T *controlloDelGiornale(const QString &nome)
{
    return trovaControllo<T>(giornaleCaricato(), nome);
}

// Loads the journal and waits for its first activation.
inline F_Contabrio &caricaGiornale()
{
    F_Contabrio &g = *F_Contabrio::mostra();
    if (!QTest::qWaitForWindowActive(&g))
        qFatal("the journal never became active");
    return g;
}
