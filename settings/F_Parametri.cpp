/*
 * Builds the non-modal window that edits the names of the entry fields and, for Tipo, Soggetto and
 * TipologiaConto, where their proposals come from. The static mostra, aperta and chiudiAperta hand
 * over to FinestraCaricata. The constructor lays the controls out once through costruisci.
 * Form_Load fills them from LeggiParametriCampi, and each activation refills the three preview
 * combo boxes from AnteprimaLista. valori and mostraValori convert between the controls and a
 * ParametriCampi, and every close event writes the values back through ScriviParametriCampi.
 */
#include "F_Parametri.h"

#include "settings/GestioneListeVoci.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/ui/Attivazione.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/FinestraCaricata.h"
#include "shared/ui/TastiFinestra.h"
#include "shared/ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Caricata = FinestraCaricata<F_Parametri>;

// AltoCampi is the top of the row of name boxes. AltoSotto is the top of the row below it, with
// the checkboxes and option frames. A box at 900 with height 330 ends at 1230, leaving a 90-twip
// gap.
constexpr int AltoCampi = 900;
constexpr int AltoSotto = 1320;
constexpr int AltezzaRiga = 285;

// For example, "Conto" gives "Configura Tabella Conto". The textChanged connection and
// mostraValori both use this, so the button caption follows the box.
QString didascaliaTabella(const QString &campo)
{
    return QStringLiteral("Configura Tabella ") + campo;
}

} // namespace

F_Parametri &F_Parametri::mostra()
{
    return Caricata::mostraNonModale();
}

F_Parametri *F_Parametri::aperta()
{
    return Caricata::attuale();
}

bool F_Parametri::chiudiAperta()
{
    return Caricata::chiudi();
}

F_Parametri::F_Parametri()
    : QWidget(nullptr, Qt::Window)
{
    // The widget is deleted once it is closed. closeEvent saves the values before that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("F_Parametri"));
    impostaTitolo(*this, QStringLiteral("Parametri"));
    resize(twips(15045), twips(6000));
    setFont(arial(9));
    costruisci();
    // The lambda handed to Attivazione runs Form_Activate, which reloads the preview combo boxes.
    new Attivazione(*this, [this] { Form_Activate(); });
}

// Every name box shares the top AltoCampi, a height of 330 and a bold font. testo is only the
// initial caption until mostraValori replaces it.
QLineEdit *F_Parametri::casellaCampo(const QString &nome, const QString &testo, int sinistra,
                                     int larghezza)
{
    auto *c = new QLineEdit(testo, this);
    nomina(*c, nome);
    c->setGeometry(inTwip(sinistra, AltoCampi, larghezza, 330));
    c->setFont(arial(9, true));
    return c;
}

