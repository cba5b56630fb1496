/*
 * Drives the entry row, where one movement is typed, checked and saved. collegaRigaInserimento
 * wires the boxes. Enter walks the focus through date, description, type, subject, account type,
 * competence date when shown, and the two amounts. Enter in Avere saves through Ins_Click.
 * RigaInserimento reads the boxes into a RigaMovimento and MostraRiga writes one back.
 * registraRiga saves, refreshes the grid, reloads the lists and repositions the grid. The Ins
 * button flashes a color that Timer1_Timer restores.
 */
#include "F_Contabrio.h"

#include "journal/ImpostazioniGiornale.h"
#include "shared/FunzioniTesto.h"
#include "shared/Globali.h"
#include "shared/Importi.h"
#include "shared/Messaggi.h"
#include "shared/ui/EventiControllo.h"
#include "shared/ui/F_Calendario.h"
#include "shared/ui/Twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

// Colors flashed on the Ins button: ColoreRifiuto when a row is refused or not saved,
// ColoreRegistrato after a save.
constexpr unsigned int ColoreRifiuto = 0x008080FF;
constexpr unsigned int ColoreRegistrato = 0x0000FF00;

// Both the main Return key and the keypad Enter count as Enter.
bool invio(const QKeyEvent &tasto)
{
    return tasto.key() == Qt::Key_Return || tasto.key() == Qt::Key_Enter;
}

bool puntoDigitato(const QKeyEvent &tasto)
{
    return tasto.text() == QLatin1String(".");
}

// A "." typed in an amount box shows as "," where it can be nothing but the decimal separator;
// where it may be a thousands point it goes in as typed, for the reader to judge. Answers
// whether the key was taken.
bool puntoInImporto(QLineEdit &casella)
{
    // The part replaced by the comma is the selection, or an empty range at the cursor. For
    // "12,5|" the left part is "12,5" and the right part is empty.
    const QString testo = casella.text();
    const qsizetype inizio =
        casella.hasSelectedText() ? casella.selectionStart() : casella.cursorPosition();
    const qsizetype fine = casella.hasSelectedText() ? casella.selectionEnd() : inizio;
    // When PuntoDigitatoSoloDecimale says no, false lets the box receive the "." unchanged.
    if (!PuntoDigitatoSoloDecimale(QStringView(testo).left(inizio), QStringView(testo).mid(fine)))
        return false;
    // insert replaces any selected text, so a selected "." becomes ",".
    casella.insert(QStringLiteral(","));
    return true;
}

QString oggi()
{
    return TestoDaData(QDate::currentDate());
}

void impostaColorePulsante(QPushButton &pulsante, const QColor &colore)
{
    QPalette tavolozza = pulsante.palette();
    tavolozza.setColor(QPalette::Button, colore);
    pulsante.setPalette(tavolozza);
}

// ControllaData works on a copy of the text, which is then written back into the box whatever it
// did.
void normalizzaData(QLineEdit &casella)
{
    QString testo = casella.text();
    ControllaData(testo);
    casella.setText(testo);
}

} // namespace

