#pragma once

#include "journal/CollegaFinestre.h"
#include "shared/ui/CarattereProgramma.h"
#include "shared/ui/Interfaccia.h"
#include "support/TerminazioneOsservata.h"

#include <QApplication>
#include <QtTest>

// QTEST_MAIN for the window tests, with the program's font, the program's ending forbidden outside
// the tests that expect it, and the windows wired to each other as the program wires them.
#define CONTABRIO_QTEST_MAIN(Classe)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        impostaCarattereProgramma();                                                               \
        preparaInterfaccia();                                                                      \
        vietaTerminazione();                                                                       \
        CollegaFinestre();                                                                         \
        Classe prova;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&prova, argc, argv);                                                   \
    }
