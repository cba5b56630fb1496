#include "AvvioSelezione.h"

#include "archive/Compattazione.h"
#include "archive/CreazioneArchivio.h"
#include "archive/ImpostazioniBackup.h"
#include "archive/Installazione.h"
#include "archive/NomeArchivio.h"
#include "settings/F_Configurazioni.h"

#include "shared/ApriCartella.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "shared/ui/Controlli.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

const QString IntestazioneBackup = QStringLiteral("PERCORSO CARTELLA BACKUP");

} // namespace

bool AvvioSelezione::ControlloNomeDbOk(const QString &nome)
{
    const EsitoNomeArchivio esito = ControllaNomeArchivio(nome);
    if (!esito.carattereRifiutato.isEmpty())
        MsgBox(QStringLiteral("Il Carattere ") + esito.carattereRifiutato +
                   QStringLiteral(" non è ammesso"),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Informazione);
    else if (esito.troppoLungo)
        MsgBox(QStringLiteral("Il nome dell'archivio è troppo lungo: al massimo %1 caratteri")
                   .arg(LunghezzaMassimaNomeArchivio),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Informazione);
    return esito.valido;
}

void AvvioSelezione::CreaNuovoArchivio_Click()
{
    const auto risposta = InputBox(QStringLiteral("Indicare il nome dell'archivio da creare"),
                                   QStringLiteral("Creazione Nuovo Archivio"));
    if (!risposta || risposta->trimmed().isEmpty())
        return;
    // Blanks around a name would only make two archives look alike.
    const QString nomeDato = risposta->trimmed();
    if (!ControlloNomeDbOk(nomeDato))
        return;

    const QString cartella = m_percorso->text();
    const QString nomePrecedente = m_nome->text();
    // The file system tells names apart by letter case; the user does not.
    const QString esistente = NomeEsistente(cartella, nomeDato + QStringLiteral(".mdb"));
    impostaNome(esistente.isEmpty() ? nomeDato + QStringLiteral(".mdb") : esistente);
    AggiornaDBPath_e_Variabili();
    if (!esistente.isEmpty()) {
        MsgBox(QStringLiteral("Archivio già esistente.\rUsare un nome differente"),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return;
    }

    const QString nuovo = PercorsoArchivio;
    auto rinuncia = [&](const ErroreDb &errore) {
        impostaNome(nomePrecedente);
        Percorso_Change();
        MsgBox(QStringLiteral("Impossibile creare l'archivio ") + nuovo + QStringLiteral(".\r") +
                   errore.descrizione(),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    };
    // The file is made first, on its own: a missing folder, no right or a full disk is told
    // here, before anything is written anywhere.
    try {
        db::Database::crea(nuovo).chiudi();
    } catch (const ErroreDb &e) {
        rinuncia(e);
        return;
    }
    if (const auto errore = CreazioneArchivio::PreparaNuovo(nuovo)) {
        // Made a moment ago by this action: it holds nothing of the user's.
        QFile::remove(nuovo);
        QFile::remove(db::BloccoArchivio::percorsoSidecar(nuovo));
        rinuncia(*errore);
        return;
    }
    Percorso_Change();
    MsgBox(QStringLiteral("Operazione Effettuata"), Messaggi::Pulsanti::OK,
           Messaggi::Icona::Informazione);
    m_cartellaArchivi->setFocus();
}

void AvvioSelezione::OttimizzaArchivio_Click()
{
    AggiornaDBPath_e_Variabili();
    if (!QFileInfo(PercorsoArchivio).isFile())
        return;
    VarianteOttimizzazione variante;
    variante.iconaConclusa = Messaggi::Icona::Informazione;
    variante.dopoScambio = [] {
        const CreazioneArchivio::SenzaRipiegoPredefinito senzaRipiego;
        CreazioneArchivio::CreaOCompleta();
    };
    OttimizzaArchivio(PercorsoArchivio, variante);
    m_cartellaArchivi->setFocus();
}

void AvvioSelezione::CaricaImpostazioniBackup()
{
    impostaMessaggio(QString());
    impostaDidascalia(*m_percorsoBackup, CartellaBackupPredefinita());
    impostaDidascalia(*m_labelBackup, IntestazioneBackup);
    // An archive without its own switch shows it off, not the switch of the archive before.
    const bool primaAutomatico = m_salvataggioAutomatico->isChecked();
    m_salvataggioAutomatico->setChecked(false);
    const LetturaImpostazioniBackup lettura = LeggiImpostazioniBackup(PercorsoArchivio);
    if (lettura.errore) {
        impostaMessaggio(lettura.errore->descrizione());
        return;
    }
    const ImpostazioniBackup &v = lettura.valori;
    if (!v.conRiga)
        return;
    if (v.cartella)
        impostaDidascalia(*m_percorsoBackup, PercorsoLocale(*v.cartella));
    impostaDidascalia(*m_labelBackup,
                      QStringLiteral("PERCORSO CARTELLA DI BACKUP PER L'ARCHIVIO: ") +
                          m_nome->text());
    if (v.automatico) {
        m_salvataggioAutomatico->setChecked(*v.automatico == 1);
        // As a click on the box would: a switch read that changes the box is written back at
        // once, with the folder shown.
        if (m_salvataggioAutomatico->isChecked() != primaAutomatico)
            SalvataggioAutomatico_Click();
    }
}

void AvvioSelezione::MemorizzaPercorsoBackup()
{
    if (NomeFileArchivio.isEmpty())
        return;
    const auto errore = MemorizzaImpostazioniBackup(PercorsoArchivio, m_percorsoBackup->text(),
                                                    m_salvataggioAutomatico->isChecked() ? 1 : 0);
    // A setting that was not stored is not passed over in silence.
    impostaMessaggio(errore ? errore->descrizione() : QString());
}

void AvvioSelezione::SalvataggioAutomatico_Click()
{
    MemorizzaPercorsoBackup();
}

void AvvioSelezione::SelezionaPercorsoBackup_Click()
{
    const QString scelta = SfogliaCartella(m_percorso->text(), this);
    if (scelta.trimmed().isEmpty())
        return;
    impostaDidascalia(*m_percorsoBackup, scelta);
    MemorizzaPercorsoBackup();
}

void AvvioSelezione::ApriCartellaBakcup_Click()
{
    m_timerRefresh->start();
    ApriCartella(PercorsoLocale(m_percorsoBackup->text()));
}

void AvvioSelezione::Backup_Click()
{
    AggiornaDBPath_e_Variabili();
    F_Configurazioni::BackupArchivio();
}
