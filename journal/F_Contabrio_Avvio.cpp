#include "F_Contabrio.h"

#include "settings/F_Parametri.h"
#include "settings/GestioneListeVoci.h"

#include "shared/RitornoAvvio.h"

#include "archive/CreazioneArchivio.h"
#include "journal/ArchivioUtilizzabile.h"
#include "journal/ControllaVersione.h"
#include "journal/ImpostazioniGiornale.h"
#include "settings/F_Configurazioni.h"
#include "shared/Backup.h"
#include "shared/Configurazione.h"
#include "shared/ControlloAccesso.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/PoliticaErrori.h"
#include "shared/TerminaProgramma.h"
#include "shared/db/Database.h"
#include "shared/db/PresenzaArchivio.h"
#include "shared/ui/Attivazione.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/FinestraCaricata.h"
#include "shared/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QWindow>

#include <memory>

namespace {

using Caricata = FinestraCaricata<F_Contabrio>;

// An option of a pair: true selects it and clears the other; false clears it alone, so a pair
// may be left with neither selected.
void impostaOpzione(QRadioButton &o, bool selezionata)
{
    if (selezionata || !o.isChecked()) {
        o.setChecked(selezionata);
        return;
    }
    o.setAutoExclusive(false);
    o.setChecked(false);
    o.setAutoExclusive(true);
}

// Where a lookup list takes its proposals from, as the field-captions window stores it.
QString letteraOrigine(const QString &sorgente)
{
    if (sorgente == QLatin1String("TABELLA"))
        return QStringLiteral("T");
    if (sorgente == QLatin1String("STORICO+TABELLA"))
        return QStringLiteral("S+T");
    return QStringLiteral("S");
}

// The stored balance-sign box: "1" ticks it; "0", a text that is no number and any other number
// leave it unticked.
bool invertiDaTesto(const QString &testo)
{
    bool numero = false;
    const double valore = testo.trimmed().toDouble(&numero);
    return numero && valore == 1.0;
}

} // namespace

// Building ------------------------------------------------------------------------------------

void F_Contabrio::costruisciComandi()
{
    // Top bar, right, under the chart and export buttons.
    m_pParametri =
        pulsante(*m_areaFiltri, QStringLiteral("PParametri"), QStringLiteral("Parametri"),
                 inTwip(11940, 930, 1650, 600), QStringLiteral("PARAMETRI DI FUNZIONAMENTO"));
    m_pConfigurazione = pulsante(*m_areaFiltri, QStringLiteral("PConfigurazione"),
                                 QStringLiteral("Config."), inTwip(13650, 930, 1650, 600),
                                 QStringLiteral("CONFIGURAZIONE AZIENDA E PARAMETRI STAMPA"));

    costruisciVisibilita(*m_barraInferiore);
    costruisciNascondiVisualizza(*m_barraInferiore);
    costruisciSelezioneMultipla(*m_barraInferiore);
    costruisciOpzioniStampa(*m_barraInferiore);

    // Lower bar, right end.
    m_disconnetti =
        pulsante(*m_barraInferiore, QStringLiteral("Disconnetti"), QStringLiteral("Disconnetti"),
                 inTwip(12360, 60, 1395, 600), QStringLiteral("DISCONNETTI PER CAMBIARE ARCHIVIO"));
    m_fine = pulsante(*m_barraInferiore, QStringLiteral("Fine"), QStringLiteral("Fine"),
                      inTwip(13800, 60, 1395, 600), QStringLiteral("FINE SESSIONE"));

    costruisciCorniceGrafico(*centralWidget());
    costruisciEsportazione();
    costruisciStampa(*m_barraInferiore);

    connect(m_pParametri, &QPushButton::clicked, this, &F_Contabrio::PParametri_Click);
    connect(m_pConfigurazione, &QPushButton::clicked, this, &F_Contabrio::PConfigurazione_Click);
    connect(m_disconnetti, &QPushButton::clicked, this, &F_Contabrio::Disconnetti_Click);
    connect(m_fine, &QPushButton::clicked, this, &F_Contabrio::Fine_Click);
}

