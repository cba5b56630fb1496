#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The schema creator: a window that is never shown. CreaDB_Click creates the archive at
// PercorsoArchivio when no file is there, runs the eight table checks (each creates what is
// missing and leaves what exists) and gives an archive of a version before 2.0.0 the field
// captions of its time. It reports nothing and never lets an error out.
//
// Every text written to the status line `riga` becomes a numbered row of the step log `Help`,
// "n.<number> <text>", numbered on across the runs of the process; writing the text the line
// already holds adds no row, and "COMANDO ESEGUITO" adds none.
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

    int ContatorePassi() const { return m_contatorePassi; }
    // The texts of the step log, in order.
    QStringList righeRegistro() const;

    // The archive the run falls back to when its path is not valid.
    static QString PercorsoArchivioPredefinito();

    // While one lives, a path that is not valid is passed over like any other failure: a run
    // that sets up one named archive (a new one) must never create or change the default one.
    class SenzaRipiegoPredefinito {
    public:
        SenzaRipiegoPredefinito();
        ~SenzaRipiegoPredefinito();
        SenzaRipiegoPredefinito(const SenzaRipiegoPredefinito &) = delete;
        SenzaRipiegoPredefinito &operator=(const SenzaRipiegoPredefinito &) = delete;

    private:
        bool m_prima;
    };

private:
    F_CreazioneDB();
    void Form_Load();
    void riga_Change(const QString &testo);
    void scriviRiga(const QString &testo);
    void eseguiPasso(const std::function<void()> &passo);

    int m_contatorePassi = 0;
    QLabel *m_titolo = nullptr;
    QLineEdit *m_riga = nullptr;
    QListWidget *m_help = nullptr;
    QPushButton *m_creaDB = nullptr;
    QPushButton *m_inserimentoParametriBase = nullptr;
    QPushButton *m_inserimentoParametriBaseSoloPrimaVolta = nullptr;
};
