#pragma once

#include "shared/Aggancio.h"
#include "shared/db/ErroreDb.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The shared answer to a failed data statement: run it again (a busy archive) or skip it.
// One counter for the whole process keeps a run of failures from going on for ever.

namespace PoliticaErrori {

inline constexpr int LimiteTentativi = 100; // retries while the count stays below this
inline constexpr int LimiteErrori = 10000;  // past this the program ends
inline constexpr double PausaSecondi = 0.03;

enum class Risposta { Riprova, Salta, Termina };

// The decision alone, for a counter value after this call was counted.
Risposta decidi(int numero, int contatore);

bool erroreOccupato(int numero);

int contatore();

// Lets queued events run from inside a data step that waits (a busy archive, a long transfer),
// so the program keeps painting and the notice shows. A click that arrives meanwhile may be for
// the very window whose procedure waits: while `inAttesa` is true no window may be unloaded.
void lasciaCorrereEventi(int millisecondiMassimi = -1);
bool inAttesa();
// Sets the process-wide counter; only tests have a reason to.
void impostaContatore(int valore);

// The wait before a retry. Tests that only count the policy's answers put in one that does not
// sleep; an empty function puts back the real one (AttendiSecondi).
using Pausa = std::function<void(double secondi)>;
void impostaPausa(Pausa pausa);

// Runs just before the program ends on the error limit, so that a window holding work the user
// typed and has not saved can tell the user first. An empty function removes it.
void impostaAvvisoPrimaDellaFine(std::function<void()> avviso);

// The busy notice ("Attendere... Database Occupato") while a busy archive is waited for. The
// windows' layer installs both steps at start-up (shared/ui/FinestreDeiServizi.h): the policy
// itself opens no window. A process without windows shows no notice and calls neither.
// Shows the notice when it is not showing.
Aggancio<void()> &mostraAvviso();
// Paints the notice at once, for a wait that lets no events run meanwhile.
Aggancio<void()> &ridisegnaAvviso();

} // namespace PoliticaErrori

// True: run the failing statement again. False: skip it and go on with the next one.
bool GestisciErrore(int numero, const QString &descrizione);

// Waits at least that long while the program's queued events run.
void AttendiSecondi(double secondi);

// What follows a failed statement: run it again, skip it and go on, or let the failure out to
// the procedure.
enum class Seguito { Ripeti, Salta, Propaga };

// The one runner of every data step. Each call runs one statement; on failure the runner's
// policy, given the failure, how many times the statement has run and whether the procedure has
// skipped a statement before, says what follows. The call answers whether the statement was
// done; the runner remembers the last skipped failure.
template <typename Politica> class EsecutorePassi {
public:
    explicit EsecutorePassi(Politica politica)
        : m_politica(std::move(politica))
    {
    }

    template <typename Istruzione> bool operator()(Istruzione &&istruzione)
    {
        for (int volta = 1;; ++volta) {
            try {
                istruzione();
                return true;
            } catch (const ErroreDb &e) {
                switch (m_politica(e, volta, m_saltato.has_value())) {
                case Seguito::Ripeti:
                    break;
                case Seguito::Salta:
                    m_saltato = e;
                    return false;
                case Seguito::Propaga:
                    throw;
                }
            }
        }
    }

    bool tuttoEseguito() const { return !m_saltato.has_value(); }
    // The last failure that was skipped.
    const std::optional<ErroreDb> &ultimoSaltato() const { return m_saltato; }

private:
    Politica m_politica;
    std::optional<ErroreDb> m_saltato;
};

namespace PoliticaErrori {

// The shared policy: GestisciErrore decides. A handle left unset by a statement this procedure
// skipped stays unset however long one waits: with each procedure given its own budget, waiting
// for it would make every procedure on a missing archive wait out the whole budget.
struct Condivisa {
    Seguito operator()(const ErroreDb &e, int, bool giaSaltato) const
    {
        if (giaSaltato && e.numero() == NumeroErrore::OggettoNonImpostato)
            return Seguito::Salta;
        return GestisciErrore(e.numero(), e.descrizione()) ? Seguito::Ripeti : Seguito::Salta;
    }
};

// One data procedure's share of the counter: when the outermost procedure running ends, the
// counter is set back, so the limits bound the waiting of one procedure (and of whatever runs
// inside its waits), never the life of the process.
class Procedura {
public:
    Procedura();
    ~Procedura();
    Procedura(const Procedura &) = delete;
    Procedura &operator=(const Procedura &) = delete;
};

} // namespace PoliticaErrori

// Runs the statements of one data procedure under the shared policy: on failure it asks
// GestisciErrore and runs the statement again or skips it. The procedure can then tell whether
// anything was skipped, and why.
class EsecutoreDati : public EsecutorePassi<PoliticaErrori::Condivisa> {
public:
    EsecutoreDati()
        : EsecutorePassi(PoliticaErrori::Condivisa{})
    {
    }

private:
    PoliticaErrori::Procedura m_procedura;
};

// Runs statements off the main thread, where nothing may wait on the policy or show anything:
// every failure goes out at once to the caller, which runs that work again under the shared
// policy on the main thread.
struct SenzaPolitica {
    Seguito operator()(const ErroreDb &, int, bool) const { return Seguito::Propaga; }
};
class EsecutoreSenzaPolitica : public EsecutorePassi<SenzaPolitica> {
public:
    EsecutoreSenzaPolitica()
        : EsecutorePassi(SenzaPolitica{})
    {
    }
};

// The bounded busy retry of the procedures that handle "locked by another user" themselves:
// shows the busy notice and repeats the statement with no pause beyond the engine's own short
// wait. Any other failure, and a lock that outlasts the repeats, goes to `altrimenti`.
inline constexpr int RipetizioniOccupato = 30;
void MostraAvvisoOccupato();

template <typename Altrimenti> auto OccupatoLocale(Altrimenti altrimenti)
{
    return [altrimenti = std::move(altrimenti)](const ErroreDb &e, int volta, bool) mutable {
        if (e.numero() == NumeroErrore::RecordBloccato && volta < RipetizioniOccupato) {
            MostraAvvisoOccupato();
            return Seguito::Ripeti;
        }
        return altrimenti(e);
    };
}

// The local busy retry of one statement; any failure it does not wait out is thrown.
template <typename Istruzione> void RitentaSeOccupato(Istruzione &&istruzione)
{
    EsecutorePassi passi(OccupatoLocale([](const ErroreDb &) { return Seguito::Propaga; }));
    passi(std::forward<Istruzione>(istruzione));
}
