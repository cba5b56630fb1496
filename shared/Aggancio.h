#pragma once

#include <QtGlobal>

#include <functional>
#include <source_location>
#include <utility>

// A replaceable step. A lower layer calls it where the real work belongs to a layer above it,
// which installs that work at start-up; a test installs a stand-in instead. A step may have a
// work of its own that runs until another is installed; installing an empty function puts it
// back. A step with neither stops the program when it is called, naming where it was declared:
// a start-up that forgot to install it shows at once, instead of the step silently doing nothing.
template <typename Firma> class Aggancio;

template <typename R, typename... Argomenti> class Aggancio<R(Argomenti...)> {
public:
    using Funzione = std::function<R(Argomenti...)>;

    explicit Aggancio(std::source_location dichiarato = std::source_location::current())
        : m_dichiarato(dichiarato)
    {
    }
    explicit Aggancio(Funzione predefinita,
                      std::source_location dichiarato = std::source_location::current())
        : m_predefinita(std::move(predefinita))
        , m_dichiarato(dichiarato)
    {
    }

    void imposta(Funzione funzione) { m_installata = std::move(funzione); }
    bool sostituito() const { return static_cast<bool>(m_installata); }

    R operator()(Argomenti... argomenti) const
    {
        // A copy: the step may install another one while it runs.
        const Funzione funzione = m_installata ? m_installata : m_predefinita;
        if (!funzione)
            qFatal("The hook declared at %s:%u was called, but nothing installed it",
                   m_dichiarato.file_name(), static_cast<unsigned>(m_dichiarato.line()));
        return funzione(std::forward<Argomenti>(argomenti)...);
    }

private:
    Funzione m_predefinita;
    Funzione m_installata;
    std::source_location m_dichiarato;
};
