#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QWindow;

// The launcher: the program's first window, where the user chooses the archive folder and one
// archive in it, creates or compacts an archive, sets its backup folder, and hands it to the
// journal. It stays alive, hidden while the journal is shown, until the program ends.
//
// Its code is split by job: AvvioSelezione.cpp builds the window; AvvioSelezione_Avvio.cpp holds
// the load, the activation and the carry-overs from an older installation;
// AvvioSelezione_Scelta.cpp the folder, the list and OK; AvvioSelezione_Gestione.cpp the new
// archive, the compaction and the backup settings; AvvioSelezione_Info.cpp the update request
// and the about box.
class AvvioSelezione final : public QWidget {
    Q_OBJECT

public:
    // The program folder is the executable's; tests give a folder of their own.
    explicit AvvioSelezione(const QString &cartellaEseguibile);
    ~AvvioSelezione() override;

    void Form_Activate();

    void AggiornaDBPath_e_Variabili();
    void ApriChiudiImpostazioni(bool apri);
    void MemorizzaPercorso();
    void ControllaEsistenzaFileInf();
    void ControllaPercorsoArchivio();
    bool ControlloNomeDbOk(const QString &nome);
    void CaricaImpostazioniBackup();
    void MemorizzaPercorsoBackup();

    void Percorso_Change();
    void OK_Click();
    void annulla_Click();
    void Impostazioni_Click();
    void ApriCartellaArchivi_Click();
    void ReImpostaPercorso_Click();
    void SelezionaPercorso_Click();
    void TimerRefresh_Timer();
    void CreaNuovoArchivio_Click();
    void OttimizzaArchivio_Click();
    void SalvataggioAutomatico_Click();
    void SelezionaPercorsoBackup_Click();
    void ApriCartellaBakcup_Click();
    void Backup_Click();
    void AggiornamentoOnLine_Click();
    void MostraInfo_Click();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // Construction (AvvioSelezione.cpp).
    void costruisciParteSuperiore();
    void costruisciPannello();
    void dimensionaMessaggio();
    void collega();

    void Form_Load();
    void finestraAttivaCambiata(QWindow *finestra);
    void ritornoDalGiornale();

    // The labels' captions: a change runs the label's change handling, as a user's would.
    void impostaNome(const QString &testo);
    void impostaPercorso(const QString &testo);
    void impostaMessaggio(const QString &testo);
    void Nome_Change();
    void Messaggio_Change();
    void CartellaArchivi_Click();
    void aggiornaOK();
    void selezionaRiga(int riga);
    QString fileInstallazione() const;

    const QString m_cartellaEseguibile;
    bool m_sceltaDaRipristinare = false;
    bool m_impostazioniAperte = false;
    // What had the program's focus before: the launcher itself, or one of its dialogs.
    bool m_ultimaEraQuesta = false;
    bool m_ultimaEraDialogo = false;

    QWidget *m_picture1 = nullptr;
    QListWidget *m_cartellaArchivi = nullptr;
    QLabel *m_nome = nullptr;
    QLabel *m_messaggio = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_annulla = nullptr;
    QPushButton *m_impostazioni = nullptr;
    QPushButton *m_mostraInfo = nullptr;
    QPushButton *m_aggiornamentoOnLine = nullptr;
    QTimer *m_timerRefresh = nullptr;
    QFrame *m_primaLinea = nullptr;
    QLabel *m_percorso = nullptr;
    QPushButton *m_apriCartellaArchivi = nullptr;
    QPushButton *m_reImpostaPercorso = nullptr;
    QPushButton *m_selezionaPercorso = nullptr;
    QPushButton *m_creaNuovoArchivio = nullptr;
    QPushButton *m_ottimizzaArchivio = nullptr;
    QLabel *m_labelBackup = nullptr;
    QLabel *m_percorsoBackup = nullptr;
    QCheckBox *m_salvataggioAutomatico = nullptr;
    QPushButton *m_apriCartellaBakcup = nullptr;
    QPushButton *m_backup = nullptr;
    QPushButton *m_selezionaPercorsoBackup = nullptr;
};