// Builds one column from sinistra downwards: the name box, a frame of three options, a "Tabella"
// label, the button and the preview combo box. The frame spans 1320 to 2580, the label sits at
// 2700, the button spans 3000 to 3420 and the combo box sits at 3540. genere is kept as a raw
// pointer, so it must outlive the Lista, as the string literals at the call sites do.
F_Parametri::Lista F_Parametri::costruisciLista(const QString &campo, const QString &ric,
                                                const QString &etichettaProponi,
                                                const QString &etichettaTabella,
                                                const QString &didascalia, int sinistra,
                                                int larghezza, const char *genere)
{
    Lista l;
    l.genere = genere;
    l.didascalia = casellaCampo(campo, didascalia, sinistra, larghezza);
    // Each field's three options exclude each other within their own frame.
    auto *cornice = new QFrame(this);
    nomina(*cornice, QStringLiteral("Cornice_") + campo);
    cornice->setFrameShape(QFrame::Box);
    cornice->setGeometry(inTwip(sinistra, AltoSotto, larghezza, 1260));
    etichetta(*cornice, etichettaProponi, QStringLiteral("  PROPONI CAMPI DA:"),
              inTwip(0, 30, larghezza, AltezzaRiga));
    // The options are inset 120 and are 180 narrower than the frame, leaving 60 on the right.
    // Their rows step by 300: 330, 630 and 930.
    l.storico = conDidascalia<QRadioButton>(*cornice, QStringLiteral("Storico_") + campo,
                                            QStringLiteral("Storico"),
                                            inTwip(120, 330, larghezza - 180, AltezzaRiga));
    l.tabella = conDidascalia<QRadioButton>(*cornice, QStringLiteral("Tabella_") + campo,
                                            QStringLiteral("Tabella"),
                                            inTwip(120, 630, larghezza - 180, AltezzaRiga));
    l.storicoTabella = conDidascalia<QRadioButton>(
        *cornice, QStringLiteral("StoricoTabella_") + campo, QStringLiteral("Storico + Tabella"),
        inTwip(120, 930, larghezza - 180, AltezzaRiga));
    // Storico starts checked, so origine finds a checked option before any values are loaded.
    l.storico->setChecked(true);
    etichetta(*this, etichettaTabella, QStringLiteral("Tabella"),
              inTwip(sinistra, 2700, larghezza, AltezzaRiga))
        ->setAlignment(Qt::AlignCenter);
    l.apriTabella = pulsante(*this, QStringLiteral("ApriTabella") + campo,
                             QStringLiteral("Tabella ..."), inTwip(sinistra, 3000, larghezza, 420));
    l.anteprima = new QComboBox(this);
    nomina(*l.anteprima, ric);
    l.anteprima->setGeometry(inTwip(sinistra, 3540, larghezza, 330));
    // The button is the connection's context object, so the connection ends if the button is
    // deleted.
    connect(l.didascalia, &QLineEdit::textChanged, l.apriTabella,
            [b = l.apriTabella](const QString &testo) {
                impostaDidascalia(*b, didascaliaTabella(testo));
            });
    return l;
}

void F_Parametri::costruisci()
{
    // The banner spans the full window width of 15045 set in the constructor.
    QLabel *banner =
        etichetta(*this, QStringLiteral("Label10"),
                  QStringLiteral("PARAMETRI  CONFIGURAZIONE  Contabrio"), inTwip(0, 0, 15045, 480));
    banner->setAlignment(Qt::AlignCenter);
    banner->setFont(arial(12, true));
    impostaSfondo(*banner, QColor(0, 0, 128));
    impostaColoreTesto(*banner, Qt::white);
    etichetta(*this, QStringLiteral("Label1"), QStringLiteral("NOME DEI CAMPI"),
              inTwip(120, 600, 3000, AltezzaRiga))
        ->setFont(arial(9, true));

    // The three lookup columns are as wide as "  PROPONI CAMPI DA:" needs; the description
    // column gives up the difference.
    m_data = casellaCampo(QStringLiteral("Data"), QStringLiteral("Data"), 120, 1080);
    // The columns follow one another with 60-twip gaps. Data spans 120 to 1200, Descrizione 1260
    // to 4620 and each lookup column 1920, up to Avere, which spans 13440 to 14880.
    m_descrizione =
        casellaCampo(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 1260, 3360);
    m_tipo =
        costruisciLista(QStringLiteral("Tipo"), QStringLiteral("TipoRic"), QStringLiteral("Label2"),
                        QStringLiteral("LDataComp"), QStringLiteral("Conto"), 4680, 1920, "TIPO");
    m_soggetto = costruisciLista(QStringLiteral("Soggetto"), QStringLiteral("SoggettoRic"),
                                 QStringLiteral("Label3"), QStringLiteral("Label11"),
                                 QStringLiteral("Soggetto"), 6660, 1920, "SOGGETTO");
    m_tipologiaConto =
        costruisciLista(QStringLiteral("TipologiaConto"), QStringLiteral("TipologiaContoRic"),
                        QStringLiteral("Label4"), QStringLiteral("Label12"),
                        QStringLiteral("Causale"), 8640, 1920, "TIPOLOGIACONTO");
    m_dataCompetenza =
        casellaCampo(QStringLiteral("DataCompetenza"), QStringLiteral("Data Com."), 10620, 1260);
    m_dare = casellaCampo(QStringLiteral("Dare"), QStringLiteral("Dare"), 11940, 1440);
    m_avere = casellaCampo(QStringLiteral("Avere"), QStringLiteral("Avere"), 13440, 1440);
    m_dare->setAlignment(Qt::AlignRight);
    m_avere->setAlignment(Qt::AlignRight);

    // Suggerimenti sits under Descrizione, with the same left edge and width.
    m_suggerimenti = conDidascalia<QCheckBox>(*this, QStringLiteral("Suggerimenti"),
                                              QStringLiteral("Suggerimenti automatici da storico"),
                                              inTwip(1260, AltoSotto, 3360, AltezzaRiga));
    m_attivoDataCompetenza = conDidascalia<QCheckBox>(
        *this, QStringLiteral("Attivo_DataCompetenza"), QStringLiteral("Attivo"),
        inTwip(10620, AltoSotto, 1260, AltezzaRiga));
    // Wider than its column, into the free space under Dare, to hold its caption.
    m_proponiDataCompetenza = conDidascalia<QCheckBox>(
        *this, QStringLiteral("Proponi_DataCompetenza"), QStringLiteral("Proponi Data"),
        inTwip(10620, AltoSotto + 330, 1500, AltezzaRiga));

    m_inserisciParametriDefault =
        pulsante(*this, QStringLiteral("InserisciParametriDefault"),
                 QStringLiteral("Inserisci Parametri Dafault "), inTwip(120, 5160, 3600, 480));
    m_caricaCombo = pulsante(*this, QStringLiteral("CaricaCombo"), QStringLiteral("CaricaCombo"),
                             inTwip(3840, 5160, 1500, 480));
    // The button is hidden but stays connected. Form_Activate calls its slot directly.
    m_caricaCombo->hide();
    // Esci lines up with the Avere column, at 13440 with width 1440.
    m_esci = pulsante(*this, QStringLiteral("Esci"), QStringLiteral("Esci"),
                      inTwip(13440, 5160, 1440, 480));

    connect(m_esci, &QPushButton::clicked, this, &F_Parametri::Esci_Click);
    escPreme(*this, *m_esci);
    connect(m_inserisciParametriDefault, &QPushButton::clicked, this,
            &F_Parametri::InserisciParametriDefault_Click);
    connect(m_caricaCombo, &QPushButton::clicked, this, &F_Parametri::CaricaCombo_Click);
    // Each lambda captures the address of a member Lista, which is valid for as long as the window
    // lives. The window itself is the context object.
    for (const Lista *l : {&m_tipo, &m_soggetto, &m_tipologiaConto})
        connect(l->apriTabella, &QPushButton::clicked, this, [this, l] { ApriTabella_Click(*l); });
}

