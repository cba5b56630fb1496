/*
 * Hashes and checks the program password with libsodium's Argon2id string functions after a
 * one-time library start-up, and accepts stored clear-text values by exact comparison.
 */
#include "Password.h"

#include <sodium.h>

#include <QByteArray>

#include <array>

namespace Password {
namespace {

const QString Marcatore = QStringLiteral("$argon2id$");

bool inizializzata()
{
    // A function-local static, so sodium_init runs once and its outcome serves every later call.
    static const bool pronta = sodium_init() >= 0;
    return pronta;
}

// The typed text as bytes, wiped when it goes.
class TestoSegreto {
public:
    explicit TestoSegreto(const QString &testo)
        : m_byte(testo.toUtf8())
    {
    }
    // Wipes the UTF-8 copy handed to libsodium when the object goes, on every return path.
    ~TestoSegreto() { sodium_memzero(m_byte.data(), size_t(m_byte.size())); }
    TestoSegreto(const TestoSegreto &) = delete;
    TestoSegreto &operator=(const TestoSegreto &) = delete;

    const char *dati() const { return m_byte.constData(); }
    unsigned long long lunghezza() const { return static_cast<unsigned long long>(m_byte.size()); }

private:
    QByteArray m_byte;
};

} // namespace

bool inFormaHash(const QString &memorizzata)
{
    return memorizzata.startsWith(Marcatore);
}

QString hash(const QString &password)
{
    if (!inizializzata())
        return {};
    const TestoSegreto testo(password);
    // Zero-filled and sized to libsodium's maximum, so the string it writes ends in a NUL for
    // fromLatin1.
    std::array<char, crypto_pwhash_STRBYTES> risultato{};
    if (crypto_pwhash_str(risultato.data(), testo.dati(), testo.lunghezza(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(risultato.data());
}

bool corrisponde(const QString &digitata, const QString &memorizzata)
{
    if (!inFormaHash(memorizzata))
        return digitata == memorizzata;
    if (!inizializzata())
        return false;
    const TestoSegreto testo(digitata);
    // The hash string is ASCII, so its Latin-1 bytes are the ones crypto_pwhash_str wrote.
    const QByteArray stringaHash = memorizzata.toLatin1();
    return crypto_pwhash_str_verify(stringaHash.constData(), testo.dati(), testo.lunghezza()) == 0;
}

} // namespace Password
