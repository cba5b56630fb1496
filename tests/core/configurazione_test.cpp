/*
 * Tests how the configuration stored in the selected archive's Configurazioni table reaches
 * process-wide values, and how the configured printer is looked up in the list of installed
 * printers. The fixture resets process state, selects a fresh complete archive in a temporary
 * folder, and sets every global under test to "precedente", so a value that loading leaves
 * untouched can be told apart from one it wrote. TearDown removes the injected printer list and
 * resets process state again, so no test passes its globals on to the next.
 */
#include "shared/ArchivioScelto.h"
#include "shared/Configurazione.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/StatoDelProcesso.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class Configurazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraStatoDelProcesso();
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio.mdb")));
        creaArchivioCompleto(PercorsoArchivio);
        VisualizzazioneLogo = VisualizzazioneIntestazione = CartellaBackup = NomeStampante =
            StampanteConfigurata = QStringLiteral("precedente");
    }
    void TearDown() override
    {
        Stampanti::impostaElenco({});
        AzzeraStatoDelProcesso();
    }

    // Inserts one row, values in the order logo switch, heading switch, backup folder, printer
    // name; each call opens its own connection.
    void aggiungiRiga(const QVariantList &valori)
    {
        db::Database::apri(PercorsoArchivio)
            .esegui(QStringLiteral("INSERT INTO Configurazioni (VisualizzaLogo, "
                                   "VisualizzaIntestazione, PercorsoBackup, prnDocs) "
                                   "VALUES (?, ?, ?, ?)"),
                    valori);
    }

    CartellaTemporanea dir;
};

TEST_F(Configurazione, TheFirstRowSetsTheSwitchesAndTheBackupFolder)
{
    // The folder expected when none usable is stored, under the home directory.
    const QString predefinita = QDir::homePath() + QStringLiteral("/BackupContabrio/");
    struct Caso {
        const char *nome;
        QVariant logo, intestazione, cartella;
        QString attesoLogo, attesaIntestazione, attesaCartella;
    };
    // Nulls leave the switches empty; a stored drive path with backslashes maps under the home
    // directory with forward slashes: "C:\Copie\Ditta\" becomes home plus "/Copie/Ditta/".
    const Caso casi[] = {
        {"stored values", 1, 0, QStringLiteral("/srv/copie/"), QStringLiteral("1"),
         QStringLiteral("0"), QStringLiteral("/srv/copie/")},
        {"Nulls", QVariant(), QVariant(), QVariant(), QString(), QString(), predefinita},
        {"empty folder", 0, 1, QString(""), QStringLiteral("0"), QStringLiteral("1"), predefinita},
        {"a Windows folder of an older version", 0, 0, QStringLiteral("C:\\Copie\\Ditta\\"),
         QStringLiteral("0"), QStringLiteral("0"),
         QDir::homePath() + QStringLiteral("/Copie/Ditta/")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // The table is emptied for each case so the case's row is first; the second row, with 7 in
        // both switches, must never be read.
        db::Database::apri(PercorsoArchivio).esegui(QStringLiteral("DELETE FROM Configurazioni"));
        aggiungiRiga({c.logo, c.intestazione, c.cartella, QVariant()});
        aggiungiRiga({7, 7, QStringLiteral("/seconda/riga/"), QVariant()});
        CaricaConfigurazione();
        EXPECT_EQ(VisualizzazioneLogo, c.attesoLogo);
        EXPECT_EQ(VisualizzazioneIntestazione, c.attesaIntestazione);
        EXPECT_EQ(CartellaBackup, c.attesaCartella);
    }
}

TEST_F(Configurazione, WithoutARowTheValuesOfTheEarlierArchiveStay)
{
    // With no row, neither loader changes the values left by an earlier archive.
    CaricaConfigurazione();
    CaricaNomeStampante();
    EXPECT_EQ(VisualizzazioneLogo, QStringLiteral("precedente"));
    EXPECT_EQ(CartellaBackup, QStringLiteral("precedente"));
    EXPECT_EQ(NomeStampante, QStringLiteral("precedente"));
}

TEST_F(Configurazione, ThePrinterNameComesFromTheFirstRow)
{
    // Only the first row's name counts: "Ufficio", not "Altra".
    aggiungiRiga({0, 0, QVariant(), QStringLiteral("Ufficio")});
    aggiungiRiga({0, 0, QVariant(), QStringLiteral("Altra")});
    CaricaNomeStampante();
    EXPECT_EQ(NomeStampante, QStringLiteral("Ufficio"));
}

TEST_F(Configurazione, PrinterLookupWantsTheExactNameInTheSystemList)
{
    struct Caso {
        const char *nome;
        QStringList elenco;
        QString cercata;
        bool trovata;
        QString configurata;
    };
    const QStringList sistema{QStringLiteral("HP_LaserJet"), QStringLiteral("PDF"),
                              QStringLiteral("Ufficio")};
    const Caso casi[] = {
        {"found", sistema, QStringLiteral("PDF"), true, QStringLiteral("PDF")},
        {"letter case differs", sistema, QStringLiteral("pdf"), false,
         QStringLiteral("precedente")},
        {"part of a name", sistema, QStringLiteral("HP"), false, QStringLiteral("precedente")},
        {"no name configured", sistema, QString(), false, QStringLiteral("precedente")},
        {"no printer installed", {}, QStringLiteral("PDF"), false, QStringLiteral("precedente")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Replaces the installed-printer list with the case's list, captured by copy.
        Stampanti::impostaElenco([elenco = c.elenco] { return elenco; });
        StampanteConfigurata = QStringLiteral("precedente");
        NomeStampante = c.cercata;
        // Only an exact, case-sensitive match of a whole name is found; on a miss
        // StampanteConfigurata keeps its earlier value.
        EXPECT_EQ(CercaStampanteConfigurata(), c.trovata);
        EXPECT_EQ(StampanteConfigurata, c.configurata);
    }
}

} // namespace
