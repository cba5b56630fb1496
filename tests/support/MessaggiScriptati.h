#pragma once

#include "shared/Messaggi.h"

#include <QStringList>

#include <deque>

// Records every message box and input box the program shows and answers them from a script.
// Installed on construction, removed on destruction. A box with no scripted answer gets the
// first button (OK or Sì) and, for an input box, a cancel.
class MessaggiScriptati final : public Messaggi::Servizio {
public:
    MessaggiScriptati() { Messaggi::impostaServizio(this); }
    ~MessaggiScriptati() override { Messaggi::impostaServizio(nullptr); }
    MessaggiScriptati(const MessaggiScriptati &) = delete;
    MessaggiScriptati &operator=(const MessaggiScriptati &) = delete;

    void rispondi(Messaggi::Risposta r) { m_risposte.push_back(r); }
    void digita(std::optional<QString> testo) { m_testi.push_back(std::move(testo)); }

    Messaggi::Risposta mostra(const Messaggi::Messaggio &m) override
    {
        mostrati.append(m.testo);
        ultimo = m;
        if (m_risposte.empty())
            return m.pulsanti == Messaggi::Pulsanti::OK ||
                           m.pulsanti == Messaggi::Pulsanti::OKAnnulla
                       ? Messaggi::Risposta::OK
                       : Messaggi::Risposta::Si;
        const auto r = m_risposte.front();
        m_risposte.pop_front();
        return r;
    }

    std::optional<QString> chiedi(const Messaggi::Richiesta &r) override
    {
        richieste.append(r.prompt);
        if (m_testi.empty())
            return std::nullopt;
        // Taken apart and rebuilt: GCC's uninitialised-use check misreads a copied optional
        // QString when this is inlined.
        const bool digitato = m_testi.front().has_value();
        const QString t = m_testi.front().value_or(QString());
        m_testi.pop_front();
        if (!digitato)
            return std::nullopt;
        return t;
    }

    QStringList mostrati;
    QStringList richieste;
    Messaggi::Messaggio ultimo;

private:
    std::deque<Messaggi::Risposta> m_risposte;
    std::deque<std::optional<QString>> m_testi;
};
