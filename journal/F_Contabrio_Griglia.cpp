#include "F_Contabrio.h"

#include "journal/GrigliaMovimenti.h"
#include "journal/ImpostazioniGiornale.h"
#include "journal/IndiciMotore.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/EventiControllo.h"
#include "shared/ui/Twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>

#include <utility>

namespace {

using M = ModelloGriglia;

// A control's width as the column widths are given: in twips.
int larghezzaTwip(const QWidget &controllo)
{
    return controllo.width() * 15;
}

} // namespace

void F_Contabrio::costruisciVista()
{
    m_nomiCampi = {QStringLiteral("Data"),      QStringLiteral("Descrizione"),
                   QStringLiteral("Tipo"),      QStringLiteral("Soggetto"),
                   QStringLiteral("Tipologia"), QStringLiteral("Data Com."),
                   QStringLiteral("Uscite"),    QStringLiteral("Entrate")};
    costruisciGriglia(*m_areaGriglia);
    costruisciOrdinamento(*m_barraInferiore);
    costruisciBarraFiltri(*m_areaFiltri);
    costruisciTotali(*m_areaTotali);
    DimensionaGriglia_Click();
}

void F_Contabrio::costruisciGriglia(QWidget &area)
{
    m_modello = new ModelloGriglia(this);
    m_modello->setObjectName(QStringLiteral("ModelloRigheArt"));
    m_righeArt = new GrigliaMovimenti(&area);
    nomina(*m_righeArt, QStringLiteral("RigheArt"));
    m_righeArt->setGeometry(0, 0, area.width(), area.height());
    m_righeArt->setFont(arial(8, false));
    m_righeArt->setModel(m_modello);
    // The window paints the clicked row itself, from the model.
    m_righeArt->setSelectionMode(QAbstractItemView::NoSelection);
    m_righeArt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_righeArt->setTabKeyNavigation(false);
    m_righeArt->setWordWrap(false);
    m_righeArt->setCornerButtonEnabled(false);
    m_righeArt->verticalHeader()->hide();
    m_righeArt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_righeArt->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_righeArt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QHeaderView &intestazione = *m_righeArt->horizontalHeader();
    intestazione.setSectionResizeMode(QHeaderView::Fixed);
    intestazione.setHighlightSections(false);
    intestazione.setSectionsClickable(false);
    intestazione.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The rows the ascending order scrolls to must all be in view at once.
    QHeaderView &righe = *m_righeArt->verticalHeader();
    righe.setMinimumSectionSize(1);
    righe.setSectionResizeMode(QHeaderView::Fixed);
    const int bordi = 2 * m_righeArt->frameWidth() + intestazione.sizeHint().height();
    const int altezzaRiga = (area.height() - bordi) / M::RigheInVista;
    righe.setDefaultSectionSize(altezzaRiga);
    m_righeArt->resize(area.width(), bordi + M::RigheInVista * altezzaRiga);

    connect(m_righeArt, &GrigliaMovimenti::selChange, this, &F_Contabrio::RigheArt_SelChange);
    EventiControllo::di(*m_righeArt).keyPress = [this](const QKeyEvent &t) {
        return RigheArt_KeyPress(t);
    };
}

void F_Contabrio::costruisciOrdinamento(QWidget &barra)
{
    auto *cornice = new QWidget(&barra);
    nomina(*cornice, QStringLiteral("Ordinamento"));
    cornice->setGeometry(inTwip(9000, 0, 1700, 1080));

    auto *titolo = new QLineEdit(QStringLiteral("ORDINAMENTO"), cornice);
    nomina(*titolo, QStringLiteral("TitoloOrdinamento"));
    titolo->setReadOnly(true);
    titolo->setFocusPolicy(Qt::NoFocus);
    titolo->setAlignment(Qt::AlignCenter);
    titolo->setFont(arial(8, true));
    titolo->setGeometry(inTwip(0, 30, 1700, 285));

    const auto opzione = [&](const QString &nome, int alto) {
        auto *o = new QRadioButton(nome, cornice);
        nomina(*o, nome, nome);
        o->setFont(arial(8, true));
        o->setGeometry(inTwip(90, alto, 1600, 285));
        return o;
    };
    m_decrescente = opzione(QStringLiteral("Decrescente"), 390);
    m_crescente = opzione(QStringLiteral("Crescente"), 720);
    m_decrescente->setChecked(true);
    EventiControllo::di(*m_crescente).mouseUp = [this] { Crescente_MouseUp(); };
    EventiControllo::di(*m_decrescente).mouseUp = [this] { Decrescente_MouseUp(); };
}

