/*
 * Tests Password. hash gives a salted argon2id string that fits the column and does not hold the
 * text. corrisponde checks typed text either against such a hash or, when the stored value is not
 * in hash form, against that stored text exactly, with case and trailing blanks counting.
 */
#include "shared/Password.h"

#include <gtest/gtest.h>

namespace {

TEST(Password, StoredFormIsAnArgon2idHashThatNeverHoldsTheText)
{
    const QString testo = QStringLiteral("Segreta àè 1");
    const QString hash = Password::hash(testo);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(Password::inFormaHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("Segreta")));
    EXPECT_LE(hash.size(), 200); // the column's width
    EXPECT_NE(Password::hash(testo), hash) << "each hash has its own salt";
}

TEST(Password, TypedTextIsComparedWithEachStoredForm)
{
    const QString hash = Password::hash(QStringLiteral("Segreta1"));
    struct Caso {
        const char *nome;
        QString digitata;
        QString memorizzata;
        bool atteso;
    };
    // The last case shows that typing the stored hash does not match, so a stored hash is never
    // compared as plain text.
    const Caso casi[] = {
        {"hash, same text", QStringLiteral("Segreta1"), hash, true},
        {"hash, other case", QStringLiteral("segreta1"), hash, false},
        {"hash, empty text", QString(), hash, false},
        {"clear text, same", QStringLiteral("Vecchia"), QStringLiteral("Vecchia"), true},
        {"clear text, other case", QStringLiteral("vecchia"), QStringLiteral("Vecchia"), false},
        {"clear text, trailing blank", QStringLiteral("Vecchia "), QStringLiteral("Vecchia"),
         false},
        {"nothing stored, empty text", QString(), QString(), true},
        {"nothing stored, some text", QStringLiteral("x"), QString(), false},
        {"a hash typed as the password", hash, hash, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Password::corrisponde(c.digitata, c.memorizzata), c.atteso);
    }
}

} // namespace
