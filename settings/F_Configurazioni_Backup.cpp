// The backup on request, the list of backups and the restore of the configuration window.

#include "F_Configurazioni.h"

#include "shared/ArchivioRiconosciuto.h"
#include "shared/Backup.h"
#include "shared/ElencoBackup.h"
#include "shared/FunzioniTesto.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/Ripristino.h"
#include "shared/ui/Attendere.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace {

constexpr unsigned int VerdeRipristino = 0x00C0FFC0;

const QString TestoNonEffettuato =
    QStringLiteral("Problemi nella procedura di ripristino ... ripristino non effettuato");

QString nomeArchivioAperto()
{
    return NomeFileArchivio.isEmpty() ? QFileInfo(PercorsoArchivio).fileName() : NomeFileArchivio;
}

// The busy notice stays up while the copies run; the event loop closes it afterwards.
void mostraAvvisoAttesa()
{
    Attendere::mostra();
    Attendere::ridisegna();
}

// The name of the archive a backup was made of: what follows "ddmmyy-", or the whole name of a
// file that is no dated backup.
QString archivioDelBackup(const QString &nomeBackup)
{
    if (nomeBackup.size() > 7 && nomeBackup.at(6) == QLatin1Char('-') &&
        DataDelBackup(nomeBackup).isValid())
        return nomeBackup.mid(7);
    return nomeBackup;
}

} // namespace

void F_Configurazioni::collegaBackup()
{
    connect(m_command9, &QPushButton::clicked, this, &F_Configurazioni::Command9_Click);
    connect(m_list1, &QListWidget::currentRowChanged, this, [this](int riga) {
        if (riga >= 0)
            List1_Click();
    });
    connect(m_dataBackup, &QLineEdit::textChanged, this, &F_Configurazioni::DataBackup_Change);
    connect(m_ripristinaDb, &QPushButton::clicked, this, &F_Configurazioni::RipristinaDb_Click);
}

void F_Configurazioni::Backup_Click()
{
    BackupArchivio();
}

