/*
 * Holds one managed list in a grid and keeps it apart from the archive until it is saved. mostra
 * stores the list to edit in m_lista. Each activation runs Form_Activate, which sets the caption
 * and the entry length from m_lista and refills the grid through LeggiListaVoci. Inserting,
 * removing, moving and clearing change only the grid; each of them sets ListaModificata and
 * enables Registra, and Registra_Click writes every entry through RegistraListaVoci.
 * RigaSelezionata holds the highlighted row, counted from 1, and the Rimuovi, Su, Giu and Cancella
 * buttons are enabled only while a row is highlighted.
 */
#include "GestioneListeVoci.h"

#include "settings/ListaVoci.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/ui/Attivazione.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/EventiControllo.h"
#include "shared/ui/FinestraCaricata.h"
#include "shared/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using Caricata = FinestraCaricata<GestioneListeVoci>;

// Both colours go through coloreBgr: the first highlights the selected row, and the second paints
// that row plain again when the selection leaves it.
constexpr unsigned int GialloEvidenza = 0x0080FFFF;
constexpr unsigned int Bianco = 0x00FFFFFF;

} // namespace

GestioneListeVoci &GestioneListeVoci::mostra(const ListaDaGestire &lista)
{
    // The list only sets m_lista here. Form_Activate reads it, so the caption, the length and the
    // entries shown all come from the last list passed in.
    return Caricata::mostraNonModale([&](GestioneListeVoci &editor) { editor.m_lista = lista; });
}

GestioneListeVoci *GestioneListeVoci::aperta()
{
    return Caricata::attuale();
}

bool GestioneListeVoci::chiudiAperta()
{
    return Caricata::chiudi();
}

GestioneListeVoci::GestioneListeVoci()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint)
{
    // An accepted close destroys the widget, so no pointer to it may be kept after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("GestioneListeVoci"));
    impostaTitolo(*this, QStringLiteral("Tabelle"));
    setFixedSize(twips(12060), twips(6540));
    costruisci();
    // Form_Activate runs at each activation, not once. Because of that, unsaved edits are lost
    // whenever the window is activated again.
    new Attivazione(*this, [this] { Form_Activate(); });
}

