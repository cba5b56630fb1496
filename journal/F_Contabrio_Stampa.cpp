/*
 * Builds the print and printer-choice buttons, and wires the preview and direct options to store
 * their state when the mouse is released. A print first stores the column headings in the archive
 * configuration, and nothing prints if that fails. It then makes sure one output option is
 * checked, names the configured printer when one is available, builds the request from the filter
 * state and the totals boxes, and hands it to StampaGen, showing any error it returns.
 */
#include "F_Contabrio.h"

#include "shared/ui/EventiControllo.h"
#include "journal/stampa/RichiestaReport.h"
#include "journal/stampa/StampaGen.h"
#include "settings/F_SelezioneStampante.h"
#include "archive/RecordConfigurazione.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

namespace {

// What the request names of a CUPS queue: its name, its model, and again its name, by which
// CUPS reaches it (a queue has no port of its own).
StampanteReport datiStampante(const QString &nome)
{
    return {nome, QPrinterInfo::printerInfo(nome).makeAndModel(), nome};
}

} // namespace

void F_Contabrio::costruisciStampa(QWidget &barra)
{
    // Under "Disconnetti" and "Fine", beside the print options.
    m_command1 = pulsante(barra, QStringLiteral("Command1"), QStringLiteral("Stampa"),
                          inTwip(12360, 720, 2445, 600));
    m_command2 = pulsante(barra, QStringLiteral("Command2"), QStringLiteral("S"),
                          inTwip(14820, 720, 375, 600));
    connect(m_command1, &QPushButton::clicked, this, &F_Contabrio::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &F_Contabrio::Command2_Click);
    // These hooks fire on a mouse release over the option, so the stored settings change only by
    // the user's hand, not when code checks an option.
    EventiControllo::di(*m_conAnteprima).mouseUp = [this] { ConAnteprima_MouseUp(); };
    EventiControllo::di(*m_diretta).mouseUp = [this] { Diretta_MouseUp(); };
    EventiControllo::di(*m_conAnteprimaGr).mouseUp = [this] { ConAnteprimaGr_MouseUp(); };
    EventiControllo::di(*m_direttaGr).mouseUp = [this] { DirettaGr_MouseUp(); };
}

// The hint names the printer the print button will use.
void F_Contabrio::impostaSuggerimentoStampa()
{
    // Left as it is while no configured printer has been found.
    if (!StampanteConfigurata.isEmpty())
        impostaSuggerimento(*m_command1, QStringLiteral("Stampa con ") + StampanteConfigurata);
}

void F_Contabrio::Command1_Click()
{
    // A false result means the failure message was already shown; the print is abandoned.
    if (!RegistraParametri_Click())
        return;
    // With neither option checked, preview is chosen and shown checked, so the request's preview
    // flag and the window agree.
    if (!m_diretta->isChecked() && !m_conAnteprima->isChecked())
        m_conAnteprima->setChecked(true);
    std::optional<StampanteReport> stampante;
    // Without an available printer, StampanteCorrente is left as it is and the request carries no
    // printer.
    if (StampanteDisponibile) {
        StampanteCorrente = StampanteConfigurata;
        stampante = datiStampante(StampanteConfigurata);
    }
    // The balance caption and the difference are passed as the texts the boxes show, not
    // recomputed.
    const RichiestaReport richiesta = CostruisciRichiesta(
        PercorsoArchivio, StatoDelFiltro(),
        {VisualizzazioneIntestazione, VisualizzazioneLogo, m_llSaldo->text(), m_differenza->text()},
        m_conAnteprima->isChecked(), stampante);
    // A print that cannot run says why; the window stays as it was.
    if (const std::optional<QString> errore = StampaGen::esegui(richiesta, this))
        MsgBox(*errore, Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
}

bool F_Contabrio::RegistraParametri_Click()
{
    // Each heading key maps to its field name; DataCompetenza gets an empty name while the
    // competence date is not active.
    const ValoriConfigurazione didascalie{
        {QStringLiteral("Data"), NomeCampoData},
        {QStringLiteral("Descrizione"), NomeCampoDescrizione},
        {QStringLiteral("Tipo"), NomeCampoTipo},
        {QStringLiteral("Soggetto"), NomeCampoSoggetto},
        {QStringLiteral("TipologiaConto"), NomeCampoTipologiaConto},
        {QStringLiteral("DataCompetenza"),
         DataCompetenzaAttiva ? NomeCampoDataCompetenza : QString()},
        {QStringLiteral("Dare"), NomeCampoDare},
        {QStringLiteral("Avere"), NomeCampoAvere},
    };
    // No error returned means the headings were stored and the print may go on.
    const std::optional<ErroreDb> errore = SalvaConfigurazione(PercorsoArchivio, didascalie, {});
    if (!errore)
        return true;
    // The cause and the note that nothing was printed are joined with a carriage return.
    MsgBox(QStringLiteral("Impossibile registrare le intestazioni delle colonne per la stampa: ") +
               errore->descrizione() + QStringLiteral("\rLa stampa non è stata eseguita."),
           Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    return false;
}

void F_Contabrio::Command2_Click()
{
    // Modal: exec blocks until the dialog closes, and its result is not read here.
    F_SelezioneStampante scelta(this);
    scelta.exec();
}

void F_Contabrio::ConAnteprima_MouseUp()
{
    // Both keys are written on each release, so the stored pair always matches what the two
    // options show.
    ScriviVariabileBooleana(Chiavi::F_Contabrio_ConAnteprima, m_conAnteprima->isChecked());
    ScriviVariabileBooleana(Chiavi::F_Contabrio_Diretta, m_diretta->isChecked());
}

void F_Contabrio::Diretta_MouseUp()
{
    ScriviVariabileBooleana(Chiavi::F_Contabrio_Diretta, m_diretta->isChecked());
    ScriviVariabileBooleana(Chiavi::F_Contabrio_ConAnteprima, m_conAnteprima->isChecked());
}

void F_Contabrio::ConAnteprimaGr_MouseUp()
{
    ScriviVariabileBooleana(Chiavi::F_Contabrio_ConAnteprimaGr, m_conAnteprimaGr->isChecked());
    ScriviVariabileBooleana(Chiavi::F_Contabrio_DirettaGr, m_direttaGr->isChecked());
}

// The graphic pair writes the same two keys whichever of its options was released, so one handler
// serves both.
void F_Contabrio::DirettaGr_MouseUp()
{
    ConAnteprimaGr_MouseUp();
}