// Loading and unloading ----------------------------------------------------------------------

F_Contabrio *F_Contabrio::mostra()
{
    if (!Caricata::attuale()) {
        for (;;) {
            auto nuova = std::make_unique<F_Contabrio>();
            const EsitoCaricamento esito = nuova->Form_Load();
            if (esito == EsitoCaricamento::Rifiutata) {
                // Without a launcher the program ends rather than run on with no window.
                if (!RitornaAllAvvio())
                    TerminaProgramma();
                return nullptr;
            }
            if (esito == EsitoCaricamento::Caricata) {
                // Lives until it is unloaded (scarica, or "Disconnetti").
                Caricata::registra(nuova.release());
                break;
            }
        }
    }
    F_Contabrio &finestra = *Caricata::attuale();
    finestra.show();
    finestra.activateWindow();
    return &finestra;
}

F_Contabrio *F_Contabrio::caricata()
{
    return Caricata::attuale();
}

void F_Contabrio::scarica()
{
    Caricata::scarica();
}

bool F_Contabrio::occupata()
{
    const F_Contabrio *f = Caricata::attuale();
    return f && f->inLavorazione();
}

QString F_Contabrio::TitoloFinestra(const QString &percorsoArchivio)
{
    QString titolo = QStringLiteral("Contabrio Ver.") + VersioneProgramma;
    if (ArchivioInRete(percorsoArchivio))
        titolo += QStringLiteral(" (Net)");
    return titolo;
}

