#pragma once

#include "shared/db/ErroreDb.h"

#include <QString>

#include <optional>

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

} // namespace PoliticaErrori

// True: run the failing statement again. False: skip it and go on with the next one.
bool GestisciErrore(int numero, const QString &descrizione);

// Waits at least that long while the program's queued events run.
void AttendiSecondi(double secondi);

// Runs the statements of one data procedure under the policy. Each call runs one statement;
// on failure it asks GestisciErrore and runs it again or skips it, answering whether the
// statement was done. The procedure can then tell whether anything was skipped, and why.
class EsecutoreDati {
public:
    template <typename Istruzione> bool operator()(Istruzione &&istruzione)
    {
        for (;;) {
            try {
                istruzione();
                return true;
            } catch (const ErroreDb &e) {
                if (!GestisciErrore(e.numero(), e.descrizione())) {
                    m_saltato = e;
                    return false;
                }
            }
        }
    }

    bool tuttoEseguito() const { return !m_saltato.has_value(); }
    // The last failure that was skipped.
    const std::optional<ErroreDb> &ultimoSaltato() const { return m_saltato; }

private:
    std::optional<ErroreDb> m_saltato;
};

// The bounded busy retry of the procedures that handle "locked by another user" themselves:
// shows the busy notice and repeats the statement with no pause beyond the engine's own short
// wait. Any other failure, and a lock that outlasts the repeats, goes back to the caller.
inline constexpr int RipetizioniOccupato = 30;
void MostraAvvisoOccupato();

template <typename Istruzione> void RitentaSeOccupato(Istruzione &&istruzione)
{
    for (int volta = 1;; ++volta) {
        try {
            istruzione();
            return;
        } catch (const ErroreDb &e) {
            if (e.numero() != NumeroErrore::RecordBloccato || volta >= RipetizioniOccupato)
                throw;
            MostraAvvisoOccupato();
        }
    }
}
