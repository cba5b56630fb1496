/*
 * Hands rows from a reading thread to a writing thread in batches of RigheLotto. One mutex and one
 * condition variable serve every wait on both sides. Each side fills or drains its own batch
 * without locking, and locks only to hand a whole batch over.
 */
#include "PassaggioRighe.h"

void PassaggioRighe::metti(RigaEsportata riga)
{
    m_inArrivo.push_back(std::move(riga));
    if (m_inArrivo.size() >= RigheLotto)
        spedisci();
}

void PassaggioRighe::spedisci()
{
    if (m_inArrivo.empty())
        return;
    std::unique_lock blocco(m_mutex);
    // A finished writer frees the reader too, so the reader never waits on a writer that has
    // stopped.
    m_cambiato.wait(blocco, [this] { return m_lotti.size() < LottiInAttesa || m_finito; });
    m_lotti.push_back(std::move(m_inArrivo));
    m_inArrivo = {};
    m_cambiato.notify_all();
}

void PassaggioRighe::chiudi()
{
    const std::lock_guard blocco(m_mutex);
    m_chiuso = true;
    m_cambiato.notify_all();
}

void PassaggioRighe::aspettaFine()
{
    std::unique_lock blocco(m_mutex);
    m_cambiato.wait(blocco, [this] { return m_finito; });
}

std::optional<RigaEsportata> PassaggioRighe::prendi()
{
    if (m_prossima >= m_inUscita.size()) {
        std::unique_lock blocco(m_mutex);
        // A closed passage still hands out the batches already waiting; it returns nothing only
        // once it is closed and empty.
        m_cambiato.wait(blocco, [this] { return !m_lotti.empty() || m_chiuso; });
        if (m_lotti.empty())
            return std::nullopt;
        m_inUscita = std::move(m_lotti.front());
        m_lotti.pop_front();
        m_prossima = 0;
        m_cambiato.notify_all();
    }
    return std::move(m_inUscita[m_prossima++]);
}

void PassaggioRighe::fine()
{
    const std::lock_guard blocco(m_mutex);
    m_finito = true;
    m_cambiato.notify_all();
}
