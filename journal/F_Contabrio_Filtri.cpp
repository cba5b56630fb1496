/*
 * Builds the form's filter bar and wires its events, laying everything out in twips. The bar holds
 * a date range, month and quarter buttons, a collapsible frame for the accrual dates, a reference
 * year and three search lists, each field with its own clear button. Every filter change ends in
 * Aggiorna_Click, either directly or through Cerca_Click. StatoDelFiltro and scriviFiltro copy the
 * controls to and from a StatoFiltro, so SvuotaFiltro and ImpostaPeriodo can work on plain values.
 * Building must finish before descriviCancellaFiltri and collegaBarraFiltri run, because both use
 * the controls created by the other build methods.
 */
#include "F_Contabrio.h"

#include "journal/ImpostazioniGiornale.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/FunzioniTesto.h"
#include "shared/Globali.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/EventiControllo.h"
#include "shared/ui/F_Calendario.h"
#include "shared/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <array>

namespace {

// Background and text colours, each passed through coloreBgr; the months share their value with
// the date and search boxes.
constexpr unsigned int ColoreCaselle = 0x00FFC0C0;
constexpr unsigned int ColoreCancella = 0x00C0C0FF;
constexpr unsigned int ColoreMesi = 0x00FFC0C0;
constexpr unsigned int ColoreTrimestri = 0x00C0FFFF;
constexpr unsigned int ColoreFiltroCompetenzaRidotto = 0x0000FFFF;

const QString SuggerimentoData = QStringLiteral("DOPPIO CLICK PER IMPOSTARE LA DATA");
const QString SuggerimentoCancella = QStringLiteral("CANCELLA SELEZIONE");

// The bar's design, in twips.
constexpr int AltezzaCasella = 315;
// Equal to AltezzaCasella, so every clear button beside a field is square.
constexpr int LarghezzaPulsanteC = 315;
constexpr int AltoPrimaRiga = 120;
constexpr int AltoSecondaRiga = 450;
// Both period rows start here: the 12 months span 12 × 460 = 5520 twips and end at 9000, and the 4
// quarters span 4 × 1365 = 5460 and end at 8940, just short of the year box at 9120.
constexpr int SinistraPeriodi = 3480;
constexpr int LarghezzaMese = 460;
constexpr int AltezzaMese = 315;
constexpr int LarghezzaTrimestre = 1365;
constexpr int AltezzaTrimestre = 330;
constexpr int AltoEtichetteRicerca = 900;
constexpr int AltoRicerca = 1140;

// nome becomes the object name, didascalia the caption (read as UTF-8 for the "°"), and periodo is
// what Periodo_Click receives.
struct Pulsante {
    const char *nome;
    const char *didascalia;
    Periodo periodo;
};

// Array order is the left-to-right order of the buttons, since costruisciPeriodi places them one
// after another.
constexpr std::array<Pulsante, 12> Mesi{{
    {"Gennaio", "Gen.", Periodo::Gennaio},
    {"Febbraio", "Feb.", Periodo::Febbraio},
    {"Marzo", "Mar.", Periodo::Marzo},
    {"Aprile", "Apr.", Periodo::Aprile},
    {"Maggio", "Mag.", Periodo::Maggio},
    {"Giugno", "Giu.", Periodo::Giugno},
    {"Luglio", "Lug.", Periodo::Luglio},
    {"Agosto", "Ago.", Periodo::Agosto},
    {"Settembre", "Set.", Periodo::Settembre},
    {"Ottobre", "Ott.", Periodo::Ottobre},
    {"Novembre", "Nov.", Periodo::Novembre},
    {"Dicembre", "Dic.", Periodo::Dicembre},
}};

constexpr std::array<Pulsante, 4> Trimestri{{
    {"PrimoTrimestre", "1° Trimestre", Periodo::PrimoTrimestre},
    {"SecondoTrimestre", "2° Trimestre", Periodo::SecondoTrimestre},
    {"TerzoTrimestre", "3° Trimestre", Periodo::TerzoTrimestre},
    {"QuartoTrimestre", "4° Trimestre", Periodo::QuartoTrimestre},
}};

// Read from the system date on each call; the year list, its default, year normalisation and the
// period buttons all use it.
int annoCorrente()
{
    return QDate::currentDate().year();
}

// The filter bar's labels are small and bold.
QLabel *etichettaFiltro(QWidget &genitore, const QString &nome, const QString &testo,
                        const QRect &posto)
{
    QLabel *l = etichetta(genitore, nome, testo, posto);
    l->setFont(arial(8, true));
    return l;
}

// Date boxes; collegaBarraFiltri later adds the calendar on double click and the date check on
// leaving.
QLineEdit *casellaData(QWidget &genitore, const QString &nome, const QRect &posto)
{
    auto *c = new QLineEdit(&genitore);
    nomina(*c, nome);
    c->setGeometry(posto);
    c->setFont(arial(8, true));
    c->setAlignment(Qt::AlignCenter);
    impostaSfondo(*c, coloreBgr(ColoreCaselle));
    impostaSuggerimento(*c, SuggerimentoData);
    return c;
}

QComboBox *elencoRicerca(QWidget &genitore, const QString &nome, const QRect &posto)
{
    auto *c = new QComboBox(&genitore);
    nomina(*c, nome);
    rendiModificabile(*c); // the filter takes the text as typed, a two-digit year too
    c->setGeometry(posto);
    c->setFont(arial(8, true));
    impostaSfondo(*c, coloreBgr(ColoreCaselle));
    // Qt takes leaving the box, or Enter, as a choice when the typed text matches an entry. Here
    // only a pick from the list is a choice; a typed text waits for the next refresh.
    QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);
    QObject::disconnect(c->lineEdit(), &QLineEdit::returnPressed, c, nullptr);
    return c;
}