F_Contabrio::EsitoCaricamento F_Contabrio::Form_Load()
{
    centraFinestra(*this);
    impostaTitolo(*this, TitoloFinestra(PercorsoArchivio));
    ParametriDaRileggere = true;
    PoliticaErrori::impostaAvvisoPrimaDellaFine(&F_Contabrio::avvisoPrimaDellaFine);

    ImpostaGraficoAlCaricamento();
    CaricaAnnoRif();

    // Before anything reads the archive: a foreign or damaged file would otherwise fail every
    // step below in silence and end the program at the access check.
    if (const auto motivo = MotivoArchivioInutilizzabile(PercorsoArchivio)) {
        MsgBox(TestoArchivioInutilizzabile(PercorsoArchivio, *motivo), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
        return EsitoCaricamento::Rifiutata;
    }

    const std::function<void()> passi[] = {
        [] { CaricaConfigurazione(); },
        [] {
            if (!AccessoGiaVerificato())
                ControllaAccesso(CreazioneArchivio::CreaEVerifica);
            DimenticaAccessoVerificato();
            if (!AccessoConsentito)
                TerminaProgramma();
        },
        [] { CaricaStampanteConfigurata(); },
        [] { EseguiBackupAutomatico(); },
        // A missing or locked archive shows here. From here on the journal holds it.
        [this] {
            db::Database::apri(PercorsoArchivio).chiudi();
            m_presenza = std::make_unique<db::PresenzaArchivio>(PercorsoArchivio);
        },
        [] { ControllaVersione(VersioneProgramma); },
    };
    for (const auto &passo : passi) {
        if (passoCaricamento(passo) == EsitoPasso::DaRicaricare)
            return EsitoCaricamento::DaRicaricare;
    }

    ripristinaOpzioni();
    m_progressBar->setValue(0);

    m_caricata = true;
    new Attivazione(*this, [this] {
        if (m_caricata)
            Form_Activate();
    });
    return EsitoCaricamento::Caricata;
}

F_Contabrio::EsitoPasso F_Contabrio::passoCaricamento(const std::function<void()> &passo)
{
    // Anything but a missing archive or table, a lock that outlasted the repeats included, is
    // passed over.
    EsecutorePassi passi(OccupatoLocale([](const ErroreDb &) { return Seguito::Salta; }));
    if (passi(passo))
        return EsitoPasso::Avanti;
    const int numero = passi.ultimoSaltato()->numero();
    if ((numero == NumeroErrore::FileNonTrovato || numero == NumeroErrore::TabellaNonTrovata) &&
        creaArchivioMancante())
        return EsitoPasso::DaRicaricare;
    return EsitoPasso::Avanti;
}

bool F_Contabrio::creaArchivioMancante()
{
    const bool riuscita = CreazioneArchivio::CreaEVerifica();
    // A creation that failed is not reported as done, and loading again would only meet the
    // same missing archive: the load goes on with what there is.
    MostraEsitoCreazione(riuscita);
    if (riuscita)
        ControllaVersione(VersioneProgramma);
    return riuscita;
}

void F_Contabrio::ripristinaOpzioni()
{
    const VariabiliLette variabili;
    const QString tipoGrafico = variabili.valore(Chiavi::F_Contabrio_TipoGrafico);
    m_tipoGrafico->setEditText(tipoGrafico.isEmpty() ? TestiTipiGrafico().first() : tipoGrafico);

    impostaOpzione(*m_conAnteprima, true);
    impostaOpzione(*m_conAnteprima, variabili.booleana(Chiavi::F_Contabrio_ConAnteprima));
    impostaOpzione(*m_diretta, variabili.booleana(Chiavi::F_Contabrio_Diretta));

    impostaOpzione(*m_conAnteprimaGr, true);
    impostaOpzione(*m_conAnteprimaGr, variabili.booleana(Chiavi::F_Contabrio_ConAnteprimaGr));
    impostaOpzione(*m_direttaGr, variabili.booleana(Chiavi::F_Contabrio_DirettaGr));

    impostaOpzione(*m_crescente, variabili.booleana(Chiavi::F_Contabrio_Crescente));
    impostaOpzione(*m_decrescente, variabili.booleana(Chiavi::F_Contabrio_Decrescente));
    if (!m_crescente->isChecked() && !m_decrescente->isChecked())
        m_decrescente->setChecked(true);

    m_inverti->setChecked(invertiDaTesto(variabili.valore(Chiavi::F_Contabrio_Inverti)));
}

// Activation ---------------------------------------------------------------------------------

void F_Contabrio::Form_Activate()
{
    impostaSuggerimentoStampa();
    if (!ParametriDaRileggere)
        return;
    // Cleared first: a wait below lets events run, and the journal taking the focus back from the
    // busy notice would activate it again inside this activation. A request made meanwhile stays.
    ParametriDaRileggere = false;
    leggiParametri();
    ConfiguraCampi_Click();
    // The lists' seeks use the engine's indexes, and would keep their building out.
    assicuraIndici();
    m_listeAvviate = std::make_unique<ListeInLettura>(PercorsoArchivio, originiListe());
    Aggiorna_Click();
    CaricaCombo_Click(); // takes the lists started above
    AbilitaDisabilitaVisualizzaMovimenti_Click();
}

void F_Contabrio::leggiParametri()
{
    const VariabiliLette variabili;
    NomeCampoData = variabili.valore(Chiavi::NomeDeiCampi_Data);
    NomeCampoDescrizione = variabili.valore(Chiavi::NomeDeiCampi_Descrizione);
    NomeCampoTipo = variabili.valore(Chiavi::NomeDeiCampi_Tipo);
    OrigineComboTipo = letteraOrigine(variabili.valore(Chiavi::NomeDeiCampi_Combo_Tipo));
    NomeCampoSoggetto = variabili.valore(Chiavi::NomeDeiCampi_Soggetto);
    OrigineComboSoggetto = letteraOrigine(variabili.valore(Chiavi::NomeDeiCampi_Combo_Soggetto));
    NomeCampoTipologiaConto = variabili.valore(Chiavi::NomeDeiCampi_TipologiaConto);
    OrigineComboTipologiaConto =
        letteraOrigine(variabili.valore(Chiavi::NomeDeiCampi_Combo_TipologiaConto));
    NomeCampoDataCompetenza = variabili.valore(Chiavi::NomeDeiCampi_DataCompetenza);

    DataCompetenzaAttiva =
        variabili.valore(Chiavi::NomeDeiCampi_DataCompetenza_SN) == QLatin1String("S");
    if (DataCompetenzaAttiva)
        MostraFiltroCompetenza(true, variabili.booleana(Chiavi::F_FDataDiCompetenzaVisibile));
    else
        MostraFiltroCompetenza(false, false);

    PropostaDataCompetenza =
        variabili.valore(Chiavi::NomeDeiCampi_Proponi_DataCampetenza_SN) == QLatin1String("S");
    NomeCampoDare = variabili.valore(Chiavi::NomeDeiCampi_Dare);
    NomeCampoAvere = variabili.valore(Chiavi::NomeDeiCampi_Avere);
    SuggerimentiAttivi = NumeroIniziale(variabili.valore(Chiavi::Contabrio_Suggerimenti)) == 1.0;
    impostaVisibilita(VisibilitaDaLettera(variabili.valore(Chiavi::F_Contabrio_VNT)));
}

void F_Contabrio::impostaVisibilita(Visibilita v)
{
    switch (v) {
    case Visibilita::Tutti:
        m_tutti->setChecked(true);
        break;
    case Visibilita::Nascosti:
        m_nascosto->setChecked(true);
        break;
    case Visibilita::Visibili:
        m_visibile->setChecked(true);
        break;
    }
}

void F_Contabrio::ConfiguraCampi_Click()
{
    const QString duePunti = QStringLiteral(":");
    impostaDidascalia(*m_lTipo, NomeCampoTipo + duePunti);
    impostaDidascalia(*m_lSoggetto, NomeCampoSoggetto + duePunti);
    impostaDidascalia(*m_lTipologia, NomeCampoTipologiaConto + duePunti);
    impostaDidascalia(*m_labEntrate, NomeCampoAvere);
    impostaDidascalia(*m_labUscite, NomeCampoDare);
    impostaDidascalia(*m_llDare, NomeCampoDare);
    impostaDidascalia(*m_llAvere, NomeCampoAvere);
    impostaDidascalia(*m_lDataComp, NomeCampoDataCompetenza);
    descriviCancellaFiltri();
    // The grid's header row and the balance heading (which follows Inverti).
    ImpostaNomiCampi({NomeCampoData, NomeCampoDescrizione, NomeCampoTipo, NomeCampoSoggetto,
                      NomeCampoTipologiaConto, NomeCampoDataCompetenza, NomeCampoDare,
                      NomeCampoAvere});
}

// Leaving ------------------------------------------------------------------------------------

void F_Contabrio::Fine_Click()
{
    TerminaProgramma();
}

void F_Contabrio::Disconnetti_Click()
{
    // Not while one of its procedures waits on a busy archive: it still needs this window.
    if (inLavorazione())
        return;
    // The field-captions window and its list editor read and write this archive's settings and
    // lists: they close with the journal, each as its close button closes it (the editor may ask
    // to save its changes first). One that stays open keeps the journal open too.
    if (!GestioneListeVoci::chiudiAperta() || !F_Parametri::chiudiAperta())
        return;
    // The configuration window belongs to this archive: it goes with the journal.
    F_Configurazioni::scaricaDopo();
    // Unloaded once this click is over; the launcher shows meanwhile. Without a launcher the
    // program ends rather than run on with no window.
    m_caricata = false;
    Caricata::scaricaDopo(this);
    if (!RitornaAllAvvio())
        TerminaProgramma();
}

void F_Contabrio::PConfigurazione_Click()
{
    F_Configurazioni &configurazione = F_Configurazioni::istanza();
    configurazione.show();
    configurazione.raise();
    configurazione.activateWindow();
}

void F_Contabrio::PParametri_Click()
{
    F_Parametri::mostra();
}

void F_Contabrio::closeEvent(QCloseEvent *evento)
{
    if (!m_caricata) {
        QMainWindow::closeEvent(evento);
        return;
    }
    // The launcher stays hidden behind the journal: closing the journal would leave the program
    // running with no window to reach it by.
    TerminaProgramma();
}
