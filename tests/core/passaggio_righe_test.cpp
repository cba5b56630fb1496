/*
 * Tests PassaggioRighe as a hand-off of exported rows from the caller to a writer thread. The
 * caller adds rows with metti, sends the last partial batch with spedisci and ends with chiudi.
 * The writer takes rows with prendi until it yields nothing, reports its count with scritte and
 * signals fine, which aspettaFine waits for.
 */
#include "journal/PassaggioRighe.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Only fields 1 and 6 carry the number, so every row differs and their order can be checked.
RigaEsportata rigaNumero(int n)
{
    RigaEsportata riga;
    riga.fill(QString());
    riga[1] = QString::number(n);
    riga[6] = double(n);
    return riga;
}

TEST(PassaggioRighe, RowsArriveWholeAndInOrderAcrossBatches)
{
    // Three times the capacity of the waiting batches, plus seven, so the caller must wait on full
    // queues and the last batch is partial.
    constexpr int Righe = int(PassaggioRighe::RigheLotto * PassaggioRighe::LottiInAttesa * 3 + 7);
    PassaggioRighe passaggio;
    std::vector<RigaEsportata> arrivate;
    std::thread scrittore([&] {
        while (const auto riga = passaggio.prendi()) {
            arrivate.push_back(*riga);
            passaggio.scritte(int(arrivate.size()));
        }
        passaggio.fine();
    });
    for (int n = 0; n < Righe; ++n)
        passaggio.metti(rigaNumero(n));
    passaggio.spedisci();
    passaggio.chiudi();
    passaggio.aspettaFine();
    scrittore.join();
    EXPECT_EQ(passaggio.scritte(), Righe);
    ASSERT_EQ(int(arrivate.size()), Righe);
    for (int n = 0; n < Righe; ++n)
        ASSERT_EQ(arrivate[std::size_t(n)], rigaNumero(n)) << n;
}

TEST(PassaggioRighe, ClosingReleasesAWriterWaitingForRowsThatWillNotCome)
{
    PassaggioRighe passaggio;
    int prese = 0;
    std::thread scrittore([&] {
        while (passaggio.prendi())
            ++prese;
        passaggio.fine();
    });
    passaggio.metti(rigaNumero(1));
    passaggio.spedisci();
    // The writer now waits for a second batch: closing ends the wait.
    passaggio.chiudi();
    passaggio.aspettaFine();
    scrittore.join();
    EXPECT_EQ(prese, 1);
}

} // namespace
