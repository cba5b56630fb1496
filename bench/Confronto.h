#pragma once

// One figure beside its floor: each iteration times the program's step, whose time is the
// benchmark's own, and the floor's step, the same work done raw; the closing counters give the
// floor's mean time and the ratio of the two. Both steps run in the same process, taking turns at
// going first (whichever runs second finds the file's pages and the processor's caches warm), so
// a busy machine weighs on both alike.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using Orologio = std::chrono::steady_clock;

inline double secondiDa(Orologio::time_point t0)
{
    return std::chrono::duration<double>(Orologio::now() - t0).count();
}

class Confronto {
public:
    explicit Confronto(benchmark::State &stato)
        : m_stato(stato)
    {
    }

    template <typename Programma, typename Pavimento>
    void misura(Programma &&programma, Pavimento &&pavimento)
    {
        m_programmaPrima = !m_programmaPrima;
        double s = m_programmaPrima ? cronometra(programma) : 0;
        m_pavimento += cronometra(pavimento);
        if (!m_programmaPrima)
            s = cronometra(programma);
        m_stato.SetIterationTime(s);
        m_programma += s;
    }

    // pavimento_ms, or pavimento_us for the figures timed in microseconds, and rapporto.
    void riporta(bool inMicrosecondi = false) const
    {
        const double n = double(m_stato.iterations() ? m_stato.iterations() : 1);
        if (inMicrosecondi)
            m_stato.counters["pavimento_us"] = m_pavimento / n * 1e6;
        else
            m_stato.counters["pavimento_ms"] = m_pavimento / n * 1e3;
        m_stato.counters["rapporto"] = m_pavimento > 0 ? m_programma / m_pavimento : 0;
    }

private:
    template <typename Passo> double cronometra(Passo &passo)
    {
        const auto t0 = Orologio::now();
        passo();
        return secondiDa(t0);
    }

    benchmark::State &m_stato;
    double m_programma = 0;
    double m_pavimento = 0;
    bool m_programmaPrima = false;
};

// A figure at 100 000 and at 1 000 000 movements, in milliseconds, repeated five times: the
// closing table gives its median and its worst repetition.
inline void RipetutoA100kEA1M(benchmark::internal::Benchmark *b)
{
    b->Arg(100'000)
        ->Arg(1'000'000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", [](const std::vector<double> &v) {
            return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
        });
}