// Must run after the boxes, m_ins, m_command3 and m_timer1 exist. Each handler returning bool
// answers whether it took the key.
void F_Contabrio::collegaRigaInserimento()
{
    connect(m_ins, &QPushButton::clicked, this, &F_Contabrio::Ins_Click);
    connect(m_command3, &QPushButton::clicked, this, &F_Contabrio::Command3_Click);
    connect(m_timer1, &QTimer::timeout, this, &F_Contabrio::Timer1_Timer);
    connect(m_indice, &QComboBox::editTextChanged, this, &F_Contabrio::Indice_Change);
    connect(m_mNascosto, &QLineEdit::textChanged, this, &F_Contabrio::MNascosto_Change);

    // The two date boxes share the same pattern: fill on focus, normalize on leave, calendar on
    // double-click, Enter moves on.
    auto &eventiData = EventiControllo::di(*m_data);
    eventiData.gotFocus = [this] { Data_GotFocus(); };
    eventiData.lostFocus = [this] { Data_LostFocus(); };
    eventiData.dblClick = [this] { Data_DblClick(); };
    eventiData.keyPress = [this](const QKeyEvent &t) { return Data_KeyPress(t); };

    auto &competenza = EventiControllo::di(*m_dataCompetenza);
    competenza.gotFocus = [this] { DataCompetenza_GotFocus(); };
    competenza.lostFocus = [this] { DataCompetenza_LostFocus(); };
    competenza.dblClick = [this] { DataCompetenza_DblClick(); };
    competenza.keyPress = [this](const QKeyEvent &t) { return DataCompetenza_KeyPress(t); };

    collegaDescrizione();
    EventiControllo::di(*m_tipo).keyPress = [this](const QKeyEvent &t) { return Tipo_KeyPress(t); };
    EventiControllo::di(*m_soggetto).keyPress = [this](const QKeyEvent &t) {
        return Soggetto_KeyPress(t);
    };
    EventiControllo::di(*m_tipologiaConto).keyPress = [this](const QKeyEvent &t) {
        return TipologiaConto_KeyPress(t);
    };

    // Each amount box reformats its text on leaving and handles Enter and "." itself.
    auto &dare = EventiControllo::di(*m_dare);
    dare.keyPress = [this](const QKeyEvent &t) { return Dare_KeyPress(t); };
    dare.lostFocus = [this] { Dare_LostFocus(); };
    auto &avere = EventiControllo::di(*m_avere);
    avere.keyPress = [this](const QKeyEvent &t) { return Avere_KeyPress(t); };
    avere.lostFocus = [this] { Avere_LostFocus(); };
}

// The field order here is the positional order RigaMovimento is built with, the same order
// MostraRiga reads back.
RigaMovimento F_Contabrio::RigaInserimento() const
{
    return {m_indice->currentText(),   m_data->text(),
            m_descrizione->text(),     m_tipo->currentText(),
            m_soggetto->currentText(), m_tipologiaConto->currentText(),
            m_dataCompetenza->text(),  m_dare->text(),
            m_avere->text(),           m_mNascosto->text()};
}

// Setting m_indice's edit text fires Indice_Change, so the delete button follows the loaded index.
void F_Contabrio::MostraRiga(const RigaMovimento &riga)
{
    m_indice->setEditText(riga.indice);
    m_data->setText(riga.data);
    m_descrizione->setText(riga.descrizione);
    m_tipo->setEditText(riga.tipo);
    m_soggetto->setEditText(riga.soggetto);
    m_tipologiaConto->setEditText(riga.tipologiaConto);
    m_dataCompetenza->setText(riga.dataCompetenza);
    m_dare->setText(riga.dare);
    m_avere->setText(riga.avere);
    m_mNascosto->setText(riga.nascosto);
}

// An empty RigaMovimento blanks every box, the hidden one too, and through Indice_Change disables
// delete.
void F_Contabrio::PulisciCampi()
{
    MostraRiga({});
}

void F_Contabrio::Ins_Click()
{
    // The flag is set before anything that can show a message box. An Enter or click reaching
    // Ins_Click meanwhile returns at once. The scope guard clears the flag on every return.
    if (m_salvataggioInCorso)
        return;
    m_salvataggioInCorso = true;
    const auto fine = qScopeGuard([this] { m_salvataggioInCorso = false; });
    // controllacampi has already shown its message and moved the focus; only the red flash is
    // added here.
    if (!controllacampi()) {
        lampeggia(coloreBgr(ColoreRifiuto));
        return;
    }
    registraRiga();
}

