#pragma once

#include "Esportazione.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// The exported rows on their way from the thread that reads them (the window's, with the
// archive's retry policy, its messages and the progress bar) to the one that writes the sheet.
// They travel in batches, so the two threads meet once every few hundred rows, and only a few
// batches wait at a time, so the memory stays that of a few hundred rows whatever the grid's size.
class PassaggioRighe {
public:
    static constexpr std::size_t RigheLotto = 256;
    static constexpr std::size_t LottiInAttesa = 4;

    // The reader's side. metti() waits while LottiInAttesa batches wait already.
    void metti(RigaEsportata riga);
    // Sends the last, partial batch.
    void spedisci();
    // No more rows will come: a writer waiting for one gets nothing.
    void chiudi();
    // Waits until the writer is done.
    void aspettaFine();

    // The writer's side: the next row, or nothing once the passage is closed and empty.
    std::optional<RigaEsportata> prendi();
    // `n` rows are written.
    void scritte(int n) { m_scritte.store(n, std::memory_order_relaxed); }
    // The writer is done, whether it wrote everything or not.
    void fine();

    int scritte() const { return m_scritte.load(std::memory_order_relaxed); }

private:
    using Lotto = std::vector<RigaEsportata>;

    std::mutex m_mutex;
    std::condition_variable m_cambiato;
    std::deque<Lotto> m_lotti;
    bool m_chiuso = false;
    bool m_finito = false;
    std::atomic<int> m_scritte{0};
    // Each side's own batch, touched by that side only.
    Lotto m_inArrivo;
    Lotto m_inUscita;
    std::size_t m_prossima = 0;
};