void GestioneListeVoci::costruisci()
{
    etichetta(*this, QStringLiteral("Label20"), QStringLiteral("Descrizione"),
              inTwip(120, 240, 1500, 255));
    m_descrizione = new QLineEdit(this);
    nomina(*m_descrizione, QStringLiteral("Descrizione"));
    m_descrizione->setGeometry(inTwip(120, 520, 5280, 360));
    m_descrizione->setFont(arial(9.75, true));
    m_cancellaCampi = pulsante(*this, QStringLiteral("CancellaCampi"), QStringLiteral("C"),
                               inTwip(5460, 520, 480, 360));
    impostaDescrizione(*m_cancellaCampi, QStringLiteral("Svuota la casella Descrizione"));
    m_inserisci = pulsante(*this, QStringLiteral("Inserisci"), QStringLiteral("Inserisci >>"),
                           inTwip(120, 1080, 2400, 420));
    m_rimuovi = pulsante(*this, QStringLiteral("Rimuovi"), QStringLiteral("Rimuovi"),
                         inTwip(120, 1620, 2400, 420));
    m_cancellaElencoCompleto =
        pulsante(*this, QStringLiteral("CancellaElencoCompleto"),
                 QStringLiteral("Cancella Elenco Completo"), inTwip(120, 2160, 3000, 420));
    m_registra = pulsante(*this, QStringLiteral("Registra"), QStringLiteral("Registra Modifiche"),
                          inTwip(120, 5520, 2700, 480));
    m_fine = pulsante(*this, QStringLiteral("Fine"), QStringLiteral("Esci"),
                      inTwip(3000, 5520, 1500, 480));
    m_aggiorna = pulsante(*this, QStringLiteral("Aggiorna"), QStringLiteral("Aggiorna"),
                          inTwip(4620, 5520, 1200, 480));
    // The button stays hidden, but its handler is still the reload that Form_Activate calls.
    m_aggiorna->hide();

    m_dicitura = etichetta(*this, QStringLiteral("Dicitura"), QStringLiteral("DICITURA"),
                           inTwip(6120, 240, 4920, 285));
    m_dicitura->setFont(arial(9, true));
    m_righeArt = new QTableWidget(0, 1, this);
    nomina(*m_righeArt, QStringLiteral("RigheArt"));
    m_righeArt->setGeometry(inTwip(6120, 560, 4920, 5440));
    m_righeArt->setHorizontalHeaderLabels({QStringLiteral("Lista Descrizioni")});
    m_righeArt->verticalHeader()->hide();
    m_righeArt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_righeArt->setSelectionMode(QAbstractItemView::NoSelection);
    m_righeArt->setTabKeyNavigation(false);

    etichetta(*this, QStringLiteral("Label1_1"), QString(), inTwip(11160, 2280, 780, 1200));
    etichetta(*this, QStringLiteral("Label1_0"), QStringLiteral("<    >"),
              inTwip(11160, 2760, 780, 255))
        ->setAlignment(Qt::AlignCenter);
    m_su =
        pulsante(*this, QStringLiteral("SU"), QStringLiteral("Su"), inTwip(11160, 2280, 780, 420));
    m_giu = pulsante(*this, QStringLiteral("Giu"), QStringLiteral("Giu"),
                     inTwip(11160, 3060, 780, 420));

    // Row buttons wait for a highlighted row, and Registra waits for an edit.
    for (QPushButton *p :
         {m_inserisci, m_rimuovi, m_cancellaElencoCompleto, m_su, m_giu, m_registra})
        p->setEnabled(false);

    connect(m_descrizione, &QLineEdit::textChanged, this, &GestioneListeVoci::Descrizione_Change);
    EventiControllo::di(*m_descrizione).keyPress = [this](const QKeyEvent &tasto) {
        return Descrizione_KeyPress(tasto);
    };
    connect(m_inserisci, &QPushButton::clicked, this, &GestioneListeVoci::Inserisci_Click);
    connect(m_cancellaCampi, &QPushButton::clicked, this, &GestioneListeVoci::CancellaCampi_Click);
    connect(m_rimuovi, &QPushButton::clicked, this, &GestioneListeVoci::Rimuovi_Click);
    connect(m_cancellaElencoCompleto, &QPushButton::clicked, this,
            &GestioneListeVoci::CancellaElencoCompleto_Click);
    connect(m_su, &QPushButton::clicked, this, &GestioneListeVoci::SU_Click);
    connect(m_giu, &QPushButton::clicked, this, &GestioneListeVoci::Giu_Click);
    connect(m_registra, &QPushButton::clicked, this, &GestioneListeVoci::Registra_Click);
    connect(m_fine, &QPushButton::clicked, this, &GestioneListeVoci::Fine_Click);
    connect(m_aggiorna, &QPushButton::clicked, this, &GestioneListeVoci::Aggiorna_Click);
    // Clicks and keyboard moves both lead to RigheArt_Click, so moving with the arrow keys also
    // highlights the row.
    connect(m_righeArt, &QTableWidget::cellClicked, this, &GestioneListeVoci::RigheArt_Click);
    connect(m_righeArt, &QTableWidget::currentCellChanged, this,
            &GestioneListeVoci::RigheArt_Click);
}

void GestioneListeVoci::Form_Load()
{
    centraFinestra(*this);
}

void GestioneListeVoci::Form_Activate()
{
    // The list shown may be another one than at load: its caption, kind and length go together.
    impostaDidascalia(*m_dicitura, m_lista.titolo);
    // LunghezzaVoce limits the box. A length of 0 gives 30 characters, and 400 gives 250.
    m_descrizione->setMaxLength(LunghezzaVoce(m_lista.lunghezzaMassima));
    Aggiorna_Click();
    m_descrizione->setFocus();
    // The grid has just been reloaded from the archive, so it matches what is stored.
    ListaModificata = false;
}

void GestioneListeVoci::Aggiorna_Click()
{
    m_righeArt->hide();
    // The old highlight is cleared before the rows are replaced. Otherwise RigaSelezionata would
    // name a row that no longer holds the same entry.
    TogliSelezioneprecedenteRiga();
    const QStringList voci = LeggiListaVoci(PercorsoArchivio, m_lista.genere);
    // While the grid is filled, its signals are blocked so that a change of the current cell does
    // not run RigheArt_Click and highlight a row.
    const QSignalBlocker fermo(m_righeArt);
    // Setting the count to zero first drops every old item, so rows kept by the second call cannot
    // carry old texts or colours.
    m_righeArt->setRowCount(0);
    m_righeArt->setRowCount(int(voci.size()));
    for (int i = 0; i < voci.size(); ++i)
        m_righeArt->setItem(i, 0, new QTableWidgetItem(voci[i]));
    m_righeArt->setColumnWidth(0, m_righeArt->width() - twips(300));
    m_righeArt->show();
}