// Clear buttons show only "C", so descriviCancellaFiltri and the callers give them an accessible
// description.
QPushButton *pulsanteCancella(QWidget &genitore, const QString &nome, const QRect &posto)
{
    auto *p = pulsante(genitore, nome, QStringLiteral("C"), posto);
    p->setFont(arial(8, true));
    impostaSfondo(*p, coloreBgr(ColoreCancella));
    impostaSuggerimento(*p, SuggerimentoCancella);
    return p;
}

QRect caselleAccanto(int sinistra, int alto, int larghezza)
{
    return inTwip(sinistra, alto, larghezza, AltezzaCasella);
}

// Places the button 15 twips right of the field's edge: for the year box, 9120 + 975 = 10095, so
// the button starts at 10110.
QRect cancellaAccanto(int destra, int alto)
{
    return inTwip(destra + 15, alto, LarghezzaPulsanteC, AltezzaCasella);
}

// Only the top varies; both check boxes sit at left 90 and are 1350 twips wide.
QCheckBox *spunta(QWidget &genitore, const QString &nome, const QString &didascalia,
                  const QColor &colore, int alto)
{
    auto *c = conDidascalia<QCheckBox>(genitore, nome, didascalia, inTwip(90, alto, 1350, 285));
    c->setFont(arial(8, true));
    impostaColoreTesto(*c, colore);
    return c;
}

} // namespace