bool F_Contabrio::controllacampi()
{
    // The box to correct, after the message every wrong box gets.
    const auto correggi = [](QWidget *casella) {
        // Every wrong box gets the same TestoCampiObbligatori message; only the focused box
        // differs.
        MsgBox(TestoCampiObbligatori);
        casella->setFocus();
        return false;
    };
    switch (ControllaCampiMovimento(RigaInserimento())) {
    case EsitoControlloCampi::DataNonValida:
        return correggi(m_data);
    // An empty row is refused silently, with the focus on the description.
    case EsitoControlloCampi::RigaVuota:
        m_descrizione->setFocus();
        return false;
    case EsitoControlloCampi::DataCompetenzaNonValida:
        return correggi(m_dataCompetenza);
    case EsitoControlloCampi::DareNonValido:
        return correggi(m_dare);
    case EsitoControlloCampi::AvereNonValido:
        return correggi(m_avere);
    case EsitoControlloCampi::Valido:
        break;
    }
    return true;
}

void F_Contabrio::registraRiga()
{
    // What is saved, which the lists are checked against once the save is done.
    const RigaMovimento scritta = RigaInserimento();
    // Taken before saving, so that an overwrite can scroll back to the row that was at the top.
    const int rigaInCima = RigaInCimaGriglia();
    // Rinuncia returns with nothing changed, the row still typed.
    const Salvataggio esito =
        SalvaMovimento(PercorsoArchivio, scritta, ChiediConfermaSovrascrittura, m_presenza.get());
    switch (esito.esito) {
    case EsitoSalvataggio::Rinuncia:
        return;
    case EsitoSalvataggio::NonRegistrato:
        // The row stays as typed: a refresh now would clear a loaded movement from it.
        segnalaNonRegistrato(esito.errore.value_or(ErroreDb(0, QString())));
        return;
    case EsitoSalvataggio::Aggiunto:
    case EsitoSalvataggio::Sovrascritto:
        break;
    }
    // The row is cleared before the refresh, so the refresh finds no loaded index to clear.
    PulisciCampi();
    Aggiorna_Click();
    // The lists already hold every value but the ones this movement may have brought.
    caricaListeConValoriNuovi(LeggiMovimento(scritta));
    // After an overwrite the grid returns to the old top row. After an addition, with ascending
    // order, it scrolls to primaRigaVisibile.
    RiposizionaGriglia(esito.esito == EsitoSalvataggio::Sovrascritto, rigaInCima);
    lampeggia(coloreBgr(ColoreRegistrato));
    m_data->setFocus();
}

void F_Contabrio::segnalaNonRegistrato(const ErroreDb &errore)
{
    // The error text goes on its own line under TestoNonRegistrato.
    lampeggia(coloreBgr(ColoreRifiuto));
    MsgBox(TestoNonRegistrato + QLatin1Char('\n') + errore.descrizione(), Messaggi::Pulsanti::OK,
           Messaggi::Icona::Critico);
}

void F_Contabrio::lampeggia(const QColor &colore)
{
    // m_timer1's timeout, through Timer1_Timer, puts back ColoreIns and stops the timer, so each
    // flash lasts one interval.
    impostaColorePulsante(*m_ins, colore);
    m_timer1->start();
}

void F_Contabrio::Timer1_Timer()
{
    impostaColorePulsante(*m_ins, coloreBgr(ColoreIns));
    m_timer1->stop();
}

void F_Contabrio::Command3_Click()
{
    // Unchecking multi-selection here lets the later list reload start from a plain state.
    m_selezioneMultiplaCasella->setChecked(false);
    // The grid row that was loaded no longer stands for the entry row.
    m_modello->togliEvidenziazione();
    PulisciCampi();
    CaricaCombo_Click();
    m_data->setFocus();
}

void F_Contabrio::Indice_Change()
{
    // Delete is possible only while the index box holds text, that is, while a saved movement is
    // loaded.
    m_cancella->setEnabled(!m_indice->currentText().isEmpty());
}

