#pragma once

#include <QProcess>
#include <QString>

// Another copy of the program (the worker program, which the core tests know by
// ARCHIVE_WORKER_PATH) holding an archive open until the object goes.
class ProcessoDetentore {
public:
    static constexpr int AttesaMassimaMs = 30000;

    ProcessoDetentore(const QString &programma, const QString &percorso)
    {
        m_p.setProgram(programma);
        m_p.setArguments({QStringLiteral("tieni"), percorso});
        m_p.start();
    }
    ~ProcessoDetentore()
    {
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(AttesaMassimaMs))
            m_p.kill();
        m_p.waitForFinished(AttesaMassimaMs);
    }
    ProcessoDetentore(const ProcessoDetentore &) = delete;
    ProcessoDetentore &operator=(const ProcessoDetentore &) = delete;

    // Waits until the archive is open in the other process.
    bool pronto()
    {
        while (!m_p.canReadLine()) {
            if (!m_p.waitForReadyRead(AttesaMassimaMs))
                return false;
        }
        return QString::fromUtf8(m_p.readLine()).trimmed() == QLatin1String("pronto");
    }

private:
    QProcess m_p;
};
