/*
 * Builds the multiple-selection toggle, its select-all and clear buttons, and a batch-delete
 * button laid over the single delete button, then carries out deletion of marked or single
 * movements. Toggling the mode clears the fields and refreshes the grid, with
 * m_cambioSelezioneMultipla set only during that refresh, then enables the mode's buttons and
 * updates the visibility buttons. Deletions go through CancellaMovimenti on the archive. The
 * search lists are reloaded whenever any record was removed, and the grid is refreshed and
 * scrolled back only once the write completes.
 */
#include "F_Contabrio.h"

#include "journal/MovimentiMarcati.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The toggle's backgrounds for off and on, each passed through coloreBgr like every other colour
// set here.
constexpr unsigned int ColoreSelezioneSpenta = 0x00C8D0D4;
constexpr unsigned int ColoreSelezioneAccesa = 0x008080FF;

} // namespace

void F_Contabrio::costruisciSelezioneMultipla(QWidget &barra)
{
    m_selezioneMultiplaCasella =
        pulsante(barra, QStringLiteral("SelezioneMultipla"),
                 QStringLiteral("     Selezione      Multipla"), inTwip(7740, 60, 1200, 795));
    // Checkable, so its toggled signal drives SelezioneMultipla_Click and isChecked gives the
    // mode.
    m_selezioneMultiplaCasella->setCheckable(true);
    impostaSfondo(*m_selezioneMultiplaCasella, coloreBgr(ColoreSelezioneSpenta));

    m_command22 = pulsante(barra, QStringLiteral("Command22"), QStringLiteral("Seleziona Tutti"),
                           inTwip(0, 480, 1695, 375));
    m_command23 = pulsante(barra, QStringLiteral("Command23"), QStringLiteral("C"),
                           inTwip(1755, 480, 450, 375), QStringLiteral("CANCELLA SELEZIONE"));
    impostaSfondo(*m_command23, coloreBgr(0x00C0C0FF));
    impostaDescrizione(*m_command23, QStringLiteral("Deseleziona tutti i movimenti"));
    // Select-all and clear act only on marks, so they stay disabled until multiple selection is
    // switched on.
    for (QPushButton *p : {m_command22, m_command23})
        p->setEnabled(false);
    // In the delete button's place, covering it while shown.
    m_command17 =
        pulsante(barra, QStringLiteral("Command17"), QStringLiteral("Cancella Movimenti"),
                 m_cancella->geometry(), QStringLiteral("CANCELLA MOVIMENTO SELEZIONATO"));
    // Takes m_cancella's geometry, so m_cancella must already be built; it stays hidden until the
    // mode is on, and is raised so it lies above the button it covers.
    m_command17->hide();
    m_command17->raise();

    connect(m_selezioneMultiplaCasella, &QPushButton::toggled, this,
            &F_Contabrio::SelezioneMultipla_Click);
    connect(m_command22, &QPushButton::clicked, this, &F_Contabrio::Command22_Click);
    connect(m_command23, &QPushButton::clicked, this, &F_Contabrio::Command23_Click);
    connect(m_command17, &QPushButton::clicked, this, &F_Contabrio::Command17_Click);
    connect(m_cancella, &QPushButton::clicked, this, &F_Contabrio::Cancella_Click);
}

void F_Contabrio::SelezioneMultipla_Click()
{
    const bool multipla = m_selezioneMultiplaCasella->isChecked();
    m_selezioneMultipla = multipla;
    PulisciCampi();
    // The flag is true only while this one refresh runs, so Aggiorna_Click can tell a mode change
    // from any other refresh.
    m_cambioSelezioneMultipla = true;
    Aggiorna_Click();
    m_cambioSelezioneMultipla = false;
    impostaSfondo(*m_selezioneMultiplaCasella,
                  coloreBgr(multipla ? ColoreSelezioneAccesa : ColoreSelezioneSpenta));
    m_command22->setEnabled(multipla);
    m_command23->setEnabled(multipla);
    m_command17->setVisible(multipla);
    AbilitaDisabilitaVisualizzaMovimenti_Click();
}

void F_Contabrio::Command22_Click()
{
    m_modello->marcaTutte();
}

void F_Contabrio::Command23_Click()
{
    m_modello->togliMarche();
}

void F_Contabrio::Command17_Click()
{
    using namespace TestiMarcati;
    using Messaggi::Icona;
    using Messaggi::Pulsanti;
    // Checks run in order: an empty grid, then no marks, then a Yes/No/Cancel question where only
    // Yes goes on.
    if (m_modello->rowCount() == 0) {
        MsgBox(NonSonoPresenti, Pulsanti::OK, Icona::Informazione);
        return;
    }
    if (m_modello->numeroMarcate() == 0) {
        MsgBox(NessunoDaCancellare, Pulsanti::OK, Icona::Informazione);
        return;
    }
    if (MsgBox(DomandaCancellaMarcati, Pulsanti::SiNoAnnulla, Icona::Avviso) !=
        Messaggi::Risposta::Si)
        return;
    // Taken before the delete, so after the refresh the view returns near where the user was.
    const int rigaInCima = RigaInCimaGriglia();
    const EsitoScrittura esito = CancellaMovimenti(PercorsoArchivio, m_modello->chiaviMarcate());
    // The batches before a skipped one are gone: the lists lose what only they carried.
    if (esito.scritti > 0)
        CaricaCombo_Click();
    // On an incomplete write the error is shown and the grid is left unrefreshed; the lists were
    // already reloaded above if any batch was written.
    if (!esito.completa()) {
        segnalaNonEseguito(esito.errore);
        return;
    }
    Aggiorna_Click();
    scorriAllaRiga(rigaInCima);
    MsgBox(ProceduraTerminata, Pulsanti::OK, Icona::Informazione);
}

void F_Contabrio::Cancella_Click()
{
    using namespace TestiMarcati;
    // Filled by caricatoPresente; letto is false only when the movement could not be read.
    qint32 chiave = 0;
    bool letto = false;
    // Deletes only when the movement is present and the user answers Yes; a failed delete returns
    // before the fields are cleared.
    if (caricatoPresente(SelezionareDaCancellare, chiave, letto) &&
        MsgBox(DomandaCancellaUno, Messaggi::Pulsanti::SiNo, Messaggi::Icona::Domanda) ==
            Messaggi::Risposta::Si) {
        if (const EsitoScrittura esito = CancellaMovimenti(PercorsoArchivio, {chiave});
            !esito.completa()) {
            segnalaNonEseguito(esito.errore);
            return;
        }
        Aggiorna_Click();
    }
    // The movement stays loaded after a failed read, for another try.
    if (!letto)
        return;
    // Reached after any successful read, whether the answer was Yes or No or the movement was
    // absent, so the fields are cleared and the lists reloaded each time.
    PulisciCampi();
    CaricaCombo_Click();
}
