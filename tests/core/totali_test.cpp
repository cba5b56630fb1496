/*
 * Checks that the grid model's totals follow its filter, and that their texts are built from the
 * amounts as shown. Each case loads the archive at s_percorso into a fresh ModelloGriglia with a
 * StatoFiltro, takes totali() and compares the texts from TestiDiTotali, with the balance both
 * direct and inverted. The balance is outflow minus income, so 865,26 − 1.770,49 gives −905,23.
 * The other tests drive TestoSaldo, TestoTotale and DidascaliaSaldo directly: the balance comes
 * from the rounded totals, not from the raw sums.
 */
#include "journal/ModelloGriglia.h"
#include "journal/Totali.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"

#include <gtest/gtest.h>

namespace {

class TotaliGiornale : public ConArchivioDiProva {};

// Starts from a default StatoFiltro and applies the lambda, so each case states only the fields it
// changes.
StatoFiltro con(auto &&modifica)
{
    StatoFiltro s;
    modifica(s);
    return s;
}

struct Caso {
    const char *nome;
    StatoFiltro stato;
    // saldo is outflow minus income; saldoInvertito is the reverse.
    const char *entrate, *uscite, *saldo, *saldoInvertito, *movimenti;
};

TEST_F(TotaliGiornale, TotalsAndBalanceFollowTheGridFilter)
{
    // With both only-income and only-expense set, the single 300,00 movement counts once on each
    // side and balances to zero.
    const Caso casi[] = {
        {"solo visibili", {}, "€ 1.770,49", "€ 865,26", "€ -905,23", "€ 905,23", "11"},
        {"tutti", con([](auto &s) { s.visibilita = Visibilita::Tutti; }), "€ 1.810,49", "€ 875,26",
         "€ -935,23", "€ 935,23", "13"},
        {"nascosti", con([](auto &s) { s.visibilita = Visibilita::Nascosti; }), "€ 40,00",
         "€ 10,00", "€ -30,00", "€ 30,00", "2"},
        // 80.25 + 0.003 + 0.004: rounded after summing, not row by row.
        {"arrotondamento", con([](auto &s) { s.tipologiaConto = QStringLiteral("Spese"); }),
         "€ 0,00", "€ 80,26", "€ 80,26", "€ -80,26", "3"},
        {"importi negativi", con([](auto &s) { s.soggetto = QString::fromUtf8("èlite"); }),
         "€ 120,00", "€ -20,00", "€ -140,00", "€ 140,00", "2"},
        {"entrambi gli importi contano una volta",
         con([](auto &s) { s.soloEntrate = s.soloUscite = true; }), "€ 300,00", "€ 300,00",
         "€ 0,00", "€ 0,00", "1"},
        {"nessun movimento", con([](auto &s) { s.soggetto = QStringLiteral("Nessuno"); }), "€ 0,00",
         "€ 0,00", "€ 0,00", "€ 0,00", "0"},
    };
    for (const auto &c : casi) {
        // A fresh model for each case, so no filter or rows carry over between cases.
        ModelloGriglia griglia;
        griglia.aggiorna(s_percorso, c.stato);
        const Totali t = griglia.totali();
        // The count must match the rows the grid actually shows under this filter.
        EXPECT_EQ(t.movimenti, griglia.rowCount()) << c.nome;
        const TestiTotali diretti = TestiDiTotali(t, false);
        EXPECT_EQ(diretti.entrate, QString::fromUtf8(c.entrate)) << c.nome;
        EXPECT_EQ(diretti.uscite, QString::fromUtf8(c.uscite)) << c.nome;
        EXPECT_EQ(diretti.saldo, QString::fromUtf8(c.saldo)) << c.nome;
        EXPECT_EQ(diretti.movimenti, QString::fromUtf8(c.movimenti)) << c.nome;
        EXPECT_EQ(TestiDiTotali(t, true).saldo, QString::fromUtf8(c.saldoInvertito)) << c.nome;
    }
}

TEST(TestiTotali, BalanceComesFromTheTotalsAsShown)
{
    // The first text minus the second: 30 − 100 gives −70, and inverting swaps the operands.
    EXPECT_EQ(TestoSaldo(QString::fromUtf8("€ 30,00"), QString::fromUtf8("€ 100,00"), false),
              QString::fromUtf8("€ -70,00"));
    EXPECT_EQ(TestoSaldo(QString::fromUtf8("€ 30,00"), QString::fromUtf8("€ 100,00"), true),
              QString::fromUtf8("€ 70,00"));
    // Empty texts count as zero.
    EXPECT_EQ(TestoSaldo(QString(), QString(), false), QString::fromUtf8("€ 0,00"));
    // Two totals just under half a cent each show as 0,00 and so balance to zero.
    EXPECT_EQ(TestiDiTotali({0.004, 0.0049, 0}, false).saldo, QString::fromUtf8("€ 0,00"));
    // 1,004 in and 2,006 out show as 1,00 and 2,01: the balance is theirs, not 1,002.
    EXPECT_EQ(TestiDiTotali({1.004, 2.006, 1}, false).saldo, QString::fromUtf8("€ 1,01"));
    EXPECT_EQ(TestiDiTotali({1.004, 2.006, 1}, true).saldo, QString::fromUtf8("€ -1,01"));
    // Totals carry the € prefix, and a total rounded to zero shows no minus sign.
    EXPECT_EQ(TestoTotale(1234567.891), QString::fromUtf8("€ 1.234.567,89"));
    EXPECT_EQ(TestoTotale(-0.001), QString::fromUtf8("€ 0,00"));
}

TEST(TestiTotali, BalanceHeadingNamesTheSubtraction)
{
    // The caption names the same subtraction TestoSaldo performs, with the operands swapped when
    // inverted.
    EXPECT_EQ(DidascaliaSaldo(QStringLiteral("USCITE"), QStringLiteral("ENTRATE"), false),
              QStringLiteral("USCITE - ENTRATE: "));
    EXPECT_EQ(DidascaliaSaldo(QStringLiteral("USCITE"), QStringLiteral("ENTRATE"), true),
              QStringLiteral("ENTRATE - USCITE: "));
}

} // namespace
