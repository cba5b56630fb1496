#pragma once

#include "support/FinestreDelProgramma.h"
#include "support/MessaggiScriptati.h"

#include <QObject>

#include <memory>

// A window test over the program's windows (FinestreDelProgramma): each test function finds them
// on a fresh archive, with its message boxes answered from a script, and leaves none open.
class ProvaSulleFinestre : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<FinestreDelProgramma> m_finestre;
    std::unique_ptr<MessaggiScriptati> m_messaggi;

private slots:
    void init()
    {
        m_finestre = std::make_unique<FinestreDelProgramma>();
        m_messaggi = std::make_unique<MessaggiScriptati>();
    }
    // The windows close first: closing one may still show a message.
    void cleanup()
    {
        m_finestre.reset();
        m_messaggi.reset();
    }
};
