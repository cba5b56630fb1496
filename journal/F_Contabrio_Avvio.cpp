#include "F_Contabrio.h"

#include "settings/F_Parametri.h"
#include "settings/GestioneListeVoci.h"

#include "shared/RitornoAvvio.h"

#include "archive/CreazioneArchivio.h"
#include "journal/ArchivioScelto.h"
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
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QWindow>

#include <algorithm>

#include <memory>

namespace {

const QString TipoGraficoPredefinito = QStringLiteral("Isogramma");

using Caricata = FinestraCaricata<F_Contabrio>;

// A locked caption box over an option group.
QLineEdit *titoloGruppo(QWidget &genitore, const QString &nome, const QString &testo, int larghezza)
{
    auto *t = new QLineEdit(testo, &genitore);
    nomina(*t, nome, testo);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignCenter);
    t->setFont(arial(8, true));
    t->setGeometry(inTwip(0, 30, larghezza, 285));
    return t;
}

QRadioButton *opzione(QWidget &genitore, const QString &nome, const QString &didascalia, int alto,
                      int larghezza)
{
    auto *o = conDidascalia<QRadioButton>(genitore, nome, didascalia,
                                          inTwip(90, alto, larghezza - 90, 270));
    o->setFont(arial(8, true));
    return o;
}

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

void F_Contabrio::costruisciVisibilita(QWidget &barra)
{
    // All the room between its neighbours, for the mode's name above the options.
    constexpr int Larghezza = 1785;
    auto *cornice = new QWidget(&barra);
    nomina(*cornice, QStringLiteral("Visibilita"));
    cornice->setGeometry(inTwip(3480, 0, Larghezza, 1380));
    // The mode's name takes two lines: "MOVIMENTI  VISIBILI  E  NASCOSTI" is wider than the
    // bar leaves to the group. It looks like the locked box of the other group's title.
    m_tvn =
        etichetta(*cornice, QStringLiteral("tvn"), QStringLiteral("MOVIMENTI  VISIBILI  NASCOSTI"),
                  inTwip(0, 30, Larghezza, 480));
    m_tvn->setFont(arial(8, true));
    m_tvn->setAlignment(Qt::AlignCenter);
    m_tvn->setWordWrap(true);
    m_tvn->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_tvn->setAutoFillBackground(true);
    m_tvn->setBackgroundRole(QPalette::Base);
    m_visibile =
        opzione(*cornice, QStringLiteral("Visibile"), QStringLiteral(" Visibili"), 540, Larghezza);
    m_nascosto =
        opzione(*cornice, QStringLiteral("Nascosto"), QStringLiteral(" Nascosti"), 810, Larghezza);
    m_tutti = opzione(*cornice, QStringLiteral("Tutti"), QStringLiteral(" Tutti"), 1080, Larghezza);
    m_visibile->setChecked(true);
    // The next refresh filters by the option shown, however it was changed; only a mouse
    // choice stores it and refreshes at once (F_Contabrio_Visibilita.cpp).
    const auto segui = [this](QRadioButton *o, Visibilita v) {
        connect(o, &QRadioButton::toggled, this, [this, v](bool scelta) {
            if (scelta)
                m_visibilita = v;
        });
    };
    segui(m_visibile, Visibilita::Visibili);
    segui(m_nascosto, Visibilita::Nascosti);
    segui(m_tutti, Visibilita::Tutti);
}

void F_Contabrio::costruisciOpzioniStampa(QWidget &barra)
{
    // As wide as the gap between its neighbours allows: "Con Anteprima" needs it all.
    constexpr int Larghezza = 1620;
    auto *cornice = new QWidget(&barra);
    nomina(*cornice, QStringLiteral("OpzioniStampa"));
    cornice->setGeometry(inTwip(10710, 0, Larghezza, 1080));
    titoloGruppo(*cornice, QStringLiteral("TitoloStampa"), QStringLiteral("STAMPA"), Larghezza);
    m_conAnteprima = opzione(*cornice, QStringLiteral("ConAnteprima"),
                             QStringLiteral("Con Anteprima"), 390, Larghezza);
    m_diretta =
        opzione(*cornice, QStringLiteral("Diretta"), QStringLiteral("Diretta"), 720, Larghezza);
    m_conAnteprima->setChecked(true);
}