void F_Contabrio::Data_GotFocus()
{
    // An empty date becomes today on entering and on leaving the box, so a saved date is never
    // blank by oversight.
    if (m_data->text().isEmpty())
        m_data->setText(oggi());
    m_data->selectAll();
}

void F_Contabrio::Data_LostFocus()
{
    if (m_data->text().isEmpty())
        m_data->setText(oggi());
    normalizzaData(*m_data);
}

void F_Contabrio::Data_DblClick()
{
    // An empty answer from the calendar keeps the date already typed.
    const QString scelta = F_Calendario::Scegli(m_data);
    if (!scelta.isEmpty())
        m_data->setText(scelta);
}

void F_Contabrio::DataCompetenza_GotFocus()
{
    // The competence date is proposed only when PropostaDataCompetenza is set. Otherwise it may
    // stay empty, since leaving does not fill it.
    if (PropostaDataCompetenza && m_dataCompetenza->text().isEmpty())
        m_dataCompetenza->setText(oggi());
    m_dataCompetenza->selectAll();
}

void F_Contabrio::DataCompetenza_LostFocus()
{
    normalizzaData(*m_dataCompetenza);
}

void F_Contabrio::DataCompetenza_DblClick()
{
    const QString scelta = F_Calendario::Scegli(m_dataCompetenza);
    if (!scelta.isEmpty())
        m_dataCompetenza->setText(scelta);
}

bool F_Contabrio::Data_KeyPress(const QKeyEvent &tasto)
{
    if (!invio(tasto))
        return false;
    m_descrizione->setFocus();
    return true;
}

bool F_Contabrio::Descrizione_KeyPress(const QKeyEvent &tasto)
{
    if (!invio(tasto))
        return false;
    m_tipo->setFocus();
    // With suggestions on, the other fields are filled from the description. The proposed type is
    // selected so that typing replaces it.
    if (SuggerimentiAttivi) {
        CaricaCampiDaDescrizione();
        m_tipo->lineEdit()->selectAll();
    }
    return true;
}

bool F_Contabrio::Tipo_KeyPress(const QKeyEvent &tasto)
{
    if (!invio(tasto))
        return false;
    m_soggetto->setFocus();
    return true;
}

bool F_Contabrio::Soggetto_KeyPress(const QKeyEvent &tasto)
{
    if (!invio(tasto))
        return false;
    m_tipologiaConto->setFocus();
    return true;
}

bool F_Contabrio::TipologiaConto_KeyPress(const QKeyEvent &tasto)
{
    if (!invio(tasto))
        return false;
    // A hidden competence date is skipped: Enter goes straight to Dare.
    if (m_dataCompetenza->isHidden())
        m_dare->setFocus();
    else
        m_dataCompetenza->setFocus();
    return true;
}

bool F_Contabrio::DataCompetenza_KeyPress(const QKeyEvent &tasto)
{
    if (!invio(tasto))
        return false;
    m_dare->setFocus();
    return true;
}

bool F_Contabrio::Dare_KeyPress(const QKeyEvent &tasto)
{
    if (invio(tasto)) {
        m_avere->setFocus();
        return true;
    }
    // Only a "." that puntoInImporto turned into "," is taken; every other key goes to the box.
    return puntoDigitato(tasto) && puntoInImporto(*m_dare);
}

bool F_Contabrio::Avere_KeyPress(const QKeyEvent &tasto)
{
    if (invio(tasto)) {
        // Enter in the last box saves the row, as the Ins button does.
        Ins_Click();
        return true;
    }
    return puntoDigitato(tasto) && puntoInImporto(*m_avere);
}

void F_Contabrio::Dare_LostFocus()
{
    // TestoCasellaImporto rewrites the typed amount in the box's shown form when the focus leaves.
    m_dare->setText(TestoCasellaImporto(m_dare->text()));
}

void F_Contabrio::Avere_LostFocus()
{
    m_avere->setText(TestoCasellaImporto(m_avere->text()));
}
