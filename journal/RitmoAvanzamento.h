#pragma once

#include <chrono>
#include <functional>

// Passes a long task's progress on at a pace a screen can follow. Told after every row, a
// progress bar repaints once per row, and on a large grid the repaints cost far more than the
// work they show. So the count goes on at most once every Intervallo, and the last row always,
// the moment it is done: a bar that follows it reaches its end exactly with the work.
class RitmoAvanzamento {
public:
    using Orologio = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Intervallo{50};

    // `adesso` reads the clock; tests give one they move by hand.
    RitmoAvanzamento(int totale, std::function<void(int fatte)> avanzamento,
                     std::function<Orologio::time_point()> adesso = &Orologio::now);

    // `fatte` rows of `totale` are done.
    void fatte(int fatte);

private:
    int m_totale;
    std::function<void(int)> m_avanzamento;
    std::function<Orologio::time_point()> m_adesso;
    Orologio::time_point m_ultimo;
};