void F_Contabrio::costruisciBarraFiltri(QWidget &barra)
{
    m_soloEntrate = spunta(barra, QStringLiteral("SoloEntrate"), QStringLiteral("Solo Entrate"),
                           QColor(0, 128, 0), AltoPrimaRiga);
    m_soloUscite = spunta(barra, QStringLiteral("SoloUscite"), QStringLiteral("Solo Uscite"),
                          QColor(255, 0, 0), AltoSecondaRiga);

    etichettaFiltro(barra, QStringLiteral("LDal"), QStringLiteral("Dal:"),
                    inTwip(1500, AltoPrimaRiga + 30, 390, 240));
    m_daData =
        casellaData(barra, QStringLiteral("DaData"), caselleAccanto(1890, AltoPrimaRiga, 1155));
    etichettaFiltro(barra, QStringLiteral("LAl"), QStringLiteral("Al:"),
                    inTwip(1500, AltoSecondaRiga + 30, 390, 240));
    m_aData =
        casellaData(barra, QStringLiteral("AData"), caselleAccanto(1890, AltoSecondaRiga, 1155));
    // Spans both date rows: 450 + 315 − 120 = 645 twips tall, from the top of the "Dal" box to the
    // bottom of the "Al" box.
    m_cl = pulsanteCancella(barra, QStringLiteral("CL"),
                            inTwip(3060, AltoPrimaRiga, LarghezzaPulsanteC,
                                   AltoSecondaRiga + AltezzaCasella - AltoPrimaRiga));
    impostaDescrizione(*m_cl, QStringLiteral("Cancella filtro periodo"));

    // Periods come first because a sibling widget created later is drawn above earlier ones, and
    // the accrual frame must cover the period buttons.
    costruisciPeriodi(barra);
    costruisciFiltroCompetenza(barra);

    etichettaFiltro(barra, QStringLiteral("LAnnoRif"), QStringLiteral("Anno di Rif."),
                    inTwip(9120, AltoPrimaRiga, 1300, 240));
    m_annoRif = elencoRicerca(barra, QStringLiteral("AnnoRif"),
                              caselleAccanto(9120, AltoPrimaRiga + 270, 975));
    m_cdata = pulsanteCancella(barra, QStringLiteral("cdata"),
                               cancellaAccanto(9120 + 975, AltoPrimaRiga + 270));
    impostaDescrizione(*m_cdata, QStringLiteral("Cancella filtro Anno di Rif."));

    // Fields are references to the member pointers, so the loop below stores each new widget
    // straight into its member.
    struct Ricerca {
        QLabel *&etichetta;
        const char *nomeEtichetta;
        const char *testo;
        QComboBox *&elenco;
        const char *nomeElenco;
        QPushButton *&cancella;
        const char *nomeCancella;
        int sinistra;
        int larghezza;
    };
    // Each clear button follows its list: 90 + 2700 → 2805, 3240 + 2900 → 6155, 6590 + 2900 →
    // 9505, each ending before the next label or the search button at 9960.
    const std::array<Ricerca, 3> ricerche{{
        {m_lTipo, "L_tipo", "Tipo:", m_tipoRic, "TipoRic", m_cl2, "cl2", 90, 2700},
        {m_lSoggetto, "L_soggetto", "Soggetto:", m_soggettoRic, "SoggettoRic", m_command19,
         "Command19", 3240, 2900},
        {m_lTipologia, "L_tipologia", "Tipologia:", m_tipologiaContoRic, "TipologiaContoRic",
         m_command20, "Command20", 6590, 2900},
    }};
    for (const Ricerca &r : ricerche) {
        r.etichetta = etichettaFiltro(barra, QString::fromLatin1(r.nomeEtichetta),
                                      QString::fromLatin1(r.testo),
                                      inTwip(r.sinistra, AltoEtichetteRicerca, r.larghezza, 240));
        r.elenco = elencoRicerca(barra, QString::fromLatin1(r.nomeElenco),
                                 caselleAccanto(r.sinistra, AltoRicerca, r.larghezza));
        r.cancella = pulsanteCancella(barra, QString::fromLatin1(r.nomeCancella),
                                      cancellaAccanto(r.sinistra + r.larghezza, AltoRicerca));
    }

    m_cerca = pulsante(barra, QStringLiteral("Cerca"), QString(), inTwip(9960, 930, 1200, 600));
    // Uses the desktop theme's icon when there is one, otherwise the style's standard icon.
    m_cerca->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"),
                                      style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    m_cerca->setIconSize(QSize(twips(360), twips(360)));
    impostaSuggerimento(*m_cerca, QStringLiteral("CERCA DA SELEZIONI EFFETTUATE"));
    // The clear-all button reuses the clear-button look, larger and with a bigger font.
    m_command16 =
        pulsanteCancella(barra, QStringLiteral("Command16"), inTwip(11220, 930, 600, 600));
    m_command16->setFont(arial(12, true));
    impostaDescrizione(*m_command16, QStringLiteral("Cancella tutti i filtri"));

    // Every control now exists, including m_command18 from the accrual frame, which the
    // descriptions and the wiring both need.
    descriviCancellaFiltri();
    CaricaAnnoRif();
    collegaBarraFiltri();
}

// The clear buttons beside the fields say which filter they clear, by the field's caption or,
// while it has none, by what the field holds. Their caption "C" says nothing to a screen reader.
void F_Contabrio::descriviCancellaFiltri()
{
    // A caption of spaces only counts as none: NomeCampoTipo "  " gives "Cancella filtro Tipo".
    const auto cancellaFiltro = [](const QString &campo, const char *senzaNome) {
        return QStringLiteral("Cancella filtro ") +
               (campo.trimmed().isEmpty() ? QString::fromUtf8(senzaNome) : campo);
    };
    impostaDescrizione(*m_cl2, cancellaFiltro(NomeCampoTipo, "Tipo"));
    impostaDescrizione(*m_command19, cancellaFiltro(NomeCampoSoggetto, "Soggetto"));
    impostaDescrizione(*m_command20, cancellaFiltro(NomeCampoTipologiaConto, "Tipologia"));
    impostaDescrizione(*m_command18, cancellaFiltro(NomeCampoDataCompetenza, "Data di competenza"));
}