QStringList GestioneListeVoci::voci() const
{
    QStringList testi;
    // Every row gets an item when it is created, in Aggiorna_Click or Inserisci_Click, so item()
    // is not null here.
    for (int i = 0; i < m_righeArt->rowCount(); ++i)
        testi.append(m_righeArt->item(i, 0)->text());
    return testi;
}

int GestioneListeVoci::righe() const
{
    // The count includes the header row. With 3 entries this returns 4, and the last entry is row
    // 3.
    return m_righeArt->rowCount() + 1;
}

int GestioneListeVoci::rigaCorrente() const
{
    // When there is no current cell, currentRow is -1, so this gives 0, which SelezionaRiga treats
    // as no selection.
    return m_righeArt->currentRow() + 1;
}

void GestioneListeVoci::impostaRigaCorrente(int riga)
{
    // Signals are blocked so that moving the current cell does not run RigheArt_Click. Callers
    // highlight the row themselves.
    const QSignalBlocker fermo(m_righeArt);
    m_righeArt->setCurrentCell(riga - 1, 0);
    if (QTableWidgetItem *voce = m_righeArt->item(riga - 1, 0))
        m_righeArt->scrollToItem(voce);
}

void GestioneListeVoci::Descrizione_Change()
{
    // A text of spaces only keeps Inserisci disabled.
    m_inserisci->setEnabled(!m_descrizione->text().trimmed().isEmpty());
}

bool GestioneListeVoci::Descrizione_KeyPress(const QKeyEvent &tasto)
{
    // Returning false leaves every other key to the box. Return and Enter are always consumed, and
    // on a blank text they do nothing.
    if (tasto.key() != Qt::Key_Return && tasto.key() != Qt::Key_Enter)
        return false;
    if (!m_descrizione->text().trimmed().isEmpty())
        Inserisci_Click();
    return true;
}

bool GestioneListeVoci::VerificaDicituraDoppia(const QString &dicitura) const
{
    // The comparison is exact: "Affitto", "affitto" and "Affitto " count as three different
    // entries.
    return voci().contains(dicitura, Qt::CaseSensitive);
}

void GestioneListeVoci::Inserisci_Click()
{
    // The text is stored as typed, spaces included; only the blank check trims it.
    const QString testo = m_descrizione->text();
    if (testo.trimmed().isEmpty()) {
        QApplication::beep();
        m_descrizione->setFocus();
        return;
    }
    if (VerificaDicituraDoppia(testo)) {
        MsgBox(QStringLiteral("Voce già in elenco"));
        return;
    }
    m_registra->setEnabled(true);
    const int nuova = m_righeArt->rowCount();
    m_righeArt->insertRow(nuova);
    m_righeArt->setItem(nuova, 0, new QTableWidgetItem(testo));
    m_descrizione->clear();
    // After the append, righe() - 1 is the new entry. With 2 entries before, the count becomes 3,
    // righe() gives 4, and row 3 is made current.
    impostaRigaCorrente(righe() - 1);
    // The current cell moves with signals blocked, so the old highlight is removed here and then
    // the new row is highlighted.
    TogliSelezioneprecedenteRiga();
    SelezionaRiga(righe() - 1);
    ListaModificata = true;
    m_descrizione->setFocus();
}

void GestioneListeVoci::colora(int riga, const QColor &colore)
{
    if (QTableWidgetItem *voce = m_righeArt->item(riga - 1, 0))
        voce->setBackground(colore);
}

void GestioneListeVoci::abilitaPulsantiRiga(bool abilita)
{
    for (QPushButton *p : {m_rimuovi, m_cancellaElencoCompleto, m_su, m_giu})
        p->setEnabled(abilita);
}

void GestioneListeVoci::SelezionaRiga(int nroRiga)
{
    // A row of 0 or less selects nothing, and the row buttons stay as the caller left them.
    if (nroRiga <= 0) {
        RigaSelezionata = 0;
        return;
    }
    colora(nroRiga, coloreBgr(GialloEvidenza));
    RigaSelezionata = nroRiga;
    abilitaPulsantiRiga(true);
}

void GestioneListeVoci::TogliSelezioneprecedenteRiga()
{
    // Row buttons are disabled even when nothing was highlighted.
    abilitaPulsantiRiga(false);
    if (RigaSelezionata > 0) {
        colora(RigaSelezionata, coloreBgr(Bianco));
        RigaSelezionata = 0;
    }
}

