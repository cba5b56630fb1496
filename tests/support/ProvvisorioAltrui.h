#pragma once

#include "support/Lavoratore.h"

#include <QDateTime>
#include <QFile>
#include <QString>

// A provisional file (db::FileProvvisorio) for `destinazione` that another copy of the program
// made, a real separate process: it stays while that copy runs, and a killed copy leaves it.
class ProvvisorioAltrui {
public:
    explicit ProvvisorioAltrui(const QString &destinazione)
        : m_copia({QStringLiteral("provvisorio"), destinazione})
        , m_percorso(m_copia.riga())
    {
    }

    const QString &percorso() const { return m_percorso; }

    // SIGKILL: the file stays behind, as after a crash or a power cut.
    void uccidi() { m_copia.uccidi(); }

private:
    Lavoratore m_copia;
    QString m_percorso;
};

// Makes a file look untouched for a day, as a leftover of an earlier day does.
inline bool invecchia(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                            QFileDevice::FileModificationTime);
}