void F_Contabrio::costruisciPeriodi(QWidget &barra)
{
    // periodo is captured by value, so each button passes its own period and not the loop's last
    // one.
    const auto crea = [&](const Pulsante &p, const QRect &posto, unsigned int colore) {
        auto *b =
            pulsante(barra, QString::fromLatin1(p.nome), QString::fromUtf8(p.didascalia), posto);
        b->setFont(arial(7, true));
        impostaSfondo(*b, coloreBgr(colore));
        connect(b, &QPushButton::clicked, this,
                [this, periodo = p.periodo] { Periodo_Click(periodo); });
    };
    // Months and quarters restart from the same left edge, one row each, every button placed right
    // after the previous one.
    int sinistra = SinistraPeriodi;
    for (const Pulsante &m : Mesi) {
        crea(m, inTwip(sinistra, AltoPrimaRiga, LarghezzaMese, AltezzaMese), ColoreMesi);
        sinistra += LarghezzaMese;
    }
    sinistra = SinistraPeriodi;
    for (const Pulsante &t : Trimestri) {
        crea(t, inTwip(sinistra, AltoSecondaRiga, LarghezzaTrimestre, AltezzaTrimestre),
             ColoreTrimestri);
        sinistra += LarghezzaTrimestre;
    }
}

void F_Contabrio::costruisciFiltroCompetenza(QWidget &barra)
{
    // It lies over the period buttons, which can be used only while it is collapsed.
    m_fDataDiCompetenza = new QFrame(&barra);
    nomina(*m_fDataDiCompetenza, QStringLiteral("FDataDiCompetenza"));
    m_fDataDiCompetenza->setFrameShape(QFrame::NoFrame);
    m_fDataDiCompetenza->setAutoFillBackground(true);
    // It starts 30 twips above the first row and is 720 twips tall and 12 month widths wide, so it
    // covers both rows of period buttons.
    m_fDataDiCompetenza->setGeometry(
        inTwip(SinistraPeriodi, AltoPrimaRiga - 30, 12 * LarghezzaMese, 720));
    QFrame &cornice = *m_fDataDiCompetenza;

    m_lDataComp = etichettaFiltro(cornice, QStringLiteral("LDataComp"), QStringLiteral("Dal:"),
                                  inTwip(60, 30, 1900, 240));
    etichettaFiltro(cornice, QStringLiteral("LDalCom"), QStringLiteral("Dal:"),
                    inTwip(60, 360, 330, 240));
    m_daDataCom = casellaData(cornice, QStringLiteral("DaDataCom"), caselleAccanto(390, 330, 1100));
    etichettaFiltro(cornice, QStringLiteral("LAlCom"), QStringLiteral("Al:"),
                    inTwip(1530, 360, 270, 240));
    m_aDataCom = casellaData(cornice, QStringLiteral("aDataCom"), caselleAccanto(1800, 330, 1100));
    m_command18 =
        pulsanteCancella(cornice, QStringLiteral("Command18"), cancellaAccanto(2900, 330));
    m_command21 = pulsante(cornice, QStringLiteral("Command21"),
                           QStringLiteral("Mostra inserimento veloce della data"),
                           inTwip(2000, 0, 3460, 285));
    m_command21->setFont(arial(7, false));
    // Both the frame and the small button start hidden; MostraFiltroCompetenza decides later which
    // one shows.
    m_fDataDiCompetenza->hide();

    // Just above the last month button, at the top edge of the bar.
    m_fDataDiCompetenzaVisibile = pulsante(
        barra, QStringLiteral("FDataDiCompetenzaVisibile"), QString(),
        inTwip(SinistraPeriodi + 11 * LarghezzaMese, 0, LarghezzaMese, AltoPrimaRiga - 15));
    impostaSfondo(*m_fDataDiCompetenzaVisibile, coloreBgr(ColoreFiltroCompetenzaRidotto));
    m_fDataDiCompetenzaVisibile->hide();
}