void F_Contabrio::costruisciCorniceGrafico(QWidget &finestra)
{
    // The chart frame, hidden until the chart is asked for; the load restores its options here.
    m_frameGrafico = new QGroupBox(QStringLiteral("GRAFICO"), &finestra);
    nomina(*m_frameGrafico, QStringLiteral("FrameGrafico"), QStringLiteral("GRAFICO"));
    // Its design height would reach over the totals line under the grid: it stops above it.
    QRect posto = inTwip(0, 1850, 15255, 7515);
    posto.setBottom(
        std::min(posto.bottom(), m_areaTotali->mapTo(&finestra, QPoint()).y() - twips(60)));
    m_frameGrafico->setGeometry(posto);
    m_frameGrafico->hide();

    m_tipoGrafico = new QComboBox(m_frameGrafico);
    nomina(*m_tipoGrafico, QStringLiteral("TipoGrafico"));
    rendiModificabile(*m_tipoGrafico);
    m_tipoGrafico->addItems(TestiTipiGrafico());
    m_tipoGrafico->setEditText(TestiTipiGrafico().first());

    // The chart's print pair is never shown.
    auto *stampaGrafico = new QWidget(m_frameGrafico);
    nomina(*stampaGrafico, QStringLiteral("OpzioniStampaGrafico"));
    stampaGrafico->hide();
    m_conAnteprimaGr = opzione(*stampaGrafico, QStringLiteral("ConAnteprimaGr"),
                               QStringLiteral("Con Anteprima"), 0, 1540);
    m_direttaGr =
        opzione(*stampaGrafico, QStringLiteral("DirettaGr"), QStringLiteral("Diretta"), 330, 1540);
    m_conAnteprimaGr->setChecked(true);

    costruisciGrafico(*m_frameGrafico);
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

    const QString tipoGrafico = LeggiVariabile(Chiavi::F_Contabrio_TipoGrafico);
    m_tipoGrafico->setEditText(tipoGrafico.isEmpty() ? TestiTipiGrafico().first() : tipoGrafico);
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
    impostaOpzione(*m_conAnteprima, true);
    impostaOpzione(*m_conAnteprima, LeggiVariabileBooleana(Chiavi::F_Contabrio_ConAnteprima));
    impostaOpzione(*m_diretta, LeggiVariabileBooleana(Chiavi::F_Contabrio_Diretta));

    impostaOpzione(*m_conAnteprimaGr, true);
    impostaOpzione(*m_conAnteprimaGr, LeggiVariabileBooleana(Chiavi::F_Contabrio_ConAnteprimaGr));
    impostaOpzione(*m_direttaGr, LeggiVariabileBooleana(Chiavi::F_Contabrio_DirettaGr));

    impostaOpzione(*m_crescente, LeggiVariabileBooleana(Chiavi::F_Contabrio_Crescente));
    impostaOpzione(*m_decrescente, LeggiVariabileBooleana(Chiavi::F_Contabrio_Decrescente));
    if (!m_crescente->isChecked() && !m_decrescente->isChecked())
        m_decrescente->setChecked(true);

    m_inverti->setChecked(invertiDaTesto(LeggiVariabile(Chiavi::F_Contabrio_Inverti)));
}

// Activation ---------------------------------------------------------------------------------

void F_Contabrio::Form_Activate()
{
    impostaSuggerimentoStampa();
    if (!ParametriDaRileggere)
        return;
    leggiParametri();
    ConfiguraCampi_Click();
    Aggiorna_Click();
    CaricaCombo_Click();
    AbilitaDisabilitaVisualizzaMovimenti_Click();
    ParametriDaRileggere = false;
}

void F_Contabrio::leggiParametri()
{
    NomeCampoData = LeggiVariabile(Chiavi::NomeDeiCampi_Data);
    NomeCampoDescrizione = LeggiVariabile(Chiavi::NomeDeiCampi_Descrizione);
    NomeCampoTipo = LeggiVariabile(Chiavi::NomeDeiCampi_Tipo);
    OrigineComboTipo = letteraOrigine(LeggiVariabile(Chiavi::NomeDeiCampi_Combo_Tipo));
    NomeCampoSoggetto = LeggiVariabile(Chiavi::NomeDeiCampi_Soggetto);
    OrigineComboSoggetto = letteraOrigine(LeggiVariabile(Chiavi::NomeDeiCampi_Combo_Soggetto));
    NomeCampoTipologiaConto = LeggiVariabile(Chiavi::NomeDeiCampi_TipologiaConto);
    OrigineComboTipologiaConto =
        letteraOrigine(LeggiVariabile(Chiavi::NomeDeiCampi_Combo_TipologiaConto));
    NomeCampoDataCompetenza = LeggiVariabile(Chiavi::NomeDeiCampi_DataCompetenza);

    DataCompetenzaAttiva =
        LeggiVariabile(Chiavi::NomeDeiCampi_DataCompetenza_SN) == QLatin1String("S");
    if (DataCompetenzaAttiva)
        MostraFiltroCompetenza(true, LeggiVariabileBooleana(Chiavi::F_FDataDiCompetenzaVisibile));
    else
        MostraFiltroCompetenza(false, false);

    PropostaDataCompetenza =
        LeggiVariabile(Chiavi::NomeDeiCampi_Proponi_DataCampetenza_SN) == QLatin1String("S");
    NomeCampoDare = LeggiVariabile(Chiavi::NomeDeiCampi_Dare);
    NomeCampoAvere = LeggiVariabile(Chiavi::NomeDeiCampi_Avere);
    SuggerimentiAttivi = NumeroIniziale(LeggiVariabile(Chiavi::Contabrio_Suggerimenti)) == 1.0;
    impostaVisibilita(VisibilitaDaLettera(LeggiVariabile(Chiavi::F_Contabrio_VNT)));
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
