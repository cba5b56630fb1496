#pragma once

#include "shared/FileIni.h"
#include "support/ArchivioTemporaneo.h"

#include <QFile>
#include <QString>

// The two folders the launcher starts from, each of the test's own and removed with the object:
// the user's home (HOME and the desktop's folders under it) and the program's folder, where
// Contabrio.inf keeps the archive chosen last.
class CaseDiProva {
public:
    CaseDiProva()
    {
        qputenv("HOME", QFile::encodeName(m_casa.cartella()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa(QStringLiteral(".config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(casa(QStringLiteral(".local/share"))));
    }

    QString casa(const QString &relativo) const { return m_casa.percorso(relativo); }
    QString programma() const { return m_programma.cartella(); }
    QString programma(const QString &nome) const { return m_programma.percorso(nome); }

    // As a session that chose `nome` in `cartella` left the program's folder.
    void ricorda(const QString &cartella, const QString &nome) const
    {
        const QString inf = programma(QStringLiteral("Contabrio.inf"));
        ScriviValoreIni(inf, QStringLiteral("Database"), QStringLiteral("Percorso"), cartella);
        ScriviValoreIni(inf, QStringLiteral("Database"), QStringLiteral("Nome"), nome);
    }

private:
    CartellaTemporanea m_casa;
    CartellaTemporanea m_programma;
};
