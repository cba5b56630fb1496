#pragma once

#include <QString>

// The program password as `Configurazioni.Password` keeps it: empty (no password), a libsodium
// Argon2id hash string, which begins with its own "$argon2id$" marker, or the clear text an older
// version stored, which is accepted once and then replaced by its hash.
namespace Password {

// True for a stored value in the hash form.
bool inFormaHash(const QString &memorizzata);

// The hash string of a password, with a fresh salt; fits the column's 200 characters.
// "" only when the system cannot give the memory the hashing needs.
QString hash(const QString &password);

// Whether a typed password matches the stored value: against the hash, or exactly (letter case
// included) against an old clear text; an empty stored value matches only an empty text.
bool corrisponde(const QString &digitata, const QString &memorizzata);

} // namespace Password