void GestioneListeVoci::RigheArt_Click()
{
    TogliSelezioneprecedenteRiga();
    SelezionaRiga(rigaCorrente());
}

void GestioneListeVoci::CancellaCampi_Click()
{
    TogliSelezioneprecedenteRiga();
    m_descrizione->clear();
    m_descrizione->setFocus();
}

void GestioneListeVoci::segnaModificata()
{
    m_registra->setEnabled(true);
    ListaModificata = true;
}

void GestioneListeVoci::Rimuovi_Click()
{
    TogliSelezioneprecedenteRiga();
    // Clearing the highlight does not move the current cell. With no current row, nothing is
    // removed and the list stays unmodified.
    const int corrente = rigaCorrente();
    if (corrente >= 1) {
        // Signals are blocked so that the current cell Qt picks after the removal is not
        // highlighted until the steps below.
        const QSignalBlocker fermo(m_righeArt);
        m_righeArt->removeRow(corrente - 1);
        segnaModificata();
    }
    TogliSelezioneprecedenteRiga();
    // The highlight goes to whatever row is now current, only while at least one entry is left.
    if (righe() > 1)
        SelezionaRiga(rigaCorrente());
}

void GestioneListeVoci::CancellaElencoCompleto_Click()
{
    // Only a Si answer clears the list.
    if (MsgBox(QStringLiteral("ATTENZIONE! Cancellare tutto l'elenco?"), Messaggi::Pulsanti::SiNo,
               Messaggi::Icona::Critico) != Messaggi::Risposta::Si)
        return;
    TogliSelezioneprecedenteRiga();
    const QSignalBlocker fermo(m_righeArt);
    // Only the grid is emptied. The stored list changes when Registra saves it.
    m_righeArt->setRowCount(0);
    abilitaPulsantiRiga(false);
    segnaModificata();
}

void GestioneListeVoci::scambia(int riga, int altra)
{
    QTableWidgetItem *a = m_righeArt->item(riga - 1, 0);
    QTableWidgetItem *b = m_righeArt->item(altra - 1, 0);
    // Only the texts are swapped, so each row's background stays with its row. The highlight is
    // then moved onto the row the entry went to.
    const QString testo = a->text();
    a->setText(b->text());
    b->setText(testo);
    TogliSelezioneprecedenteRiga();
    impostaRigaCorrente(altra);
    SelezionaRiga(altra);
    segnaModificata();
}

void GestioneListeVoci::SU_Click()
{
    const int corrente = rigaCorrente();
    // No current row (0) or the first row (1) cannot move up.
    if (corrente < 2) {
        QApplication::beep();
        return;
    }
    scambia(corrente, corrente - 1);
}

void GestioneListeVoci::Giu_Click()
{
    const int corrente = rigaCorrente();
    // The last entry cannot move down. With 3 entries righe() is 4, so row 3 beeps.
    if (corrente < 1 || corrente >= righe() - 1) {
        QApplication::beep();
        return;
    }
    scambia(corrente, corrente + 1);
}

bool GestioneListeVoci::Registra_Click()
{
    // Saved whole or not at all: a failure keeps the stored list, and the edits stay here to be
    // saved again.
    if (const auto errore = RegistraListaVoci(PercorsoArchivio, m_lista.genere, voci())) {
        MsgBox(errore->descrizione(), Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return false;
    }
    m_descrizione->setFocus();
    // Registra stays disabled until the next edit.
    m_registra->setEnabled(false);
    ListaModificata = false;
    // The journal fills its lookup lists again at its next activation.
    ParametriDaRileggere = true;
    MsgBox(QStringLiteral("Registrazione Avvenuta"));
    return true;
}

void GestioneListeVoci::Fine_Click()
{
    // close() goes through closeEvent, so Esci asks about unsaved edits like the title bar button
    // does.
    close();
}

void GestioneListeVoci::closeEvent(QCloseEvent *evento)
{
    // The question is asked only when the list was modified. A No answer closes the window and
    // drops the edits, and a failed save keeps the window open.
    if (ListaModificata &&
        MsgBox(QStringLiteral("REGISTRARE LE MODIFICHE PRIMA DI USCIRE?"), Messaggi::Pulsanti::SiNo,
               Messaggi::Icona::Avviso) == Messaggi::Risposta::Si &&
        !Registra_Click()) {
        evento->ignore();
        return;
    }
    evento->accept();
}
