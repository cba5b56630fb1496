#pragma once

#include "app/CollegaFinestre.h"
#include "shared/db/FileProvvisorio.h"
#include "shared/ui/CarattereProgramma.h"
#include "shared/ui/Interfaccia.h"
#include "support/TerminazioneOsservata.h"

#include <QApplication>
#include <QtTest>

// QTEST_MAIN for the window tests, started as the program starts: with the program's font, a
// file-size limit told as a failed write rather than ending the process, the program's ending
// forbidden outside the tests that expect it, and the windows wired to each other as the program
// wires them.
#define CONTABRIO_QTEST_MAIN(Classe)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        db::ignoraSegnaleLimiteFile();                                                             \
        QApplication app(argc, argv);                                                              \
        preparaInterfaccia();                                                                      \
        vietaTerminazione();                                                                       \
        CollegaFinestre();                                                                         \
        Classe prova;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&prova, argc, argv);                                                   \
    }
