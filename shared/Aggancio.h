#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// A replaceable step. A lower layer calls it where the real work belongs to a layer above it,
// which installs that work at start-up; a test installs a stand-in instead. Installing an empty
// function puts the default back. With neither, the call does nothing and answers a
// default-constructed value.
template <typename Firma> class Aggancio;

template <typename R, typename... Argomenti> class Aggancio<R(Argomenti...)> {
public:
    using Funzione = std::function<R(Argomenti...)>;

    Aggancio() = default;
    explicit Aggancio(Funzione predefinita)
        : m_predefinita(std::move(predefinita))
    {
    }

    void imposta(Funzione funzione) { m_installata = std::move(funzione); }
    bool sostituito() const { return static_cast<bool>(m_installata); }

    R operator()(Argomenti... argomenti) const
    {
        // A copy: the step may install another one while it runs.
        const Funzione funzione = m_installata ? m_installata : m_predefinita;
        if (!funzione) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return funzione(std::forward<Argomenti>(argomenti)...);
    }

private:
    Funzione m_predefinita;
    Funzione m_installata;
};
