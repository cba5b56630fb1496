/*
 * Checks that every reader and writer of the configuration table works on the row with the lowest
 * Indice when more than one row exists. The fixture builds a fresh archive in a temporary folder
 * and stores two rows whose text columns carry a recognisable name. Readers are then compared
 * against that name. Writers are checked by reading each row back by Indice through a new
 * connection.
 */
#include "archive/ImpostazioniBackup.h"
#include "archive/RecordConfigurazione.h"
#include "shared/ArchivioScelto.h"
#include "shared/Configurazione.h"
#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/StatoDelProcesso.h"

#include <gtest/gtest.h>

namespace {

// Two configuration rows, the record's (the lowest Indice) stored after the other one, so that
// neither the order of storing nor the table's first physical row can pass for the rule.
class PrimaRiga : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraStatoDelProcesso();
        // Chosen before anything else, since creaArchivioCompleto and inserisci below both work on
        // PercorsoArchivio.
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio.mdb")));
        creaArchivioCompleto(PercorsoArchivio);
        inserisci(9, QStringLiteral("altra"), QStringLiteral("/altra"), 0);
        inserisci(4, QStringLiteral("record"), QStringLiteral("/record"), 1);
    }
    void TearDown() override { AzzeraStatoDelProcesso(); }

    // Puts one name in RagSociale, prnDocs and Password, and one flag in SalvataggioAutomatico and
    // VisualizzaLogo. Any value a reader returns then shows its row: "record" and 1 mean Indice 4,
    // while "altra" and 0 mean Indice 9.
    void inserisci(int indice, const QString &nome, const QString &cartella, int automatico)
    {
        db::Database::apri(PercorsoArchivio)
            .esegui(QStringLiteral("INSERT INTO Configurazioni (Indice, RagSociale, prnDocs, "
                                   "Password, PercorsoBackup, SalvataggioAutomatico, "
                                   "VisualizzaLogo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {indice, nome, nome, nome, cartella, automatico, automatico});
    }

    // Opens a new connection for every read and selects one column of one row. The Indice is bound
    // as a parameter, while the column name is joined into the query text.
    QVariant colonna(int indice, const QString &nome)
    {
        db::Database archivio = db::Database::apri(PercorsoArchivio);
        return archivio
            .apriRecordset(QStringLiteral("SELECT ") + nome +
                               QStringLiteral(" FROM Configurazioni WHERE Indice = ?"),
                           {indice})
            .campo(nome);
    }

    CartellaTemporanea dir;
};

// Walks the name/value pairs in order and returns the first match. A missing column gives a null
// QVariant, which fails the comparison instead of crashing the test.
QVariant valoreLetto(const ConfigurazioneLetta &letta, const QString &nome)
{
    for (const auto &[colonna, valore] : letta.valori) {
        if (colonna == nome)
            return valore;
    }
    return {};
}

} // namespace

TEST_F(PrimaRiga, EveryReaderReadsTheRowWithTheLowestIndice)
{
    EXPECT_EQ(valoreLetto(LeggiConfigurazione(PercorsoArchivio), QStringLiteral("RagSociale")),
              QStringLiteral("record"));
    EXPECT_EQ(LeggiPasswordMemorizzata(), QStringLiteral("record"));

    const LetturaImpostazioniBackup backup = LeggiImpostazioniBackup(PercorsoArchivio);
    ASSERT_FALSE(backup.errore);
    EXPECT_EQ(backup.valori.cartella, QStringLiteral("/record"));
    EXPECT_EQ(backup.valori.automatico, 1);

    // CaricaConfigurazione fills globals: the backup folder goes through PercorsoLocale, and row
    // 4's logo flag 1 comes back as the text "1".
    CaricaConfigurazione();
    EXPECT_EQ(CartellaBackup, PercorsoLocale(QStringLiteral("/record")));
    EXPECT_EQ(VisualizzazioneLogo, QStringLiteral("1"));
    CaricaNomeStampante();
    EXPECT_EQ(NomeStampante, QStringLiteral("record"));
}

TEST_F(PrimaRiga, EveryWriterChangesThatRowAndLeavesTheOther)
{
    // Each writer returns an error value that is empty on success, hence ASSERT_FALSE; stopping at
    // a failure avoids checking rows that a failed write left alone.
    ASSERT_FALSE(MemorizzaImpostazioniBackup(PercorsoArchivio, QStringLiteral("/nuova"), 0));
    ASSERT_FALSE(SalvaConfigurazione(
        PercorsoArchivio, {{QStringLiteral("RagSociale"), QStringLiteral("salvata")}}, {}));
    // An empty password is reported as Impostata, not refused.
    EXPECT_EQ(SalvaPassword(PercorsoArchivio, {}).esito, EsitoPassword::Impostata);

    EXPECT_EQ(colonna(4, QStringLiteral("PercorsoBackup")), QStringLiteral("/nuova"));
    EXPECT_EQ(colonna(4, QStringLiteral("RagSociale")), QStringLiteral("salvata"));
    // Compared as text so the cleared password passes whether it was stored as empty or as null.
    EXPECT_EQ(colonna(4, QStringLiteral("Password")).toString(), QString());
    // Row 9 keeps every original value, which shows no writer touched more than the lowest-Indice
    // row.
    EXPECT_EQ(colonna(9, QStringLiteral("PercorsoBackup")), QStringLiteral("/altra"));
    EXPECT_EQ(colonna(9, QStringLiteral("RagSociale")), QStringLiteral("altra"));
    EXPECT_EQ(colonna(9, QStringLiteral("Password")), QStringLiteral("altra"));
    EXPECT_EQ(colonna(9, QStringLiteral("SalvataggioAutomatico")), 0);
}
