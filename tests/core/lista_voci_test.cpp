// The managed lookup lists as the list editor reads and saves them.

#include "settings/ListaVoci.h"
#include "settings/ParametriCampi.h"
#include "shared/ArchivioScelto.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh complete archive in its own temporary folder and makes it the chosen
// archive. The tests then expect the calls that take no path, AnteprimaLista and the settings
// functions, to read that same file.
class ListaVoci : public testing::Test {
protected:
    void SetUp() override
    {
        percorso = dir.percorso(QStringLiteral("Liste.mdb"));
        creaArchivioCompleto(percorso);
        ScegliArchivio(percorso);
    }

    // Reads one genre's rows straight from TabellaGenerica, sorted by Ordine, so the tests check
    // the stored Descrizione and Ordine without going through LeggiListaVoci. A genre with no rows
    // gives an empty vector.
    std::vector<std::pair<QString, int>> righe(const QString &genere)
    {
        db::Database archivio = db::Database::apri(percorso);
        db::Recordset rs = archivio.apriRecordset(
            QStringLiteral("SELECT Descrizione, Ordine FROM TabellaGenerica WHERE Genere = ? "
                           "ORDER BY Ordine"),
            {genere});
        std::vector<std::pair<QString, int>> r;
        for (; !rs.eof(); rs.muoviSuccessivo())
            r.emplace_back(rs.campo(QStringLiteral("Descrizione")).toString(),
                           rs.campo(QStringLiteral("Ordine")).toInt());
        return r;
    }

    CartellaTemporanea dir;
    QString percorso;
};

// Saving numbers the entries 1, 2, 3 in the order given and keeps each text exactly. The leading
// blanks of "  BANCA" stay, and "cassa" and "CASSA" are two rows, not one. The SOGGETTO rows
// compared before and after show that the save touches only its own genre, and saving an empty
// list leaves TIPO with no rows.
TEST_F(ListaVoci, SavedEntriesAreNumberedInTheirOrderAndOtherListsStay)
{
    const auto soggettiPrima = righe(QStringLiteral("SOGGETTO"));
    // RegistraListaVoci gives an empty optional on success, so ASSERT_FALSE means the save went
    // through.
    ASSERT_FALSE(RegistraListaVoci(
        percorso, QStringLiteral("TIPO"),
        {QStringLiteral("  BANCA"), QStringLiteral("cassa"), QStringLiteral("CASSA")}));
    const std::vector<std::pair<QString, int>> attese = {
        {QStringLiteral("  BANCA"), 1}, {QStringLiteral("cassa"), 2}, {QStringLiteral("CASSA"), 3}};
    EXPECT_EQ(righe(QStringLiteral("TIPO")), attese);
    EXPECT_EQ(righe(QStringLiteral("SOGGETTO")), soggettiPrima);
    EXPECT_EQ(
        LeggiListaVoci(percorso, QStringLiteral("TIPO")),
        (QStringList{QStringLiteral("  BANCA"), QStringLiteral("cassa"), QStringLiteral("CASSA")}));

    ASSERT_FALSE(RegistraListaVoci(percorso, QStringLiteral("TIPO"), {}));
    EXPECT_TRUE(righe(QStringLiteral("TIPO")).empty());
}