void F_Contabrio::collegaBarraFiltri()
{
    EventiControllo::di(*m_soloEntrate).mouseUp = [this] { SoloEntrate_MouseUp(); };
    EventiControllo::di(*m_soloUscite).mouseUp = [this] { SoloUscite_MouseUp(); };
    // The four date boxes share handlers; each lambda captures its own box, so the handler knows
    // which one fired.
    for (QLineEdit *casella : {m_daData, m_aData, m_daDataCom, m_aDataCom}) {
        auto &eventi = EventiControllo::di(*casella);
        eventi.dblClick = [this, casella] { DataFiltro_DblClick(*casella); };
        eventi.lostFocus = [this, casella] { DataFiltro_LostFocus(*casella); };
    }
    EventiControllo::di(*m_annoRif).lostFocus = [this] { AnnoRif_LostFocus(); };
    // AnnoRif_Click, TipoRic_Click, SoggettoRic_Click, TipologiaContoRic_Click: a choice from the
    // list refreshes; a typed text waits for the next refresh.
    for (QComboBox *elenco : {m_annoRif, m_tipoRic, m_soggettoRic, m_tipologiaContoRic})
        connect(elenco, &QComboBox::activated, this, &F_Contabrio::Cerca_Click);

    connect(m_cerca, &QPushButton::clicked, this, &F_Contabrio::Cerca_Click);
    connect(m_cl, &QPushButton::clicked, this, &F_Contabrio::CL_Click);
    connect(m_cdata, &QPushButton::clicked, this, &F_Contabrio::cdata_Click);
    connect(m_cl2, &QPushButton::clicked, this, &F_Contabrio::cl2_Click);
    connect(m_command19, &QPushButton::clicked, this, &F_Contabrio::Command19_Click);
    connect(m_command20, &QPushButton::clicked, this, &F_Contabrio::Command20_Click);
    connect(m_command18, &QPushButton::clicked, this, &F_Contabrio::Command18_Click);
    connect(m_command16, &QPushButton::clicked, this, &F_Contabrio::Command16_Click);
    connect(m_command21, &QPushButton::clicked, this, &F_Contabrio::Command21_Click);
    connect(m_fDataDiCompetenzaVisibile, &QPushButton::clicked, this,
            &F_Contabrio::FDataDiCompetenzaVisibile_Click);
}

// visibilita and decrescente are read here but never written back by scriviFiltro.
StatoFiltro F_Contabrio::StatoDelFiltro() const
{
    StatoFiltro s;
    s.daData = m_daData->text();
    s.aData = m_aData->text();
    s.annoRif = m_annoRif->currentText();
    s.tipo = m_tipoRic->currentText();
    s.soggetto = m_soggettoRic->currentText();
    s.tipologiaConto = m_tipologiaContoRic->currentText();
    s.soloEntrate = m_soloEntrate->isChecked();
    s.soloUscite = m_soloUscite->isChecked();
    s.daDataCompetenza = m_daDataCom->text();
    s.aDataCompetenza = m_aDataCom->text();
    s.visibilita = m_visibilita;
    s.decrescente = m_decrescente->isChecked();
    return s;
}

// Writes only the ten fields the bar owns and does not refresh; setEditText shows the text even
// when no list entry matches it.
void F_Contabrio::scriviFiltro(const StatoFiltro &s)
{
    m_daData->setText(s.daData);
    m_aData->setText(s.aData);
    m_annoRif->setEditText(s.annoRif);
    m_tipoRic->setEditText(s.tipo);
    m_soggettoRic->setEditText(s.soggetto);
    m_tipologiaContoRic->setEditText(s.tipologiaConto);
    m_soloEntrate->setChecked(s.soloEntrate);
    m_soloUscite->setChecked(s.soloUscite);
    m_daDataCom->setText(s.daDataCompetenza);
    m_aDataCom->setText(s.aDataCompetenza);
}

// The text is set to the current year even if AnniRiferimento does not list it.
void F_Contabrio::CaricaAnnoRif()
{
    m_annoRif->clear();
    m_annoRif->addItems(AnniRiferimento(annoCorrente()));
    m_annoRif->setEditText(QString::number(annoCorrente()));
}

