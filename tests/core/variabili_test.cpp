/*
 * Tests the settings store kept in the Variabili table of the chosen archive. Keys match
 * regardless of letter case, true is stored as "-1", flags read the leading number of the text, a
 * value over 200 characters is not stored, and a missing archive reads as empty and is never
 * created. Each test resets process state and builds a full archive in a temporary folder, and
 * PausaSostituita lets pauses be counted rather than waited. VariabiliLette, which reads
 * everything at once, must agree with the single reads.
 */
#include "shared/ArchivioScelto.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/PausaSostituita.h"
#include "support/StatoDelProcesso.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class Variabili : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset first, then choose: ScegliArchivio sets the PercorsoArchivio that the archive is
        // then built at.
        AzzeraStatoDelProcesso();
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio.mdb")));
        creaArchivioCompleto(PercorsoArchivio);
    }
    // Reset again so no chosen archive leaks into the next test.
    void TearDown() override { AzzeraStatoDelProcesso(); }

    PausaSostituita pausa; // the retries are counted, not timed

    // Reads the key names straight from the table, bypassing the functions under test, to see how
    // many rows exist and how each key is spelled.
    QStringList chiaviMemorizzate()
    {
        QStringList chiavi;
        db::Database archivio = db::Database::apri(PercorsoArchivio);
        db::Recordset rs = archivio.apriRecordset(QStringLiteral("SELECT NomeVar FROM Variabili"));
        for (; !rs.eof(); rs.muoviSuccessivo())
            chiavi.append(rs.campo(QStringLiteral("NomeVar")).toString());
        return chiavi;
    }

    CartellaTemporanea dir;
};

TEST_F(Variabili, AKeyNeverWrittenReadsEmptyThenGivesBackWhatWasWritten)
{
    EXPECT_EQ(LeggiVariabile(Chiavi::F_Contabrio_VNT), QString());
    EXPECT_FALSE(LeggiVariabileBooleana(Chiavi::F_Contabrio_Crescente));
    ScriviVariabile(Chiavi::F_Contabrio_VNT, QStringLiteral("T"));
    ScriviVariabileBooleana(Chiavi::F_Contabrio_Crescente, true);
    EXPECT_EQ(LeggiVariabile(Chiavi::F_Contabrio_VNT), QStringLiteral("T"));
    EXPECT_EQ(LeggiVariabile(Chiavi::F_Contabrio_Crescente), QStringLiteral("-1"));
    EXPECT_TRUE(LeggiVariabileBooleana(Chiavi::F_Contabrio_Crescente));
}

TEST_F(Variabili, AWriteInOtherLetterCaseOverwritesTheSameRow)
{
    ScriviVariabile(QStringLiteral("F_Contabrio_VNT"), QStringLiteral("T"));
    ScriviVariabile(QStringLiteral("f_contabrio_vnt"), QStringLiteral("N"));
    // One row only, and it now holds the latest spelling of the key.
    EXPECT_EQ(chiaviMemorizzate(), QStringList{QStringLiteral("f_contabrio_vnt")});
    EXPECT_EQ(LeggiVariabile(QStringLiteral("F_CONTABRIO_VNT")), QStringLiteral("N"));
}

TEST_F(Variabili, FlagsReadTheLeadingNumber)
{
    // A non-zero leading number is true, including " 3x" and ".5"; zero, "0.0", empty text and
    // letters are false.
    const std::pair<const char *, bool> casi[] = {
        {"-1", true}, {"1", true}, {"2", true},  {" 3x", true},  {".5", true},
        {"0", false}, {"", false}, {"S", false}, {"abc", false}, {"0.0", false},
    };
    for (const auto &[testo, atteso] : casi) {
        // The loop reuses one key, so each failure is tagged with its input.
        SCOPED_TRACE(testo);
        ScriviVariabile(QStringLiteral("Prova"), QString::fromUtf8(testo));
        EXPECT_EQ(LeggiVariabileBooleana(QStringLiteral("Prova")), atteso);
    }
}

