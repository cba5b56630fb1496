/*
 * Exercises the shared error policy: PoliticaErrori::decidi maps an error number and the shared
 * counter to retry, skip or terminate. GestisciErrore and EsecutoreDati apply that answer and move
 * the counter, while RitentaSeOccupato is a separate bounded retry that leaves the counter alone.
 * The counter is process-wide, so every test starts and ends from a reset state. Inside a test the
 * order of calls matters, because each call sees the counter the earlier ones left.
 */
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/PausaSostituita.h"
#include "support/StatoDelProcesso.h"
#include "support/TerminazioneOsservata.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

using PoliticaErrori::Risposta;

namespace {

// One fixture for every test, so the process state is reset around each case and a PausaSostituita
// lives for the whole test.
class Politica : public ::testing::Test {
protected:
    // Resetting in both SetUp and TearDown keeps a counter left at 100 or 10000 by one test from
    // changing the answers in the next, whatever order gtest runs them in.
    void SetUp() override { AzzeraStatoDelProcesso(); }
    void TearDown() override { AzzeraStatoDelProcesso(); }

    PausaSostituita pausa; // the answers are counted here, not timed
};

TEST_F(Politica, AnswersByNumberAndCounter)
{
    struct Caso {
        int numero;
        int contatore;
        Risposta attesa;
    };
    // Reading the rows: 91 is still retried at 99 and 3260 is skipped at 100, while 3024 is
    // skipped at once. Both 3260 and 3024 are skipped at 10000 and end the program at 10001. So
    // the retry limit falls between 99 and 100, and the end between 10000 and 10001.
    const Caso casi[] = {
        {3260, 1, Risposta::Riprova},     {3051, 1, Risposta::Riprova},
        {3356, 50, Risposta::Riprova},    {91, 99, Risposta::Riprova},
        {3260, 100, Risposta::Salta},     {3024, 1, Risposta::Salta},
        {3078, 99, Risposta::Salta},      {94, 5, Risposta::Salta},
        {3260, 10000, Risposta::Salta},   {3024, 10000, Risposta::Salta},
        {3260, 10001, Risposta::Termina}, {3024, 10001, Risposta::Termina},
    };
    for (const auto &c : casi) {
        // Names the failing row in the output, since the loop alone would report only the shared
        // expectation.
        SCOPED_TRACE(testing::Message() << c.numero << " at " << c.contatore);
        EXPECT_EQ(PoliticaErrori::decidi(c.numero, c.contatore), c.attesa);
    }
}

TEST_F(Politica, ABusyStatementRunsOneHundredTimesThenIsSkipped)
{
    int volte = 0;
    EsecutoreDati esegui;
    // The body always throws, so the number of calls shows how many attempts EsecutoreDati makes
    // before it gives up: 100, with the counter ending at the same value.
    const bool fatto = esegui([&] {
        ++volte;
        throw ErroreDb::di(NumeroErrore::RecordBloccato);
    });
    EXPECT_FALSE(fatto);
    EXPECT_EQ(volte, 100);
    EXPECT_EQ(PoliticaErrori::contatore(), 100);
    // ASSERT stops here because the dereference below would be undefined on an empty optional.
    ASSERT_TRUE(esegui.ultimoSaltato().has_value());
    EXPECT_EQ(esegui.ultimoSaltato()->numero(), NumeroErrore::RecordBloccato);

    // From here on nothing is retried, and nothing sets the counter back.
    EXPECT_FALSE(GestisciErrore(NumeroErrore::RecordBloccato, {}));
    EXPECT_FALSE(GestisciErrore(NumeroErrore::FileNonTrovato, {}));
    // Each of the two calls after the skip added one, 100 + 2 = 102, whether the error was busy or
    // not.
    EXPECT_EQ(PoliticaErrori::contatore(), 102);
}

TEST_F(Politica, APlainFailureGivesTheNextBusySpellItsFullPatience)
{
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(GestisciErrore(NumeroErrore::RecordBloccato, {}));
    // A non-busy error while the counter is below the limit answers false and sets the counter to
    // 0, so the 50 earlier retries do not shorten the next busy spell.
    EXPECT_FALSE(GestisciErrore(NumeroErrore::FileNonTrovato, {}));
    EXPECT_EQ(PoliticaErrori::contatore(), 0);
    // Counting restarts from 1, which leaves the full 100 attempts.
    EXPECT_TRUE(GestisciErrore(NumeroErrore::RecordBloccato, {}));
    EXPECT_EQ(PoliticaErrori::contatore(), 1);
}

TEST_F(Politica, TheCallPastTheLimitEndsTheProgram)
{
    // Ending the program becomes a ProgrammaTerminato exception while this object lives, so the
    // test process survives.
    TerminazioneOsservata osservata;
    // Jumps past the retry phase: the next call brings the counter to 10000, still a skip, and the
    // one after to 10001, the first value decidi answers Termina for.
    PoliticaErrori::impostaContatore(9999);
    EXPECT_FALSE(GestisciErrore(NumeroErrore::FileNonTrovato, {}));
    EXPECT_THROW(GestisciErrore(NumeroErrore::FileNonTrovato, {}), ProgrammaTerminato);
}

TEST_F(Politica, ASkippedOpenLeavesAHandleWhoseUseIsSkippedWithoutWaiting)
{
    CartellaTemporanea dir;
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    // Opening a file that does not exist is a plain failure: it is skipped at once and, as the
    // counter check shows, not counted as busy.
    EXPECT_FALSE(
        esegui([&] { archivio = db::Database::apri(dir.percorso(QStringLiteral("manca.mdb"))); }));
    EXPECT_EQ(esegui.ultimoSaltato()->numero(), NumeroErrore::FileNonTrovato);
    EXPECT_EQ(PoliticaErrori::contatore(), 0);

    // Waiting cannot set a handle whose open this procedure skipped.
    EXPECT_FALSE(esegui([&] { rs = archivio.apriTabella(QStringLiteral("Variabili")); }));
    // archivio is still default-constructed because the assignment inside the skipped lambda never
    // ran, so using it raises OggettoNonImpostato.
    EXPECT_EQ(esegui.ultimoSaltato()->numero(), NumeroErrore::OggettoNonImpostato);
    EXPECT_FALSE(esegui([&] { rs.chiudi(); }));
    // No pause was taken in either skip, so neither error was retried.
    EXPECT_EQ(pausa.pause(), 0);
    // The failed open must not create the missing file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(dir.percorso(QStringLiteral("manca.mdb"))));

    // An unset handle met with nothing skipped before is a busy error as any other.
    EsecutoreDati altra;
    // A separate EsecutoreDati has no earlier skip, so the same unset-handle error is treated as
    // busy and retried up to the limit.
    EXPECT_FALSE(altra([&] { db::Recordset().chiudi(); }));
    // One pause falls between each pair of attempts, hence one fewer than LimiteTentativi.
    EXPECT_EQ(pausa.pause(), PoliticaErrori::LimiteTentativi - 1);
}

TEST_F(Politica, ThePauseLastsAtLeastWhatWasAsked)
{
    QElapsedTimer t;
    t.start();
    // Measured on the real clock, because the check is that the wait is not shorter than asked:
    // 0.03 s is 30,000,000 ns.
    AttendiSecondi(0.03);
    EXPECT_GE(t.nsecsElapsed(), 30'000'000);
}

TEST_F(Politica, TheLocalBusyRetryIsBounded)
{
    int volte = 0;
    try {
        // The body always fails as busy, so RitentaSeOccupato has to give up after
        // RipetizioniOccupato calls and rethrow the error rather than loop forever.
        RitentaSeOccupato([&] {
            ++volte;
            throw ErroreDb::di(NumeroErrore::RecordBloccato);
        });
        ADD_FAILURE() << "a lock that never ends was not reported";
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), NumeroErrore::RecordBloccato);
    }
    EXPECT_EQ(volte, RipetizioniOccupato);
    EXPECT_EQ(PoliticaErrori::contatore(), 0); // it does not go through the shared counter

    volte = 0;
    // A non-busy error is rethrown on the first call, with no retry.
    EXPECT_THROW(RitentaSeOccupato([&] {
                     ++volte;
                     throw ErroreDb::di(NumeroErrore::FileNonTrovato);
                 }),
                 ErroreDb);
    EXPECT_EQ(volte, 1);
}

} // namespace
