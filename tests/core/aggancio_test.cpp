#include "shared/Aggancio.h"

#include <gtest/gtest.h>

// A step that nothing installed stops the program and says which one it was: a start-up that
// forgot to install it must not go on as if the step had been done.
TEST(AggancioDeathTest, AStepNothingInstalledStopsTheProgramNamingIt)
{
    const Aggancio<bool()> passo;
    EXPECT_DEATH(passo(), "aggancio_test\\.cpp:[0-9]+ was called, but nothing installed it");
}

// A test that takes its stand-in away leaves the step as it was before: with a work of its own,
// that work; without one, a step that fails loudly again.
TEST(AggancioDeathTest, TakingTheStandInAwayPutsBackWhatWasThereBefore)
{
    Aggancio<int()> conPredefinita([] { return 1; });
    Aggancio<int()> senza;
    for (Aggancio<int()> *passo : {&conPredefinita, &senza}) {
        passo->imposta([] { return 2; });
        EXPECT_EQ((*passo)(), 2);
        passo->imposta({});
    }
    EXPECT_EQ(conPredefinita(), 1);
    EXPECT_DEATH(senza(), "nothing installed it");
}
