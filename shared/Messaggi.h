#pragma once

#include <QString>

#include <functional>
#include <optional>

// The one road to every message box and input box of the program. Windows call MsgBox and
// InputBox; tests replace the service with a scripted one, so nothing waits for a person.
namespace Messaggi {

enum class Pulsanti { OK, OKAnnulla, SiNo, SiNoAnnulla };
enum class Icona { Nessuna, Informazione, Domanda, Avviso, Critico };
enum class Risposta { OK, Annulla, Si, No };

struct Messaggio {
    QString testo;
    Pulsanti pulsanti = Pulsanti::OK;
    Icona icona = Icona::Nessuna;
    QString titolo; // "Contabrio" when empty
};

struct Richiesta {
    QString prompt;
    QString titolo; // "Contabrio" when empty
    QString predefinito;
};

// What shows the boxes. The default one shows real Qt dialogs.
class Servizio {
public:
    virtual ~Servizio() = default;
    virtual Risposta mostra(const Messaggio &messaggio) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> chiedi(const Richiesta &richiesta) = 0;
};

// Installs a service for the rest of the process (tests); nullptr puts back the real dialogs.
void impostaServizio(Servizio *servizio);

QString titoloPredefinito();

} // namespace Messaggi

Messaggi::Risposta MsgBox(const QString &testo,
                          Messaggi::Pulsanti pulsanti = Messaggi::Pulsanti::OK,
                          Messaggi::Icona icona = Messaggi::Icona::Nessuna,
                          const QString &titolo = {});

std::optional<QString> InputBox(const QString &prompt, const QString &titolo = {},
                                const QString &predefinito = {});
