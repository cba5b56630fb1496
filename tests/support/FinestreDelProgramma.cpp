/*
 * Opens every program window for the walks that cover all windows. The constructor clears process
 * state, chooses Prova.mdb in the test's program folder and builds the journal archive there. Each
 * opener leaves one window in one state, either through the program's own shared instances or by
 * making the window and keeping it in m_propria. tutte() ties each name to its opener; righe()
 * turns that list into QTest rows and apri() calls the opener of a row through its member pointer.
 * The destructor closes everything the openers left and clears state again for the next test.
 */
#include "support/FinestreDelProgramma.h"
#include "support/StatoDelProcesso.h"

#include "app/AvvioSelezione.h"
#include "app/F_CreazioneDB.h"
#include "app/Info.h"
#include "journal/F_Contabrio.h"
#include "settings/F_Configurazioni.h"
#include "settings/F_Parametri.h"
#include "settings/F_SelezioneStampante.h"
#include "settings/GestioneListeVoci.h"
#include "shared/ArchivioScelto.h"
#include "shared/ControlloAccesso.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/StampaPagine.h"
#include "shared/ui/AnteprimaStampa.h"
#include "shared/ui/Attendere.h"
#include "shared/ui/F_Calendario.h"
#include "shared/ui/F_Pass.h"
#include "support/ArchivioDiProva.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/ParametriAperti.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QtTest>

namespace {

// One blank page, enough for the preview's own controls.
class PaginaBianca final : public SorgentePagine {
public:
    // A single A4 portrait page with no margins, on which nothing is drawn.
    int numeroPagine() const override { return 1; }
    QPageLayout impaginazione() const override
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    }
    void disegnaPagina(QPainter &, int) override {}
};

} // namespace

FinestreDelProgramma::FinestreDelProgramma()
{
    // Clearing first keeps a previous test's settings and choices out of this one.
    AzzeraStatoDelProcesso();
    ScegliArchivio(m_case.programma(QStringLiteral("Prova.mdb")));
    // Made at PercorsoArchivio after the choice above, so the windows load the file the choice
    // names.
    creaArchivioDiProva(PercorsoArchivio);
}

FinestreDelProgramma::~FinestreDelProgramma()
{
    // Shared windows are closed or unloaded first, then the window the list made, then pending
    // deletions are run, and only then is state cleared.
    chiudiParametriEListe();
    delete Info::aperta();
    delete Attendere::caricata();
    F_Configurazioni::scarica();
    F_Contabrio::scarica();
    m_propria.reset();
    // Delivers pending deleteLater requests now; without an event loop they would outlive the
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AzzeraStatoDelProcesso();
}

const std::vector<FinestreDelProgramma::Finestra> &FinestreDelProgramma::tutte()
{
    using F = FinestreDelProgramma;
    // Built once; its order gives each window's index and the order of the rows. Only the calendar
    // sets titoloOrologio.
    static const std::vector<Finestra> elenco{
        {"launcher", &F::avvio},
        {"launcher, settings open", &F::avvioConImpostazioni},
        {"schema creator", &F::creazione},
        {"journal", &F::giornale},
        {"journal, competence filter and multiple selection", &F::giornaleConCompetenza},
        {"journal, hidden movements", &F::giornaleNascosti},
        {"journal, all movements", &F::giornaleTutti},
        {"journal, chart", &F::grafico},
        {"journal, chart comparing years", &F::confrontoAnni},
        {"configuration", &F::configurazioni},
        {"field settings", &F::parametri},
        {"list editor", &F::listaVoci},
        {"printer choice", &F::stampante},
        {"calendar", &F::calendario, true},
        {"about box", &F::info},
        {"password prompt", &F::password},
        {"busy notice", &F::attendere},
        {"print preview", &F::anteprima},
    };
    return elenco;
}

int FinestreDelProgramma::indice(const char *nome)
{
    // A linear search by exact name over the static list.
    for (int i = 0; i < int(tutte().size()); ++i)
        if (qstrcmp(tutte()[i].nome, nome) == 0)
            return i;
    qFatal("no window %s", nome);
}

void FinestreDelProgramma::righe()
{
    QTest::addColumn<int>("finestra");
    // Each row is named after its window and carries that window's index.
    for (int i = 0; i < int(tutte().size()); ++i)
        QTest::newRow(tutte()[i].nome) << i;
}

