#pragma once

#include "archive/CreazioneArchivio.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The schema creator: a window that is never shown, over the creation routine
// (CreazioneArchivio.h). CreaDB_Click runs it on PercorsoArchivio; the status line `riga` and the
// step log `Help` show the process's step log, and a text written to the status line goes into
// that log as the routine's own steps do.
class F_CreazioneDB final : public QWidget {
    Q_OBJECT

public:
    // The one window of the process, loaded hidden on first use and never unloaded.
    static F_CreazioneDB &istanza();

    void CreaDB_Click();
    // The new archive's account list and captions; the launcher runs it after CreaDB_Click.
    void InserimentoParametriBaseSoloPrimaVolta_Click();
    // The captions of an old version's upgrade, when VersioneArchivio reads below 200.
    void InserimentoParametriBase_Click();

    int ContatorePassi() const { return CreazioneArchivio::Registro::delProcesso().contatore(); }
    // The texts of the step log, in order.
    QStringList righeRegistro() const;

    // The archive the run falls back to when its path is not valid.
    static QString PercorsoArchivioPredefinito()
    {
        return CreazioneArchivio::PercorsoPredefinito();
    }

    using SenzaRipiegoPredefinito = CreazioneArchivio::SenzaRipiegoPredefinito;

private:
    F_CreazioneDB();
    void Form_Load();
    void riga_Change(const QString &testo);
    // Shows the log's rows written since the window last showed it.
    void mostraRegistro();

    QLabel *m_titolo = nullptr;
    QLineEdit *m_riga = nullptr;
    QListWidget *m_help = nullptr;
    QPushButton *m_creaDB = nullptr;
    QPushButton *m_inserimentoParametriBase = nullptr;
    QPushButton *m_inserimentoParametriBaseSoloPrimaVolta = nullptr;
};
