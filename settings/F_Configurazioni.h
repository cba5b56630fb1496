#pragma once

#include "archive/RecordConfigurazione.h"

#include <QByteArray>
#include <QHash>
#include <QWidget>

#include "shared/db/ErroreDb.h"

#include <optional>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The configuration window: the company header, the print switches, the logo, the default
// printer, the backup folder and switch, and the program password, over the archive's
// configuration record. Its public actions may be called while it is not loaded: the call then
// loads it hidden first, and that load runs the start-up access check (unless the archive was
// just verified), ending the program when access is refused.
//
// Its code is split by job: F_Configurazioni.cpp holds its life (load, close, the archive
// creation); F_Configurazioni_Layout.cpp builds the panels; F_Configurazioni_Dati.cpp moves the
// record between the archive and the controls; F_Configurazioni_Logo.cpp and
// F_Configurazioni_Password.cpp hold the logo and the password panels.
class F_Configurazioni final : public QWidget {
    Q_OBJECT

public:
    // The loaded window, loading it hidden when it is not. While its load is running (the access
    // check of the load may call the archive-creation action) the same window is given back,
    // not loaded again.
    static F_Configurazioni &istanza();
    // The loaded window, or nullptr; loads nothing.
    static F_Configurazioni *caricata();
    // Unloads the window.
    static void scarica();
    // Hides the loaded window and unloads it once the current event is over.
    static void scaricaDopo();

    // What "Chiudi" runs to unload the journal window and show it loaded afresh. The default
    // one works on the program's journal window through AzioniGiornale; tests may install their
    // own, and an empty function puts the default back.
    using RicaricaGiornale = std::function<void()>;
    static void impostaRicaricaGiornale(RicaricaGiornale ricarica);

    // The archive-creation action: creates or completes the archive at PercorsoArchivio through
    // the creation routine (archive/CreazioneArchivio.h), with "Chiudi" and "Salva
    // Configurazione" disabled meanwhile.
    void Command2_Click();
    // The archive-creation action as the other windows call it: loads the window hidden when it
    // is not loaded, then runs Command2_Click. A load made for this action does not tell the
    // user to create the archive: the action is about to do just that.
    // Answers whether the archive came out with every column.
    static bool CreaArchivio();
    // The archive-path panel (F_Configurazioni_PercorsoArchivio.cpp), on a panel never shown:
    // "Default" puts the default archive in BackupNew and saves it; "Salva" writes BackupNew to
    // the program folder's "Percorso.txt" and runs the creation action; "Seleziona Archivio"
    // picks an archive file for BackupNew.
    void Command10_Click();
    void Command6_Click();
    void Command21_Click();
    // The manual backup of the archive (F_Configurazioni_Backup.cpp): the question and the
    // working copy come first, then the window is loaded hidden when it is not, and the backup
    // goes into the folder of its box.
    static void BackupArchivio();
    void Backup_Click();
    void Command5_Click();
    // "Salva Configurazione": writes the configuration record from the controls, then confirms
    // with "REGISTRAZIONE EFFETTUATA" unless SalvataggioSilenzioso is set. A save that could not
    // be completed writes nothing and shows the archive's reason, silent or not.
    void Command4_Click();
    // "Ottimizza Archivio": the compaction, defined with its own file.
    void Command3_Click();

    // The installed printers' names into both printer lists, in the system's order.
    void caricastampanti();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    static bool caricamentoPerCreazioneInCorso();
    // Set when the load could not read the record: the save then refuses to write blanks.
    std::optional<ErroreDb> m_recordIlleggibile;
    // The archive whose record the window loaded.
    QString m_percorsoCaricato;
    F_Configurazioni();
    void Form_Load();

    // Layout (F_Configurazioni_Layout.cpp).
    void costruisciIntestazione();
    void costruisciLogo();
    void costruisciPassword();
    void costruisciStampante();
    void costruisciBackup();
    void costruisciRipristino();
    void costruisciPannelliNascosti();
    void costruisciDatiComputer();
    void costruisciCreazione();
    void costruisciPulsanti();
    void impostaOrdineTabulazione();
    QLineEdit *casellaColonna(QWidget &pannello, const QString &nome, const QRect &posto);

    // The record (F_Configurazioni_Dati.cpp).
    void caricaRecord();
    void mostraValore(const QString &colonna, const QVariant &valore);
    ValoriConfigurazione valoriDaSalvare() const;
    void impostaInterruttoriDatiComputer();
    void preparaPercorsoArchivio();
    void collegaGestori();

    // The computer data panel (F_Configurazioni_DatiComputer.cpp).
    void MostraNome_MouseUp();
    void MostraIpPrivato_MouseUp();
    void MostraIpPubblico_MouseUp();
    void MostraDati_Click();

    // Close (F_Configurazioni.cpp).
    void Command1_Click();
    // Runs the installed RicaricaGiornale, or the default one.
    static void ricaricaGiornale();

    // The backup list and the restore (F_Configurazioni_Backup.cpp).
    void collegaBackup();
    void Command9_Click();
    void List1_Click();
    void DataBackup_Change();
    void RipristinaDb_Click();

    // The logo (F_Configurazioni_Logo.cpp).
    void Command8_Click();
    void Command20_Click();
    void mostraLogo(const QByteArray &bitmap);

    // The password (F_Configurazioni_Password.cpp).
    void Command11_Click();
    void Password_GotFocus();
    void Password_Change();

    QHash<QString, QLineEdit *> m_caselle; // the record's one-line text boxes, by column
    QPlainTextEdit *m_percorsoBackup = nullptr;
    QCheckBox *m_visualizzaIntestazione = nullptr;
    QCheckBox *m_visualizzaLogo = nullptr;
    QCheckBox *m_salvataggioAutomatico = nullptr;
    QComboBox *m_prnDocs = nullptr;
    QComboBox *m_prnDocsPDF = nullptr;

    QLabel *m_logo = nullptr;
    QByteArray m_bitmapLogo; // the bytes of the picture `Logo` shows; empty: no picture
    QPushButton *m_command8 = nullptr;
    QPushButton *m_command20 = nullptr;

    QLineEdit *m_password = nullptr;
    QPushButton *m_command11 = nullptr;

    QPushButton *m_backup = nullptr;
    QPushButton *m_command5 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command9 = nullptr;
    QListWidget *m_list1 = nullptr;
    QLineEdit *m_dataBackup = nullptr;
    QPushButton *m_ripristinaDb = nullptr;

    QCheckBox *m_mostraNome = nullptr;
    QCheckBox *m_mostraIpPrivato = nullptr;
    QCheckBox *m_mostraIpPubblico = nullptr;
    QPushButton *m_mostraDati = nullptr;

    QPushButton *m_command10 = nullptr;
    QPushButton *m_command6 = nullptr;
    QPushButton *m_command21 = nullptr;
    QPlainTextEdit *m_backupNew = nullptr;
    QPlainTextEdit *m_text2 = nullptr;

    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command4 = nullptr;
    QLineEdit *m_statoCreazione = nullptr;

    QList<QWidget *> m_ordineTabulazione;
};
