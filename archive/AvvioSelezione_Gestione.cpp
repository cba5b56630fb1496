#include "AvvioSelezione.h"

#include "Compattazione.h"
#include "F_CreazioneDB.h"
#include "ImpostazioniBackup.h"
#include "Installazione.h"
#include "NomeArchivio.h"
#include "ParametriBase.h"
#include "SchemaArchivio.h"

#include "settings/F_Configurazioni.h"
#include "shared/ApriCartella.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

const QString IntestazioneBackup = QStringLiteral("PERCORSO CARTELLA BACKUP");

qint64 conteggio(db::Database &archivio, const QString &sql, const QVariantList &valori = {})
{
    return archivio.apriRecordset(sql, valori).campo(QStringLiteral("N")).toLongLong();
}

// The schema creator and the default rows report nothing; what they left is checked here:
// every column, the default lookup rows and the field captions, and once it is written, the
// configuration record.
std::optional<ErroreDb> verificaNuovoArchivio(const QString &percorso, bool conConfigurazione)
{
    const QStringList mancanti = ColonneMancanti(percorso);
    if (!mancanti.isEmpty())
        return ErroreDb::di(NumeroErrore::CampoNonTrovato, mancanti.first());
    try {
        db::Database archivio = db::Database::apri(percorso);
        QVariantList chiavi;
        for (const ImpostazioneCampo &i : ImpostazioniCampiPredefinite())
            chiavi.append(i.chiave);
        QString segnaposti = QStringLiteral("?");
        segnaposti += QStringLiteral(", ?").repeated(chiavi.size() - 1);
        const bool completo =
            conteggio(archivio, QStringLiteral("SELECT COUNT(*) AS N FROM TabellaGenerica")) >=
                VociElencoNuovoArchivio().size() &&
            conteggio(archivio,
                      QStringLiteral("SELECT COUNT(*) AS N FROM Variabili WHERE NomeVar IN (") +
                          segnaposti + QLatin1Char(')'),
                      chiavi) == chiavi.size() &&
            (!conConfigurazione ||
             conteggio(archivio, QStringLiteral("SELECT COUNT(*) AS N FROM Configurazioni")) > 0);
        archivio.chiudi();
        if (!completo)
            return ErroreDb::di(NumeroErrore::ErroreDiscoORete, percorso);
    } catch (const ErroreDb &e) {
        return e;
    }
    return std::nullopt;
}

struct Silenzioso {
    Silenzioso() { SalvataggioSilenzioso = true; }
    ~Silenzioso() { SalvataggioSilenzioso = false; }
    Silenzioso(const Silenzioso &) = delete;
    Silenzioso &operator=(const Silenzioso &) = delete;
};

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
    std::optional<ErroreDb> errore;
    {
        const F_CreazioneDB::SenzaRipiegoPredefinito senzaRipiego;
        const Silenzioso silenzioso;
        F_CreazioneDB::istanza().CreaDB_Click();
        F_CreazioneDB::istanza().InserimentoParametriBaseSoloPrimaVolta_Click();
        // The configuration window loads only on a whole archive: on one without its tables
        // its start-up would take the archive for one to create, and end the program.
        errore = verificaNuovoArchivio(nuovo, false);
        if (!errore) {
            F_Configurazioni::istanza().Command4_Click();
            errore = verificaNuovoArchivio(nuovo, true);
        }
    }
    if (!errore && PercorsoArchivio != nuovo)
        errore = ErroreDb::di(NumeroErrore::PercorsoNonValido, nuovo);
    if (errore) {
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
        const F_CreazioneDB::SenzaRipiegoPredefinito senzaRipiego;
        F_CreazioneDB::istanza().CreaDB_Click();
    };
    OttimizzaArchivio(PercorsoArchivio, variante);
    m_cartellaArchivi->setFocus();
}

void AvvioSelezione::CaricaImpostazioniBackup()
{
    impostaMessaggio(QString());
    m_percorsoBackup->setText(CartellaBackupPredefinita());
    m_labelBackup->setText(IntestazioneBackup);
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
        m_percorsoBackup->setText(PercorsoLocale(*v.cartella));
    m_labelBackup->setText(QStringLiteral("PERCORSO CARTELLA DI BACKUP PER L'ARCHIVIO: ") +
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
    m_percorsoBackup->setText(scelta);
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
