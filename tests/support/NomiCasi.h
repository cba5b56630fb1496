#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

// The name of a case in a parameter table: its place in the table, then its text with every
// character a test name may not hold turned into '_'. Readable, and the same in every build.
inline std::string nomeCaso(std::size_t indice, std::string_view testo)
{
    std::string nome = (indice < 10 ? "0" : "") + std::to_string(indice);
    if (!testo.empty())
        nome += '_';
    for (const char c : testo) {
        const bool ammesso =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        nome += ammesso ? c : '_';
    }
    return nome;
}

// Names the cases of a table after one text field of theirs:
// INSTANTIATE_TEST_SUITE_P(Forme, LetturaData, Values(...), NomeDalTesto<&CasoLettura::testo>{}).
template <auto Campo> struct NomeDalTesto {
    template <typename Caso>
    std::string operator()(const ::testing::TestParamInfo<Caso> &info) const
    {
        return nomeCaso(info.index, info.param.*Campo);
    }
};