// inUso false hides both; otherwise ridotto picks the small button over the full frame, so at most
// one of them is visible.
void F_Contabrio::MostraFiltroCompetenza(bool inUso, bool ridotto)
{
    m_fDataDiCompetenza->setVisible(inUso && !ridotto);
    m_fDataDiCompetenzaVisibile->setVisible(inUso && ridotto);
}

void F_Contabrio::Cerca_Click()
{
    Aggiorna_Click();
}

void F_Contabrio::AnnoRif_LostFocus()
{
    // The typed year is replaced by AnnoRifNormalizzato's result each time the box loses the
    // focus.
    m_annoRif->setEditText(AnnoRifNormalizzato(m_annoRif->currentText(), annoCorrente()));
}

void F_Contabrio::SoloEntrate_MouseUp()
{
    // The two boxes exclude each other: checking one unchecks the other, while both may stay
    // unchecked.
    if (m_soloEntrate->isChecked() && m_soloUscite->isChecked())
        m_soloUscite->setChecked(false);
    Cerca_Click();
}

void F_Contabrio::SoloUscite_MouseUp()
{
    if (m_soloEntrate->isChecked() && m_soloUscite->isChecked())
        m_soloEntrate->setChecked(false);
    Cerca_Click();
}

void F_Contabrio::DataFiltro_DblClick(QLineEdit &casella)
{
    const QString scelta = F_Calendario::Scegli(&casella);
    // An empty choice means the calendar was closed without a date: the box and the grid stay as
    // they are.
    if (scelta.isEmpty())
        return;
    casella.setText(scelta);
    Aggiorna_Click();
}

void F_Contabrio::DataFiltro_LostFocus(QLineEdit &casella)
{
    // ControllaData may rewrite the text in place; the result goes back into the box, but no
    // refresh follows.
    QString testo = casella.text();
    ControllaData(testo);
    casella.setText(testo);
}

void F_Contabrio::CL_Click()
{
    // Each clear handler empties only its own field or pair, then refreshes.
    m_daData->clear();
    m_aData->clear();
    Aggiorna_Click();
}

void F_Contabrio::cdata_Click()
{
    m_annoRif->setEditText(QString());
    Aggiorna_Click();
}

void F_Contabrio::cl2_Click()
{
    m_tipoRic->setEditText(QString());
    Aggiorna_Click();
}

void F_Contabrio::Command19_Click()
{
    m_soggettoRic->setEditText(QString());
    Aggiorna_Click();
}

void F_Contabrio::Command20_Click()
{
    m_tipologiaContoRic->setEditText(QString());
    Aggiorna_Click();
}

void F_Contabrio::Command18_Click()
{
    m_daDataCom->clear();
    m_aDataCom->clear();
    Aggiorna_Click();
}

void F_Contabrio::Command16_Click()
{
    // The filter is cleared on a snapshot by SvuotaFiltro and written back; PulisciCampi runs only
    // after the refresh.
    StatoFiltro stato = StatoDelFiltro();
    SvuotaFiltro(stato);
    scriviFiltro(stato);
    Aggiorna_Click();
    PulisciCampi();
}

void F_Contabrio::Command21_Click()
{
    // The focus goes to the button that takes the frame's place; left to itself it would move
    // on to the year box, and leaving that box rewrites the year.
    m_fDataDiCompetenzaVisibile->show();
    m_fDataDiCompetenzaVisibile->setFocus();
    MostraFiltroCompetenza(true, true);
    // Keeps the collapsed state under its key; FDataDiCompetenzaVisibile_Click writes false for
    // the expanded one.
    ScriviVariabileBooleana(Chiavi::F_FDataDiCompetenzaVisibile, true);
}

void F_Contabrio::FDataDiCompetenzaVisibile_Click()
{
    m_fDataDiCompetenza->show();
    // The focus moves into the frame that just reappeared, the reverse of Command21_Click.
    m_command21->setFocus();
    MostraFiltroCompetenza(true, false);
    ScriviVariabileBooleana(Chiavi::F_FDataDiCompetenzaVisibile, false);
}

void F_Contabrio::Periodo_Click(Periodo periodo)
{
    StatoFiltro stato = StatoDelFiltro();
    // ImpostaPeriodo works on a full snapshot, but only the two range dates are copied back; the
    // other fields stay as they are.
    ImpostaPeriodo(stato, periodo, annoCorrente());
    m_daData->setText(stato.daData);
    m_aData->setText(stato.aData);
    Aggiorna_Click();
}