TEST_F(Variabili, ATooLongValueKeepsThePreviousOne)
{
    ScriviVariabile(QStringLiteral("Didascalia"), QStringLiteral("Data"));
    // At 201 characters the write is refused and the earlier value stays; 200 characters are
    // stored in full.
    ScriviVariabile(QStringLiteral("Didascalia"), QString(201, QLatin1Char('x')));
    EXPECT_EQ(LeggiVariabile(QStringLiteral("Didascalia")), QStringLiteral("Data"));

    // A new key is stored without its value, which reads as empty.
    ScriviVariabile(QStringLiteral("Nuova"), QString(201, QLatin1Char('x')));
    EXPECT_TRUE(chiaviMemorizzate().contains(QStringLiteral("Nuova")));
    EXPECT_EQ(LeggiVariabile(QStringLiteral("Nuova")), QString());
    ScriviVariabile(QStringLiteral("Lunga200"), QString(200, QLatin1Char('y')));
    EXPECT_EQ(LeggiVariabile(QStringLiteral("Lunga200")).size(), 200);
}

TEST_F(Variabili, AMissingArchiveReadsEmptyAndIsNeverCreated)
{
    // Points the store at a file that does not exist in the temporary folder.
    ScegliArchivio(dir.percorso(QStringLiteral("manca.mdb")));
    EXPECT_EQ(LeggiVariabile(Chiavi::F_Contabrio_VNT), QString());
    // Nothing waited for the archive that is not there.
    EXPECT_EQ(pausa.pause(), 0);
    // No error was recorded either.
    EXPECT_EQ(PoliticaErrori::contatore(), 0);
    ScriviVariabile(Chiavi::F_Contabrio_VNT, QStringLiteral("T"));
    // The write to the missing archive is lost, so the flag still reads false.
    EXPECT_FALSE(LeggiVariabileBooleana(Chiavi::F_Contabrio_VNT));
    EXPECT_FALSE(QFileInfo::exists(PercorsoArchivio));
}

TEST_F(Variabili, ReadingAllAtOnceGivesWhatEachSingleReadGives)
{
    ScriviVariabile(QStringLiteral("f_contabrio_vnt"), QStringLiteral("N"));
    ScriviVariabile(QStringLiteral("Città"), QStringLiteral("Roma"));
    ScriviVariabileBooleana(Chiavi::F_Contabrio_Crescente, true);
    ScriviVariabile(QStringLiteral("SenzaValore"), QString(201, QLatin1Char('x')));
    // Keys differing only in case, an upper-case accented key that must find "Città" while "Citta"
    // is a different key, a key whose value was refused, and one never written.
    const QString chiavi[] = {
        Chiavi::F_Contabrio_VNT,       QStringLiteral("CITTÀ"),       QStringLiteral("Citta"),
        Chiavi::F_Contabrio_Crescente, QStringLiteral("SenzaValore"), QStringLiteral("Assente"),
    };
    const auto confronta = [&] {
        // Built once, it holds every value read in a single pass; each key is then checked against
        // the single reads.
        const VariabiliLette tutte;
        for (const QString &chiave : chiavi) {
            SCOPED_TRACE(qPrintable(chiave));
            EXPECT_EQ(tutte.valore(chiave), LeggiVariabile(chiave));
            EXPECT_EQ(tutte.booleana(chiave), LeggiVariabileBooleana(chiave));
        }
    };
    confronta();
    // Matching ignores case for accented letters too.
    EXPECT_EQ(VariabiliLette().valore(QStringLiteral("CITTÀ")), QStringLiteral("Roma"));

    // A missing archive: every key reads empty through the single reads, and nothing is made.
    ScegliArchivio(dir.percorso(QStringLiteral("manca.mdb")));
    // Against the missing archive, both ways of reading must still agree.
    confronta();
    EXPECT_FALSE(QFileInfo::exists(PercorsoArchivio));
}

} // namespace
