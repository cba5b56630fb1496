#include "PoliticaErrori.h"

#include "Aggancio.h"
#include "TerminaProgramma.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

namespace PoliticaErrori {
namespace {
int g_contatore = 0;
int g_attese = 0;    // data steps letting events run, nested
int g_procedure = 0; // data procedures running, nested
bool g_avvisoInCorso = false;

Aggancio<void(double)> &pausa()
{
    static Aggancio<void(double)> a([](double secondi) { AttendiSecondi(secondi); });
    return a;
}

Aggancio<void()> &avvisoPrimaDellaFine()
{
    static Aggancio<void()> a;
    return a;
}

// Answers only while the notice before the end is up: a failure met meanwhile is skipped, so
// the user reads the notice before the program ends.
bool fineImmediata()
{
    if (g_avvisoInCorso)
        return false;
    if (avvisoPrimaDellaFine().sostituito()) {
        g_avvisoInCorso = true;
        const auto fine = qScopeGuard([] { g_avvisoInCorso = false; });
        avvisoPrimaDellaFine()();
    }
    TerminaProgramma(1);
}

} // namespace

Procedura::Procedura()
{
    ++g_procedure;
}

Procedura::~Procedura()
{
    if (--g_procedure == 0)
        g_contatore = 0;
}

void impostaPausa(Pausa nuova)
{
    pausa().imposta(std::move(nuova));
}

void impostaAvvisoPrimaDellaFine(std::function<void()> avviso)
{
    avvisoPrimaDellaFine().imposta(std::move(avviso));
}

Aggancio<void()> &mostraAvviso()
{
    static Aggancio<void()> mostra;
    return mostra;
}

Aggancio<void()> &ridisegnaAvviso()
{
    static Aggancio<void()> ridisegna;
    return ridisegna;
}

bool erroreOccupato(int numero)
{
    using namespace NumeroErrore;
    return numero == OggettoNonImpostato || numero == AperturaNegata || numero == RecordBloccato ||
           numero == AccessoEsclusivoAltrui;
}

Risposta decidi(int numero, int n)
{
    if (n > LimiteErrori)
        return Risposta::Termina;
    if (n >= LimiteTentativi)
        return Risposta::Salta;
    return erroreOccupato(numero) ? Risposta::Riprova : Risposta::Salta;
}

void lasciaCorrereEventi(int millisecondiMassimi)
{
    if (!QCoreApplication::instance())
        return;
    ++g_attese;
    const auto fine = qScopeGuard([] { --g_attese; });
    if (millisecondiMassimi < 0)
        QCoreApplication::processEvents();
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents, millisecondiMassimi);
}

bool inAttesa()
{
    return g_attese > 0;
}

int contatore()
{
    return g_contatore;
}

void impostaContatore(int valore)
{
    g_contatore = valore;
}

} // namespace PoliticaErrori

namespace {
bool conFinestre()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

bool GestisciErrore(int numero, const QString &)
{
    using namespace PoliticaErrori;
    impostaContatore(contatore() + 1);
    const int n = contatore();
    switch (decidi(numero, n)) {
    case Risposta::Termina:
        return fineImmediata();
    case Risposta::Salta:
        if (n < LimiteTentativi)
            impostaContatore(0); // a plain failure gives the next busy spell its full patience
        return false;
    case Risposta::Riprova:
        break;
    }
    lasciaCorrereEventi();
    if (conFinestre())
        mostraAvviso()();
    pausa()(PausaSecondi);
    return true;
}

void AttendiSecondi(double secondi)
{
    // A monotonic clock: the wait is the same across midnight or a change of the time of day.
    QElapsedTimer orologio;
    orologio.start();
    const qint64 attesaNs = qint64(secondi * 1e9);
    do {
        PoliticaErrori::lasciaCorrereEventi(5);
        QThread::usleep(500);
    } while (orologio.nsecsElapsed() <= attesaNs);
}

void MostraAvvisoOccupato()
{
    if (!conFinestre())
        return;
    PoliticaErrori::mostraAvviso()();
    PoliticaErrori::ridisegnaAvviso()();
}
