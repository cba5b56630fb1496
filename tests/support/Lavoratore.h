#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another copy of the program on the same archive: the worker program (tests/support/worker) as
// a real separate process. Closing its standard input ends the commands that hold the archive.
class Lavoratore {
public:
    // Only a safety net for a worker that hangs: the tests wait for lines, never for time.
    static constexpr int AttesaMassimaMs = 60000;

    explicit Lavoratore(const QStringList &argomenti)
        : Lavoratore(QStringLiteral(ARCHIVE_WORKER_PATH), argomenti)
    {
    }
    Lavoratore(const QString &programma, const QStringList &argomenti)
    {
        m_p.setProgram(programma);
        m_p.setArguments(argomenti);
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
        if (m_p.state() != QProcess::NotRunning && !m_p.waitForFinished(AttesaMassimaMs))
            return false;
        return m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
    }
    // Lets go of the archive without waiting for the worker to end.
    void rilasciaSenzaAttendere() { m_p.closeWriteChannel(); }

    void uccidi() // SIGKILL: no destructor, no rollback, nothing of the worker's runs
    {
        m_p.kill();
        m_p.waitForFinished(AttesaMassimaMs);
    }

    QString errori() { return QString::fromUtf8(m_p.readAllStandardError()); }

private:
    QProcess m_p;
};
