// The configuration record between the archive and the window's controls, the printer lists and
// the small handlers of the record's controls.

#include "F_Configurazioni.h"
#include "F_Configurazioni_Sospensione.h"

#include "settings/LogoConfigurazione.h"
#include "shared/Configurazione.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/Percorsi.h"
#include "shared/ui/EventiControllo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

// A multi-line box takes no more than `massimo` characters: what goes past it is cut from what
// was just typed or pasted, as a one-line box does.
void limitaLunghezza(QPlainTextEdit &casella, int massimo)
{
    QObject::connect(&casella, &QPlainTextEdit::textChanged, &casella, [&casella, massimo] {
        const qsizetype lunghezza = casella.toPlainText().size();
        if (lunghezza <= massimo)
            return;
        QTextCursor cursore = casella.textCursor();
        const int fine = cursore.position();
        const int inizio = std::max(0, fine - int(lunghezza - massimo));
        cursore.setPosition(inizio);
        cursore.setPosition(fine, QTextCursor::KeepAnchor);
        cursore.removeSelectedText();
        casella.setTextCursor(cursore);
    });
}

const QString ErroreCreazione = QStringLiteral("Eseguire creazione database");

} // namespace

void F_Configurazioni::collegaGestori()
{
    connect(m_command4, &QPushButton::clicked, this, &F_Configurazioni::Command4_Click);
    connect(m_command1, &QPushButton::clicked, this, &F_Configurazioni::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &F_Configurazioni::Command2_Click);
    connect(m_command10, &QPushButton::clicked, this, &F_Configurazioni::Command10_Click);
    connect(m_command6, &QPushButton::clicked, this, &F_Configurazioni::Command6_Click);
    connect(m_command21, &QPushButton::clicked, this, &F_Configurazioni::Command21_Click);
    connect(m_command3, &QPushButton::clicked, this, &F_Configurazioni::Command3_Click);
    connect(m_backup, &QPushButton::clicked, this, &F_Configurazioni::Backup_Click);
    connect(m_command5, &QPushButton::clicked, this, &F_Configurazioni::Command5_Click);
    connect(m_command8, &QPushButton::clicked, this, &F_Configurazioni::Command8_Click);
    connect(m_command20, &QPushButton::clicked, this, &F_Configurazioni::Command20_Click);
    connect(m_command11, &QPushButton::clicked, this, &F_Configurazioni::Command11_Click);
    connect(m_password, &QLineEdit::textChanged, this, &F_Configurazioni::Password_Change);
    // Focus that comes back with the window (from another program, or after a message box) is
    // not the user entering the box: only a move into it empties it.
    EventiControllo::di(*m_password).gotFocus = [this] { Password_GotFocus(); };

    // prnDocs_KeyPress: a printer's name comes from the list only; Backspace still deletes, and
    // Tab still moves on.
    EventiControllo::di(*m_prnDocs).keyPress = [](const QKeyEvent &tasto) {
        switch (tasto.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            return !tasto.text().isEmpty();
        }
    };

    // The two print switches exclude each other when clicked with the mouse.
    EventiControllo::di(*m_visualizzaIntestazione).mouseUp = [this] {
        if (m_visualizzaLogo->isChecked())
            m_visualizzaLogo->setChecked(false);
    };
    EventiControllo::di(*m_visualizzaLogo).mouseUp = [this] {
        if (m_visualizzaIntestazione->isChecked())
            m_visualizzaIntestazione->setChecked(false);
    };

    limitaLunghezza(*m_percorsoBackup, LunghezzaMassima(QStringLiteral("PercorsoBackup")));
    collegaBackup();

    // The computer data switches are stored when released with the mouse.
    EventiControllo::di(*m_mostraNome).mouseUp = [this] { MostraNome_MouseUp(); };
    EventiControllo::di(*m_mostraIpPrivato).mouseUp = [this] { MostraIpPrivato_MouseUp(); };
    EventiControllo::di(*m_mostraIpPubblico).mouseUp = [this] { MostraIpPubblico_MouseUp(); };
    connect(m_mostraDati, &QPushButton::clicked, this, &F_Configurazioni::MostraDati_Click);
}

void F_Configurazioni::caricastampanti()
{
    const QStringList stampanti = Stampanti::elenco();
    for (QComboBox *elenco : {m_prnDocs, m_prnDocsPDF}) {
        // Filling the list picks no printer: the box keeps its text.
        const QString testo = elenco->currentText();
        elenco->addItems(stampanti);
        elenco->setCurrentIndex(-1);
        elenco->setEditText(testo);
    }
}

