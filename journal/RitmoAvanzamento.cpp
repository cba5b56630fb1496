/*
 * Throttles progress calls by comparing the injected clock with the time of the last report.
 */
#include "RitmoAvanzamento.h"

RitmoAvanzamento::RitmoAvanzamento(int totale, std::function<void(int fatte)> avanzamento,
                                   std::function<Orologio::time_point()> adesso)
    : m_totale(totale)
    , m_avanzamento(std::move(avanzamento))
    , m_adesso(std::move(adesso))
    , m_ultimo(m_adesso())
{
}

void RitmoAvanzamento::fatte(int fatte)
{
    if (!m_avanzamento)
        return;
    // A count at or past totale skips the clock, so the end is never held back.
    if (fatte >= m_totale) {
        m_avanzamento(fatte);
        return;
    }
    const Orologio::time_point ora = m_adesso();
    if (ora - m_ultimo < Intervallo)
        return;
    m_ultimo = ora;
    m_avanzamento(fatte);
}