// The window is centred first, then the stored field names and origins are shown.
void F_Parametri::Form_Load()
{
    centraFinestra(*this);
    mostraValori(LeggiParametriCampi());
}

void F_Parametri::Form_Activate()
{
    CaricaCombo_Click();
}

// The options are checked in order. If none is checked, the result falls back to Storico, the same
// as when Storico itself is checked.
OrigineProposte F_Parametri::origine(const Lista &lista)
{
    if (lista.storico->isChecked())
        return OrigineProposte::Storico;
    if (lista.tabella->isChecked())
        return OrigineProposte::Tabella;
    return lista.storicoTabella->isChecked() ? OrigineProposte::StoricoTabella
                                             : OrigineProposte::Storico;
}

// Checking one option clears the other two, because auto-exclusive radio buttons that share a
// frame as parent exclude each other.
void F_Parametri::impostaOrigine(const Lista &lista, OrigineProposte origine)
{
    switch (origine) {
    case OrigineProposte::Tabella:
        lista.tabella->setChecked(true);
        break;
    case OrigineProposte::StoricoTabella:
        lista.storicoTabella->setChecked(true);
        break;
    case OrigineProposte::Storico:
        lista.storico->setChecked(true);
        break;
    }
}

// The field names come from the text of the name boxes as they are now, edited or not.
ParametriCampi F_Parametri::valori() const
{
    ParametriCampi p;
    p.data = m_data->text();
    p.descrizione = m_descrizione->text();
    p.tipo = m_tipo.didascalia->text();
    p.origineTipo = origine(m_tipo);
    p.soggetto = m_soggetto.didascalia->text();
    p.origineSoggetto = origine(m_soggetto);
    p.tipologiaConto = m_tipologiaConto.didascalia->text();
    p.origineTipologiaConto = origine(m_tipologiaConto);
    p.dataCompetenza = m_dataCompetenza->text();
    p.dataCompetenzaAttiva = m_attivoDataCompetenza->isChecked();
    p.proponiDataCompetenza = m_proponiDataCompetenza->isChecked();
    p.dare = m_dare->text();
    p.avere = m_avere->text();
    p.suggerimenti = m_suggerimenti->isChecked();
    return p;
}

