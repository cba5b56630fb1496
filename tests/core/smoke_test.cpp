/*
 * Checks that an error built from a number keeps that number and ends its text with the argument.
 */
#include "shared/db/ErroreDb.h"

#include <gtest/gtest.h>

TEST(ErroreDb, CarriesNumberAndItalianText)
{
    const auto e = ErroreDb::di(NumeroErrore::FileNonTrovato, QStringLiteral("a.mdb"));
    EXPECT_EQ(e.numero(), 3024);
    EXPECT_TRUE(e.descrizione().endsWith(QStringLiteral("a.mdb")));
}