void F_Contabrio::Aggiorna_Click()
{
    // Every refresh but the multi-selection switch's own leaves multi-selection; the switch
    // then refreshes once itself.
    if (!m_cambioSelezioneMultipla && m_selezioneMultiplaCasella->isChecked())
        m_selezioneMultiplaCasella->setChecked(false);
    if (m_aggiornamentoInCorso) {
        m_aggiornamentoRichiesto = true;
        return;
    }
    m_aggiornamentoInCorso = true;
    const auto fine = qScopeGuard([this] { m_aggiornamentoInCorso = false; });
    do {
        m_aggiornamentoRichiesto = false;
        const StatoFiltro stato = StatoDelFiltro();
        // A loaded movement may leave the grid; a new one being typed stays in the row.
        if (NumeroIniziale(m_indice->currentText()) != 0)
            PulisciCampi();
        AggiornaGriglia_Click(stato);
    } while (m_aggiornamentoRichiesto);
    if (std::exchange(m_scorriAiRecenti, false) && m_crescente->isChecked())
        scorriAllaRiga(m_modello->primaRigaVisibile());
}

void F_Contabrio::assicuraIndici()
{
    // Once per load: an archive that cannot take them (read-only) is not asked at every refresh.
    if (!m_indiciAssicurati) {
        m_indiciAssicurati = true;
        AssicuraIndiciMotore(PercorsoArchivio);
    }
}

