#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

// The plain tests run without an application object; those that paint text, ask for printers or
// run the network's events make one the first time. Always the GUI one: one process runs the
// plain tests in any order, and a plain core application made first would leave the painting
// tests without fonts.
inline void assicuraApplicazione()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char nome[] = "core_tests";
    static char *argv[] = {nome, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication applicazione(argc, argv);
}