void F_Configurazioni::impostaInterruttoriDatiComputer()
{
    m_mostraNome->setChecked(LeggiVariabileBooleana(Chiavi::F_Configurazioni_MostraNome));
    m_mostraIpPrivato->setChecked(LeggiVariabileBooleana(Chiavi::F_Configurazioni_MostraIpPrivato));
    m_mostraIpPubblico->setChecked(
        LeggiVariabileBooleana(Chiavi::F_Configurazioni_MostraIpPubblico));
}

void F_Configurazioni::caricaRecord()
{
    m_percorsoBackup->setPlainText(CartellaBackupPredefinita());
    const ConfigurazioneLetta letta = LeggiConfigurazione(PercorsoArchivio);
    for (const auto &[colonna, valore] : letta.valori)
        mostraValore(colonna, valore);
    // A row without a logo gives an empty file: the image stays empty.
    if (!letta.fileLogo.isEmpty()) {
        if (const auto bitmap = BitmapDaFile(letta.fileLogo))
            mostraLogo(*bitmap);
    }
    if (letta.fermata && !caricamentoPerCreazioneInCorso())
        MsgBox(ErroreCreazione, Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    m_recordIlleggibile = letta.illeggibile;
    if (m_recordIlleggibile)
        MsgBox(m_recordIlleggibile->descrizione(), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
}

void F_Configurazioni::mostraValore(const QString &colonna, const QVariant &valore)
{
    if (QLineEdit *casella = m_caselle.value(colonna)) {
        casella->setText(valore.toString());
    } else if (colonna == QLatin1String("PercorsoBackup")) {
        m_percorsoBackup->setPlainText(valore.toString());
    } else if (colonna == QLatin1String("VisualizzaIntestazione")) {
        m_visualizzaIntestazione->setChecked(valore.toInt() != 0);
    } else if (colonna == QLatin1String("VisualizzaLogo")) {
        m_visualizzaLogo->setChecked(valore.toInt() != 0);
    } else if (colonna == QLatin1String("SalvataggioAutomatico")) {
        m_salvataggioAutomatico->setChecked(valore.toInt() != 0);
    } else if (colonna == QLatin1String("prnDocs")) {
        // Kept as the box's text even when no installed printer has that name.
        m_prnDocs->setEditText(valore.toString());
    } else if (colonna == QLatin1String("prnDocsPDF")) {
        m_prnDocsPDF->setEditText(valore.toString());
    }
}

ValoriConfigurazione F_Configurazioni::valoriDaSalvare() const
{
    const auto interruttore = [](const QCheckBox *c) { return QVariant(c->isChecked() ? 1 : 0); };
    ValoriConfigurazione valori;
    for (const auto &colonna : ColonneInOrdineDiScrittura()) {
        QVariant valore;
        if (const QLineEdit *casella = m_caselle.value(colonna.nome))
            valore = casella->text();
        else if (colonna.nome == QLatin1String("PercorsoBackup"))
            valore = m_percorsoBackup->toPlainText();
        else if (colonna.nome == QLatin1String("VisualizzaIntestazione"))
            valore = interruttore(m_visualizzaIntestazione);
        else if (colonna.nome == QLatin1String("VisualizzaLogo"))
            valore = interruttore(m_visualizzaLogo);
        else if (colonna.nome == QLatin1String("SalvataggioAutomatico"))
            valore = interruttore(m_salvataggioAutomatico);
        else if (colonna.nome == QLatin1String("prnDocs"))
            valore = m_prnDocs->currentText();
        else if (colonna.nome == QLatin1String("prnDocsPDF"))
            valore = m_prnDocsPDF->currentText();
        valori.append({colonna.nome, valore});
    }
    return valori;
}

void F_Configurazioni::Command4_Click()
{
    // The form never held the stored record: saving it would write blanks over it.
    if (m_recordIlleggibile) {
        MsgBox(m_recordIlleggibile->descrizione(), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
        return;
    }
    std::optional<ErroreDb> errore;
    {
        // Events run while the logo is stored: no second save or close meanwhile.
        const PulsantiSospesi sospesi{m_command4, m_command1};
        errore = SalvaConfigurazione(PercorsoArchivio, valoriDaSalvare(), m_bitmapLogo);
    }
    if (errore) {
        // Not stored: the controls keep what was typed, and the user is told why.
        MsgBox(errore->descrizione(), Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return;
    }
    if (!SalvataggioSilenzioso)
        MsgBox(QStringLiteral("REGISTRAZIONE EFFETTUATA"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Informazione);
}
