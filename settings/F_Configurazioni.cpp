#include "F_Configurazioni.h"
#include "F_Configurazioni_Sospensione.h"

#include "archive/CreazioneArchivio.h"
#include "archive/SchemaArchivio.h"

#include "shared/Aggancio.h"
#include "shared/AzioniFinestre.h"
#include "shared/Configurazione.h"
#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/RecuperoArchivio.h"
#include "shared/TerminaProgramma.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/FinestraCaricata.h"
#include "shared/ui/TastiFinestra.h"
#include "shared/ui/Twips.h"

#include <QCloseEvent>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

#include <memory>

namespace {

using Caricata = FinestraCaricata<F_Configurazioni>;

// The window whose load is running, not yet handed out as loaded.
F_Configurazioni *&inCaricamento()
{
    static F_Configurazioni *finestra = nullptr;
    return finestra;
}

Aggancio<void()> &ricaricaInstallata()
{
    static Aggancio<void()> ricarica([] {
        AzioniGiornale::scarica()();
        AzioniGiornale::mostra()();
    });
    return ricarica;
}

constexpr int LarghezzaFinestra = 11865;
constexpr int AltezzaFinestra = 7515;
constexpr unsigned int ColoreFinestra = 0x00C8D0D4;

} // namespace

F_Configurazioni &F_Configurazioni::istanza()
{
    // A window loaded on another archive shows and saves that archive's record: never reuse it.
    if (Caricata::attuale() && Caricata::attuale()->m_percorsoCaricato != PercorsoArchivio)
        scaricaDopo();
    if (Caricata::attuale())
        return *Caricata::attuale();
    if (inCaricamento())
        return *inCaricamento();
    // A load that ends the program leaves nothing behind.
    std::unique_ptr<F_Configurazioni> nuova(new F_Configurazioni);
    inCaricamento() = nuova.get();
    struct FineCaricamento {
        ~FineCaricamento() { inCaricamento() = nullptr; }
    } fine;
    nuova->Form_Load();
    Caricata::registra(nuova.release()); // stays loaded, hidden or shown, until unloaded
    return *Caricata::attuale();
}

namespace {
bool &caricamentoPerCreazione()
{
    static bool perCreazione = false;
    return perCreazione;
}
} // namespace

bool F_Configurazioni::CreaArchivio()
{
    // A compaction or backup stopped half way may hold the missing archive's data: no empty
    // archive takes its place.
    if (!RecuperaArchivioMancante(PercorsoArchivio, CartellaLavoro()))
        return false;
    F_Configurazioni *finestra = nullptr;
    {
        const bool prima = std::exchange(caricamentoPerCreazione(), true);
        struct Ripristina {
            bool valore;
            ~Ripristina() { caricamentoPerCreazione() = valore; }
        } ripristina{prima};
        finestra = &istanza();
    }
    finestra->Command2_Click();
    return ColonneMancanti(PercorsoArchivio).isEmpty();
}

bool F_Configurazioni::caricamentoPerCreazioneInCorso()
{
    return caricamentoPerCreazione();
}

F_Configurazioni *F_Configurazioni::caricata()
{
    return Caricata::attuale();
}

void F_Configurazioni::scarica()
{
    Caricata::scarica();
}

void F_Configurazioni::scaricaDopo()
{
    Caricata::scaricaDopo(Caricata::attuale());
}

void F_Configurazioni::impostaRicaricaGiornale(RicaricaGiornale ricarica)
{
    ricaricaInstallata().imposta(std::move(ricarica));
}

F_Configurazioni::F_Configurazioni()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // No control box and no minimise or maximise button: "Chiudi" is the way out.
    setObjectName(QStringLiteral("F_Configurazioni"));
    impostaTitolo(*this, QStringLiteral("Configurazioni"));
    setFixedSize(twips(LarghezzaFinestra), twips(AltezzaFinestra));
    impostaSfondo(*this, coloreBgr(ColoreFinestra));

    costruisciIntestazione();
    costruisciLogo();
    costruisciPassword();
    costruisciStampante();
    costruisciBackup();
    costruisciRipristino();
    costruisciPannelliNascosti();
    costruisciDatiComputer();
    costruisciCreazione();
    costruisciPulsanti();
    impostaOrdineTabulazione();
    collegaGestori();
    escPreme(*this, *m_command1);
}

void F_Configurazioni::Form_Load()
{
    m_percorsoCaricato = PercorsoArchivio;
    centraFinestra(*this);
    preparaPercorsoArchivio();
    if (!AccessoGiaVerificato())
        ControllaAccesso(CreaArchivio);
    if (!AccessoConsentito)
        TerminaProgramma();
    impostaInterruttoriDatiComputer();
    m_command11->setEnabled(false);
    caricastampanti();
    caricaRecord();
}

void F_Configurazioni::closeEvent(QCloseEvent *evento)
{
    // The window has no close box; the system's close shortcut does nothing either.
    evento->ignore();
}

void F_Configurazioni::Command1_Click()
{
    // A procedure waits on a busy archive, the journal's or this window's own (a first click on
    // "Chiudi" reloading the journal, too): neither window may be unloaded under it.
    if (AzioniGiornale::occupato()() || PoliticaErrori::inAttesa())
        return;
    // Loaded on an archive that is no longer the chosen one: nothing of it may mark the chosen
    // archive as verified.
    if (m_percorsoCaricato != PercorsoArchivio) {
        scaricaDopo();
        return;
    }
    CaricaConfigurazione();
    CaricaStampanteConfigurata();
    // The journal loaded afresh skips the access check once, for this very archive.
    SegnaAccessoVerificato();
    ricaricaGiornale();
    // Unloaded at once, so that the next use loads it afresh; destroyed once this click is over.
    Caricata::scaricaDopo(this);
}

void F_Configurazioni::ricaricaGiornale()
{
    ricaricaInstallata()();
}

void F_Configurazioni::Command2_Click()
{
    {
        const PulsantiSospesi sospesi{m_command2, m_command1, m_command4};
        CreazioneArchivio::CreaOCompleta();
    }
    m_statoCreazione->setText(QStringLiteral("CREAZIONE COMPLETATA CON SUCCESSO"));
}

// The folder chosen goes into the box only; "Salva Configurazione" stores it.
void F_Configurazioni::Command5_Click()
{
    const QString cartella = SelezionaCartella(this);
    if (!cartella.isEmpty())
        m_percorsoBackup->setPlainText(cartella);
}
