#include "AvvioSelezione.h"

#include "archive/Installazione.h"
#include "journal/F_Contabrio.h"

#include "shared/ApriCartella.h"
#include "shared/ArchivioScelto.h"
#include "shared/FileIni.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/Percorsi.h"
#include "shared/TerminaProgramma.h"
#include "shared/ui/Controlli.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

void AvvioSelezione::impostaNome(const QString &testo)
{
    if (m_nome->text() == testo)
        return;
    impostaDidascalia(*m_nome, testo);
    Nome_Change();
}

void AvvioSelezione::impostaPercorso(const QString &testo)
{
    if (m_percorso->text() == testo)
        return;
    impostaDidascalia(*m_percorso, testo);
    Percorso_Change();
}

void AvvioSelezione::impostaMessaggio(const QString &testo)
{
    if (m_messaggio->text() == testo)
        return;
    impostaDidascalia(*m_messaggio, testo);
    Messaggio_Change();
}

void AvvioSelezione::Nome_Change()
{
    AggiornaDBPath_e_Variabili();
    aggiornaOK();
}

void AvvioSelezione::Messaggio_Change()
{
    dimensionaMessaggio();
    m_messaggio->setVisible(!m_messaggio->text().isEmpty());
    aggiornaOK();
}

// OK opens an archive only when there is one to open: a name is chosen and no error stands.
void AvvioSelezione::aggiornaOK()
{
    m_ok->setEnabled(!m_nome->text().trimmed().isEmpty() && m_messaggio->text().isEmpty());
}

void AvvioSelezione::AggiornaDBPath_e_Variabili()
{
    ScegliArchivio(m_percorso->text(), m_nome->text());
    // A program folder without write access keeps the older line; nothing reads it but the
    // carry-overs of an older installation.
    ScriviRigaUnica(m_cartellaEseguibile + QLatin1Char('/') + FilePercorso, PercorsoArchivio);
}

void AvvioSelezione::MemorizzaPercorso()
{
    const QString sezione = QStringLiteral("Database");
    ScriviValoreIni(fileInstallazione(), sezione, QStringLiteral("Percorso"), m_percorso->text());
    ScriviValoreIni(fileInstallazione(), sezione, QStringLiteral("Nome"), m_nome->text());
}

void AvvioSelezione::selezionaRiga(int riga)
{
    if (m_cartellaArchivi->currentRow() == riga)
        CartellaArchivi_Click();
    else
        m_cartellaArchivi->setCurrentRow(riga);
}

void AvvioSelezione::Percorso_Change()
{
    AggiornaDBPath_e_Variabili();
    const ElencoArchivi elenco = ElencaArchivi(m_percorso->text());
    {
        const QSignalBlocker blocco(m_cartellaArchivi);
        m_cartellaArchivi->clear();
        m_cartellaArchivi->addItems(elenco.nomi);
        m_cartellaArchivi->setCurrentRow(-1);
    }
    if (elenco.errore) {
        impostaNome(QString());
        impostaMessaggio(QStringLiteral("%1 (%2)")
                             .arg(elenco.errore->descrizione())
                             .arg(elenco.errore->numero()));
        return;
    }
    const QString nome = m_nome->text();
    if (!nome.isEmpty()) {
        for (int i = 0; i < elenco.nomi.size(); ++i) {
            if (elenco.nomi.at(i).compare(nome, Qt::CaseInsensitive) == 0) {
                selezionaRiga(i);
                return;
            }
        }
    }
    if (!elenco.nomi.isEmpty() && !elenco.nomi.first().trimmed().isEmpty()) {
        impostaNome(elenco.nomi.first());
        selezionaRiga(0);
        return;
    }
    impostaNome(QString());
    Nome_Change();
    impostaMessaggio(QString());
}

void AvvioSelezione::CartellaArchivi_Click()
{
    const QListWidgetItem *voce = m_cartellaArchivi->currentItem();
    if (voce && !voce->text().isEmpty()) {
        impostaNome(voce->text());
        MemorizzaPercorso();
    }
    CaricaImpostazioniBackup();
}

void AvvioSelezione::OK_Click()
{
    // Enter in the list comes here too: an archive that OK would not open is not opened.
    if (!m_ok->isEnabled())
        return;
    AggiornaDBPath_e_Variabili();
    MemorizzaPercorso();
    ApriChiudiImpostazioni(false);
    // Hidden first: while the journal loads (a password asked, an archive created) the list
    // refresh must not change the archive under it.
    hide();
    F_Contabrio::mostra();
}

void AvvioSelezione::annulla_Click()
{
    TerminaProgramma();
}

void AvvioSelezione::ApriCartellaArchivi_Click()
{
    m_timerRefresh->start();
    ApriCartella(m_percorso->text());
}

void AvvioSelezione::ReImpostaPercorso_Click()
{
    if (m_percorso->text() == CartellaArchiviPredefinita) {
        MsgBox(QStringLiteral("Il percorso predefinito è già quello impostato"),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Informazione);
        return;
    }
    if (MsgBox(QStringLiteral("Reimpostare il percorso della cartella archivi in :\r\r") +
                   CartellaArchiviPredefinita,
               Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;
    impostaPercorso(CartellaArchiviPredefinita);
    MemorizzaPercorso();
}

void AvvioSelezione::SelezionaPercorso_Click()
{
    const QString scelta = SfogliaCartella(m_percorso->text(), this);
    if (scelta.trimmed().isEmpty())
        return;
    impostaPercorso(scelta);
    MemorizzaPercorso();
}

// While the journal is open the launcher is hidden, and its refresh must not change the
// archive under the journal: it then does nothing.
void AvvioSelezione::TimerRefresh_Timer()
{
    if (!isVisible() || F_Contabrio::caricata())
        return;
    Percorso_Change();
}
