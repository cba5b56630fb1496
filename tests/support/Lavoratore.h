#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// A worker process of the tests (tests/support/worker): another copy of the program working on
// the same files.

// Only a safety net for a worker that hangs: the tests wait for lines, never for time.
inline constexpr int AttesaMassimaMs = 60000;

// One worker process. Closing its standard input ends the commands that hold the archive.
class Lavoratore {
public:
    // `nelFiglio` runs in the new process before the worker starts (to become another user).
    explicit Lavoratore(const QStringList &argomenti, std::function<void()> nelFiglio = {})
    {
        m_p.setProgram(QStringLiteral(ARCHIVE_WORKER_PATH));
        m_p.setArguments(argomenti);
        if (nelFiglio)
            m_p.setChildProcessModifier(nelFiglio);
        m_p.start();
    }
    ~Lavoratore()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(AttesaMassimaMs)) {
            m_p.kill();
            m_p.waitForFinished(AttesaMassimaMs);
        }
    }
    Lavoratore(const Lavoratore &) = delete;
    Lavoratore &operator=(const Lavoratore &) = delete;

    // The next line the worker prints; empty when it ended without one.
    QString riga()
    {
        while (!m_p.canReadLine()) {
            if (!m_p.waitForReadyRead(AttesaMassimaMs) && !m_p.canReadLine())
                return {};
        }
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }

    // Ends a holder the ordinary way and tells whether it ended well.
    bool rilascia()
    {
        m_p.closeWriteChannel();
        return m_p.waitForFinished(AttesaMassimaMs) && m_p.exitStatus() == QProcess::NormalExit &&
               m_p.exitCode() == 0;
    }

    void uccidi() // SIGKILL: no destructor, no rollback, nothing of the worker's runs
    {
        m_p.kill();
        m_p.waitForFinished(AttesaMassimaMs);
    }

    QString errori() { return QString::fromUtf8(m_p.readAllStandardError()); }

private:
    QProcess m_p;
};
