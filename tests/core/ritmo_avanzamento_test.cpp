/*
 * Tests RitmoAvanzamento, which passes progress counts to a callback at a limited rate. The test
 * injects a clock it moves by hand, so each timing is exact and repeatable. Each case moves the
 * clock by a fixed step before each row and lists the counts that must be reported.
 */
#include "journal/RitmoAvanzamento.h"
#include "support/NomiCasi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

// One pacing scenario: the number of rows, the clock step per row and the counts expected at the
// callback.
struct Caso {
    const char *nome;
    int totale;
    std::chrono::milliseconds passo; // the clock's move from one row to the next
    std::vector<int> detti;
};

class Ritmo : public ::testing::TestWithParam<Caso> {};

TEST_P(Ritmo, TellsAtMostEveryIntervalAndAlwaysTheLastRow)
{
    const Caso &c = GetParam();
    // Starts at the clock's epoch; the lambda returns this variable, so only the test moves time.
    RitmoAvanzamento::Orologio::time_point ora{};
    std::vector<int> detti;
    RitmoAvanzamento ritmo(
        c.totale, [&](int fatte) { detti.push_back(fatte); }, [&] { return ora; });
    for (int fatte = 1; fatte <= c.totale; ++fatte) {
        ora += c.passo;
        ritmo.fatte(fatte);
    }
    EXPECT_EQ(detti, c.detti);
}

// At 20 ms a row, rows 3, 6 and 9 are reported at 60, 120 and 180 ms, and 10 follows as the last
// row. Since 40 ms is not enough and 50 ms is, the interval lies above 40 and at most 50 ms. With
// no time passing, only the final row is told.
INSTANTIATE_TEST_SUITE_P(Casi, Ritmo,
                         ::testing::Values(Caso{"FastRowsOnlyTheEnd", 5000, 0ms, {5000}},
                                           Caso{"SlowRowsEveryOne", 4, 60ms, {1, 2, 3, 4}},
                                           Caso{"EveryThirdRow", 10, 20ms, {3, 6, 9, 10}},
                                           Caso{"ExactlyTheInterval", 3, 50ms, {1, 2, 3}},
                                           Caso{"OnlyTheHeader", 1, 0ms, {1}}),
                         NomeDalTesto<&Caso::nome>{});

// A repeated count gets no exception from pacing. The second 4 at the same instant is dropped and
// the third comes after another 60 ms. Then 10, the total, is told at once, with no interval since
// the third 4.
TEST(Ritmo, AReportOfTheSameCountAgainIsPacedToo)
{
    RitmoAvanzamento::Orologio::time_point ora{};
    std::vector<int> detti;
    RitmoAvanzamento ritmo(
        10, [&](int fatte) { detti.push_back(fatte); }, [&] { return ora; });
    ora += 60ms;
    ritmo.fatte(4);
    ritmo.fatte(4);
    ora += 60ms;
    ritmo.fatte(4);
    ritmo.fatte(10);
    EXPECT_EQ(detti, (std::vector<int>{4, 4, 10}));
}

} // namespace