// The list first holds CASSA 1 and BANCA 2. The next save is refused at its second entry, yet the
// stored list must still be exactly those two rows with their numbers. So the old rows are neither
// lost nor mixed with UNO, and the replacement counts only as a whole.
TEST_F(ListaVoci, AFailureMidwayKeepsTheStoredListWhole)
{
    ASSERT_FALSE(RegistraListaVoci(percorso, QStringLiteral("TIPO"),
                                   {QStringLiteral("CASSA"), QStringLiteral("BANCA")}));
    {
        db::Database archivio = db::Database::apri(percorso);
        // The trigger fires only when Descrizione is 'ROTTA', so UNO is written normally before it
        // and the refusal comes mid-save. The failing call must then return an error with a
        // non-empty description.
        archivio.esegui(QStringLiteral(
            "CREATE TRIGGER guasto BEFORE INSERT ON TabellaGenerica WHEN NEW.Descrizione = "
            "'ROTTA' BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    }
    const auto errore =
        RegistraListaVoci(percorso, QStringLiteral("TIPO"),
                          {QStringLiteral("UNO"), QStringLiteral("ROTTA"), QStringLiteral("TRE")});
    ASSERT_TRUE(errore.has_value());
    EXPECT_FALSE(errore->descrizione().isEmpty());
    const std::vector<std::pair<QString, int>> prima = {{QStringLiteral("CASSA"), 1},
                                                        {QStringLiteral("BANCA"), 2}};
    EXPECT_EQ(righe(QStringLiteral("TIPO")), prima);
}

// An empty entry is stored, so three rows read back, but the preview drops it and keeps the two
// named entries in their order.
TEST_F(ListaVoci, ThePreviewLeavesOutEmptyEntries)
{
    ASSERT_FALSE(
        RegistraListaVoci(percorso, QStringLiteral("SOGGETTO"),
                          {QStringLiteral("ROSSI"), QString(), QStringLiteral("BIANCHI")}));
    EXPECT_EQ(LeggiListaVoci(percorso, QStringLiteral("SOGGETTO")).size(), 3);
    EXPECT_EQ(AnteprimaLista(QStringLiteral("SOGGETTO")),
              (QStringList{QStringLiteral("ROSSI"), QStringLiteral("BIANCHI")}));
}

// Per the cases, -5 and 0 give 30; 1, 50, 249 and 250 come back unchanged; and 300 is cut to 250.
TEST(LunghezzaVoce, RequestedLengthWithinItsBounds)
{
    const std::pair<int, int> casi[] = {{-5, 30},   {0, 30},    {1, 1},    {50, 50},
                                        {249, 249}, {250, 250}, {300, 250}};
    for (const auto &[richiesta, attesa] : casi)
        EXPECT_EQ(LunghezzaVoce(richiesta), attesa) << richiesta;
}

// Only "TABELLA" and "STORICO+TABELLA", in exactly that case, name a table origin. Empty text,
// "STORICO", lower or mixed case and the short "S+T" all fall back to Storico. The last loop
// requires TestoOrigine to give, for each origin, a text that reads back to the same origin.
TEST(OrigineProposte, OnlyTheExactTextsNameTheTable)
{
    EXPECT_EQ(OrigineDaImpostazione(QStringLiteral("TABELLA")), OrigineProposte::Tabella);
    EXPECT_EQ(OrigineDaImpostazione(QStringLiteral("STORICO+TABELLA")),
              OrigineProposte::StoricoTabella);
    for (const char *altro : {"", "STORICO", "tabella", "Storico+Tabella", "S+T"})
        EXPECT_EQ(OrigineDaImpostazione(QLatin1String(altro)), OrigineProposte::Storico) << altro;
    for (auto o :
         {OrigineProposte::Storico, OrigineProposte::Tabella, OrigineProposte::StoricoTabella})
        EXPECT_EQ(OrigineDaImpostazione(TestoOrigine(o)), o);
}

// Besides the round trip through ScriviParametriCampi and LeggiParametriCampi, this checks the raw
// stored texts. The soggetto origin is stored as "STORICO+TABELLA", flags as "S" or "N", and the
// suggestions key as "1".
TEST_F(ListaVoci, SettingsRoundTripInTheirStoredForms)
{
    ParametriCampi p = ParametriCampiPredefiniti(true);
    p.tipo = QStringLiteral("Conto corrente");
    p.origineSoggetto = OrigineProposte::StoricoTabella;
    p.dataCompetenzaAttiva = true;
    ScriviParametriCampi(p);
    EXPECT_EQ(LeggiParametriCampi(), p);
    EXPECT_EQ(LeggiVariabile(Chiavi::NomeDeiCampi_Combo_Soggetto),
              QStringLiteral("STORICO+TABELLA"));
    EXPECT_EQ(LeggiVariabile(Chiavi::NomeDeiCampi_DataCompetenza_SN), QStringLiteral("S"));
    EXPECT_EQ(LeggiVariabile(Chiavi::NomeDeiCampi_Proponi_DataCampetenza_SN), QStringLiteral("N"));
    EXPECT_EQ(LeggiVariabile(Chiavi::Contabrio_Suggerimenti), QStringLiteral("1"));
}

} // namespace