QWidget &FinestreDelProgramma::apri(int finestra)
{
    // at() throws on an index outside the list.
    return (this->*tutte().at(finestra).apri)();
}

QWidget &FinestreDelProgramma::propria(std::unique_ptr<QWidget> finestra)
{
    // The reference is taken before the move; assigning m_propria destroys any window the list
    // made before.
    QWidget &f = *finestra;
    m_propria = std::move(finestra);
    f.show();
    return f;
}

QWidget &FinestreDelProgramma::avvio()
{
    // The launcher starts from this test's program folder, where ricorda writes Contabrio.inf.
    return propria(std::make_unique<AvvioSelezione>(m_case.programma()));
}

QWidget &FinestreDelProgramma::avvioConImpostazioni()
{
    // avvio() always makes an AvvioSelezione, so the cast holds.
    auto &a = static_cast<AvvioSelezione &>(avvio());
    a.ApriChiudiImpostazioni(true);
    return a;
}

// Never shown: the creation routine's log window.
QWidget &FinestreDelProgramma::creazione()
{
    return F_CreazioneDB::istanza();
}

QWidget &FinestreDelProgramma::giornale()
{
    return caricaGiornale();
}

// The competence filter and the multiple selection shown, each in place of other controls.
QWidget &FinestreDelProgramma::giornaleConCompetenza()
{
    // Both settings are written before the journal loads, so it reads them as it opens.
    ScriviVariabile(Chiavi::NomeDeiCampi_DataCompetenza_SN, QStringLiteral("S"));
    ScriviVariabileBooleana(Chiavi::F_FDataDiCompetenzaVisibile, false);
    F_Contabrio &g = caricaGiornale();
    clic(g, QStringLiteral("SelezioneMultipla"));
    return g;
}

QWidget &FinestreDelProgramma::giornaleTutti()
{
    F_Contabrio &g = caricaGiornale();
    scegliOpzione(g, QStringLiteral("Tutti"));
    return g;
}

QWidget &FinestreDelProgramma::giornaleNascosti()
{
    F_Contabrio &g = caricaGiornale();
    scegliOpzione(g, QStringLiteral("Nascosto"));
    return g;
}

QWidget &FinestreDelProgramma::grafico()
{
    F_Contabrio &g = caricaGiornale();
    // confrontoAnni starts from the state this click leaves.
    clic(g, QStringLiteral("Command6"));
    return g;
}

QWidget &FinestreDelProgramma::confrontoAnni()
{
    QWidget &g = grafico();
    clic(g, QStringLiteral("AbilitaConfrontoAnni"));
    return g;
}

QWidget &FinestreDelProgramma::configurazioni()
{
    // The shared settings window; the destructor unloads it with scarica.
    F_Configurazioni &f = F_Configurazioni::istanza();
    f.show();
    return f;
}

QWidget &FinestreDelProgramma::parametri()
{
    return F_Parametri::mostra();
}

QWidget &FinestreDelProgramma::listaVoci()
{
    // The list editor is reached as a user reaches it, from the field settings window; the result
    // is dereferenced as soon as the click returns.
    clic(parametri(), QStringLiteral("ApriTabellaTipo"));
    return *GestioneListeVoci::aperta();
}

QWidget &FinestreDelProgramma::stampante()
{
    return propria(std::make_unique<F_SelezioneStampante>());
}

QWidget &FinestreDelProgramma::calendario()
{
    return propria(std::make_unique<F_Calendario>());
}

QWidget &FinestreDelProgramma::info()
{
    // The destructor deletes the window that Info::aperta() returns.
    return Info::mostra();
}

QWidget &FinestreDelProgramma::password()
{
    return propria(std::make_unique<F_Pass>());
}

// It closes itself after half a second: to be looked at before the event loop runs again.
QWidget &FinestreDelProgramma::attendere()
{
    // The destructor deletes the window that Attendere::caricata() returns.
    Attendere::mostra();
    return *Attendere::caricata();
}

QWidget &FinestreDelProgramma::anteprima()
{
    // The preview is handed the blank page source and the caption Anteprima.
    return propria(std::make_unique<AnteprimaStampa>(std::make_unique<PaginaBianca>(),
                                                     QStringLiteral("Anteprima")));
}