void F_Configurazioni::BackupArchivio()
{
    const QString nome = NomeFileBackup(QDate::currentDate(), nomeArchivioAperto());
    if (MsgBox(QStringLiteral("ESEGUO IL SALVATAGGIO ARCHIVIO SU HARD DISK?"),
               Messaggi::Pulsanti::SiNo, Messaggi::Icona::Informazione) != Messaggi::Risposta::Si)
        return;
    mostraAvvisoAttesa();
    std::optional<ErroreDb> errore;
    try {
        const CopiaDiLavoro copia(PercorsoArchivio);
        // Loaded here when the launcher asks: the folder is then the one the archive stores.
        const QString cartella = istanza().m_percorsoBackup->toPlainText();
        mostraAvvisoAttesa();
        // Only a backup that is there and opens is reported as made.
        VerificaArchivioLeggibile(CompattaInBackup(copia, cartella, nome));
    } catch (const ErroreDb &e) {
        errore = e;
    }
    if (errore)
        MsgBox(errore->descrizione(), Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    else
        MsgBox(QStringLiteral("PROCEDURA TERMINATA"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Informazione);
}

void F_Configurazioni::Command9_Click()
{
    const auto elenco = ElencoBackup(m_percorsoBackup->toPlainText());
    if (!elenco) {
        MsgBox(QStringLiteral("Attenzione percorso non corretto"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
        return;
    }
    QStringList nomi;
    for (const VoceBackup &voce : *elenco) {
        if (!voce.data.isValid()) {
            QString inizio = voce.nome.left(6);
            ControllaData(inizio); // tells the user the name begins with no date
        }
        nomi.append(voce.nome);
    }
    m_list1->clear();
    m_list1->addItems(nomi);
}

void F_Configurazioni::List1_Click()
{
    const QListWidgetItem *voce = m_list1->currentItem();
    if (!voce)
        return;
    const QDate giorno = DataDelBackup(voce->text());
    if (giorno.isValid()) {
        m_dataBackup->setText(TestoDaData(giorno));
        return;
    }
    QString testo = voce->text().left(6);
    ControllaData(testo);
    m_dataBackup->clear();
}

void F_Configurazioni::DataBackup_Change()
{
    const QString giorno = m_dataBackup->text();
    if (giorno.isEmpty()) {
        m_ripristinaDb->setEnabled(false);
        impostaSfondo(*m_ripristinaDb, QApplication::palette().color(QPalette::Button));
        return;
    }
    m_ripristinaDb->setEnabled(true);
    impostaSfondo(*m_ripristinaDb, coloreBgr(VerdeRipristino));
    const QString didascalia =
        QStringLiteral("Ripristina Backup ") + QLatin1Char('(') + giorno + QLatin1Char(')');
    impostaDidascalia(*m_ripristinaDb, didascalia);
}

void F_Configurazioni::RipristinaDb_Click()
{
    // A procedure waits on a busy archive: the windows it runs in may not be reloaded under it.
    if (PoliticaErrori::inAttesa())
        return;
    if (MsgBox(QStringLiteral("Attenzione: un errato ripristino potrebbe causare la perdita di "
                              "tutti i dati, continuare?"),
               Messaggi::Pulsanti::SiNo, Messaggi::Icona::Domanda) != Messaggi::Risposta::Si)
        return;
    const auto conferma =
        InputBox(QStringLiteral("Confermare l'operazione di ripristino archivio digitando: SI"));
    if (!conferma || conferma->toUpper() != QLatin1String("SI"))
        return;
    const QString cartella = m_percorsoBackup->toPlainText();
    if (cartella.size() < 2) {
        MsgBox(QStringLiteral("Cartella di backup non valida"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
        return;
    }
    const QListWidgetItem *voce = m_list1->currentItem();
    const QString file =
        voce && voce->isSelected() ? FileNellaCartella(cartella, voce->text()) : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        MsgBox(TestoNonEffettuato, Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return;
    }
    const QString archivio = nomeArchivioAperto();
    const QString origine = archivioDelBackup(voce->text());
    if (origine.compare(archivio, Qt::CaseInsensitive) != 0 &&
        MsgBox(QStringLiteral("Il backup selezionato \"%1\" è stato fatto dall'archivio \"%2\", "
                              "non dall'archivio aperto \"%3\". Ripristinarlo al posto di \"%3\"?")
                   .arg(voce->text(), origine, archivio),
               Messaggi::Pulsanti::SiNo, Messaggi::Icona::Avviso) != Messaggi::Risposta::Si)
        return;

    mostraAvvisoAttesa();
    QString sicurezza;
    try {
        sicurezza = RipristinaBackup(
            file, PercorsoArchivio, CartellaProgramma,
            CartellaLavoro().isEmpty() ? QString()
                                       : CartellaLavoro() + QStringLiteral("/Copie di sicurezza"));
    } catch (const ErroreDb &e) {
        if (e.numero() == PermessoNegato)
            MsgBox(QStringLiteral("IN QUESTO MOMENTO L'ARCHIVIO RISULTA OCCUPATO, ") +
                       QLatin1Char('\r') +
                       QStringLiteral(" RITENTARE L'OPERAZIONE DOPO AVER RIAVVIATO IL PROGRAMMA"),
                   Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        else
            MsgBox(TestoNonEffettuato + QLatin1Char('\r') + e.descrizione() +
                       QStringLiteral(" nr:") + QString::number(e.numero()),
                   Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return;
    }
    // Whoever restored the wrong day must find the archive that was replaced.
    if (!sicurezza.isEmpty())
        MsgBox(QStringLiteral("Ripristino effettuato. L'archivio sostituito è stato conservato "
                              "in:\r") +
                   QDir::toNativeSeparators(sicurezza),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Informazione);
    // The journal and this window run on the restored archive from now on; the creation action
    // then completes its tables and settings.
    scaricaDopo();
    ricaricaGiornale();
    CreaArchivio();
}