void F_Contabrio::AggiornaGriglia_Click(const StatoFiltro &stato)
{
    assicuraIndici();
    m_righeArt->setUpdatesEnabled(false);
    const auto mostra = qScopeGuard([this] { m_righeArt->setUpdatesEnabled(true); });
    // An archive that could not be read is not shown as an empty journal without a word.
    if (!m_modello->aggiorna(PercorsoArchivio, stato) && m_modello->erroreLettura())
        MsgBox(m_modello->erroreLettura()->descrizione(), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
    mostraTotali(m_modello->totali());
    DimensionaGriglia_Click();
    scorriAllaRiga(0);
}

void F_Contabrio::DimensionaGriglia_Click()
{
    MostraDataCompetenza(DataCompetenzaAttiva);
    m_modello->impostaNomiCampi(m_nomiCampi);
    m_modello->impostaCompetenzaAttiva(DataCompetenzaAttiva);
    m_modello->impostaSelezioneMultipla(m_selezioneMultipla);

    LarghezzeIngresso ingresso;
    ingresso.data = larghezzaTwip(*m_data);
    ingresso.descrizione = larghezzaTwip(*m_descrizione);
    ingresso.tipo = larghezzaTwip(*m_tipo);
    ingresso.soggetto = larghezzaTwip(*m_soggetto);
    ingresso.dataCompetenza = larghezzaTwip(*m_dataCompetenza);
    ingresso.dare = larghezzaTwip(*m_dare);
    ingresso.avere = larghezzaTwip(*m_avere);
    const auto larghezze = LarghezzeColonne(ingresso, DataCompetenzaAttiva, m_selezioneMultipla);
    for (int c = 0; c < M::NumeroColonne; ++c) {
        const int larghezza = larghezze[size_t(c)];
        m_righeArt->setColumnHidden(c, larghezza == 0);
        if (larghezza > 0)
            m_righeArt->setColumnWidth(c, twips(larghezza));
    }
}

int F_Contabrio::RigaInCimaGriglia() const
{
    return std::max(0, m_righeArt->rowAt(0));
}

void F_Contabrio::RiposizionaGriglia(bool sovrascritto, int rigaInCima)
{
    if (sovrascritto)
        scorriAllaRiga(rigaInCima);
    else if (m_crescente->isChecked())
        scorriAllaRiga(m_modello->primaRigaVisibile());
}

void F_Contabrio::scorriAllaRiga(int riga)
{
    // The scroll range follows the new rows only once the view has laid them out.
    m_righeArt->doItemsLayout();
    m_righeArt->verticalScrollBar()->setValue(riga);
}

void F_Contabrio::RigheArt_SelChange()
{
    // A click that the retry policy lets through while the grid is refreshed, or while a block
    // of rows is read, is passed over: the rows it aimed at may be about to change.
    if (m_aggiornamentoInCorso || m_modello->leggendo())
        return;
    const QModelIndex corrente = m_righeArt->currentIndex();
    if (!corrente.isValid())
        return;
    const int r = corrente.row();
    // Only a row read for its own movement may go into the entry row: blank cells under a key
    // would be saved or deleted as that movement. Reading the row may wait on a busy archive,
    // and a refresh that runs meanwhile changes the rows; the row is then not read either. The
    // click loads nothing, and a movement loaded before leaves the entry row with its highlight.
    if (!m_selezioneMultipla && !m_modello->letta(r)) {
        m_modello->togliEvidenziazione();
        if (NumeroIniziale(m_indice->currentText()) != 0)
            PulisciCampi();
        return;
    }
    m_modello->evidenzia(r);
    if (!m_selezioneMultipla) {
        const auto testo = [&](int colonna) { return m_modello->testo(r, colonna); };
        MostraRiga({testo(M::ColIndice), testo(M::ColData), testo(M::ColDescrizione),
                    testo(M::ColTipo), testo(M::ColSoggetto), testo(M::ColTipologiaConto),
                    testo(M::ColDataCompetenza), testo(M::ColDare), testo(M::ColAvere),
                    testo(M::ColNascosto)});
    }
    if (m_modello->marcata(r) || m_selezioneMultipla)
        m_modello->commutaMarca(r);
}

bool F_Contabrio::RigheArt_KeyPress(const QKeyEvent &tasto)
{
    switch (tasto.key()) {
    case Qt::Key_Delete:
        if (NumeroIniziale(m_indice->currentText()) != 0) {
            Cancella_Click();
            m_modello->togliEvidenziazione();
            PulisciCampi();
        }
        return true;
    case Qt::Key_Escape:
        m_modello->togliEvidenziazione();
        PulisciCampi();
        m_data->setFocus();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    // The arrows move along the grid; a key that carries a character goes on in the entry row.
    if (tasto.text().isEmpty())
        return false;
    m_data->setFocus();
    return true;
}

void F_Contabrio::Crescente_MouseUp()
{
    ScriviVariabileBooleana(Chiavi::F_Contabrio_Crescente, m_crescente->isChecked());
    ScriviVariabileBooleana(Chiavi::F_Contabrio_Decrescente, m_decrescente->isChecked());
    Aggiorna_Click();
    if (!m_crescente->isChecked())
        return;
    // A refresh that waits on a busy archive runs this one after itself: so does the scroll.
    if (m_aggiornamentoInCorso)
        m_scorriAiRecenti = true;
    else
        scorriAllaRiga(m_modello->primaRigaVisibile());
}

void F_Contabrio::Decrescente_MouseUp()
{
    ScriviVariabileBooleana(Chiavi::F_Contabrio_Decrescente, m_decrescente->isChecked());
    ScriviVariabileBooleana(Chiavi::F_Contabrio_Crescente, m_crescente->isChecked());
    Aggiorna_Click();
}