void F_Parametri::mostraValori(const ParametriCampi &p)
{
    m_data->setText(p.data);
    m_descrizione->setText(p.descrizione);
    m_tipo.didascalia->setText(p.tipo);
    // The caption is also set here because setText emits textChanged only when the text changes.
    // If the stored "Conto" equals the initial caption, the button would otherwise keep "Tabella
    // ...".
    impostaDidascalia(*m_tipo.apriTabella, didascaliaTabella(p.tipo));
    impostaOrigine(m_tipo, p.origineTipo);
    m_soggetto.didascalia->setText(p.soggetto);
    impostaDidascalia(*m_soggetto.apriTabella, didascaliaTabella(p.soggetto));
    impostaOrigine(m_soggetto, p.origineSoggetto);
    m_tipologiaConto.didascalia->setText(p.tipologiaConto);
    impostaDidascalia(*m_tipologiaConto.apriTabella, didascaliaTabella(p.tipologiaConto));
    impostaOrigine(m_tipologiaConto, p.origineTipologiaConto);
    m_dataCompetenza->setText(p.dataCompetenza);
    m_attivoDataCompetenza->setChecked(p.dataCompetenzaAttiva);
    m_proponiDataCompetenza->setChecked(p.proponiDataCompetenza);
    m_dare->setText(p.dare);
    m_avere->setText(p.avere);
    m_suggerimenti->setChecked(p.suggerimenti);
}

// The current choice survives the refill. The text is saved, the items are reloaded, and that
// exact text is selected again. If it is gone, findText returns -1, and setCurrentIndex(-1) leaves
// the combo box with no selection.
void F_Parametri::caricaAnteprima(const Lista &lista)
{
    QComboBox &c = *lista.anteprima;
    const QString testo = c.currentText();
    c.clear();
    c.addItems(AnteprimaLista(QLatin1String(lista.genere)));
    c.setCurrentIndex(c.findText(testo, Qt::MatchExactly));
}

void F_Parametri::CaricaTipo()
{
    caricaAnteprima(m_tipo);
}

void F_Parametri::CaricaSoggetto()
{
    caricaAnteprima(m_soggetto);
}

void F_Parametri::CaricaTipologia()
{
    caricaAnteprima(m_tipologiaConto);
}

void F_Parametri::CaricaCombo_Click()
{
    CaricaTipo();
    CaricaSoggetto();
    CaricaTipologia();
}

void F_Parametri::ApriTabella_Click(const Lista &lista)
{
    // The table opened uses the name as it stands in the box, not the stored one.
    GestioneListeVoci::mostra({lista.didascalia->text(), QLatin1String(lista.genere), 50});
}

void F_Parametri::InserisciParametriDefault_Click()
{
    // The defaults are applied only when the answer is Si.
    if (MsgBox(QStringLiteral("ATTENZIONE!, Questa operazione modificherà i nomi dei campi.\r\r"
                              "CONTINUARE?\r"),
               Messaggi::Pulsanti::SiNo, Messaggi::Icona::Informazione) != Messaggi::Risposta::Si)
        return;
    // The defaults take the current state of the suggestions checkbox. They are only shown here,
    // and they are stored when the window closes.
    mostraValori(ParametriCampiPredefiniti(m_suggerimenti->isChecked()));
}

void F_Parametri::Esci_Click()
{
    // close() leads to closeEvent, so leaving through Esci also saves.
    close();
}

void F_Parametri::Form_Unload()
{
    ScriviParametriCampi(valori());
    // ParametriDaRileggere is raised only after the write.
    ParametriDaRileggere = true;
}

void F_Parametri::closeEvent(QCloseEvent *evento)
{
    Form_Unload();
    // The event is always accepted, so a close is never refused. The save in Form_Unload runs on
    // every close, from any source.
    evento->accept();
}
