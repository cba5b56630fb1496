#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// An environment variable of this process set to `valore` while the object lives; afterwards
// it is as it was, unset again if it was unset, however the test ended.
class VariabileSostituita {
public:
    VariabileSostituita(const char *nome, const QByteArray &valore)
        : m_nome(nome)
        , m_prima(qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt)
    {
        qputenv(m_nome, valore);
    }
    ~VariabileSostituita()
    {
        if (m_prima)
            qputenv(m_nome, *m_prima);
        else
            qunsetenv(m_nome);
    }
    VariabileSostituita(const VariabileSostituita &) = delete;
    VariabileSostituita &operator=(const VariabileSostituita &) = delete;

private:
    const char *m_nome;
    std::optional<QByteArray> m_prima;
};
