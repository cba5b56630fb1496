// The retry budget belongs to one data procedure: a colleague's long transactions make saves
// wait, never refuse them for the rest of the process.

#include "journal/Movimento.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Lavoratore.h"
#include "support/PausaSostituita.h"
#include "support/StatoDelProcesso.h"
#include "support/TerminazioneOsservata.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace {

class Ritentativi : public ::testing::Test {
protected:
    void SetUp() override { AzzeraStatoDelProcesso(); }
    void TearDown() override
    {
        AzzeraStatoDelProcesso();
        PoliticaErrori::impostaPausa({});
        PoliticaErrori::impostaAvvisoPrimaDellaFine({});
    }
};

// A statement that is busy `volte` times, then runs.
auto occupataPer(int volte)
{
    return [volte]() mutable {
        if (volte-- > 0)
            throw ErroreDb::di(NumeroErrore::RecordBloccato);
    };
}

TEST_F(Ritentativi, EachProcedureWaitsWithItsOwnBudget)
{
    std::vector<double> pause;
    PoliticaErrori::impostaPausa([&](double secondi) { pause.push_back(secondi); });
    for (int procedura = 0; procedura < 5; ++procedura) {
        EsecutoreDati esegui;
        EXPECT_TRUE(esegui(occupataPer(PoliticaErrori::LimiteTentativi - 2))) << procedura;
    }
    EXPECT_EQ(PoliticaErrori::contatore(), 0);
    // Every retry paused as long as the policy says, through the replaceable pause.
    EXPECT_EQ(pause, std::vector<double>(5 * (PoliticaErrori::LimiteTentativi - 2),
                                         PoliticaErrori::PausaSecondi));
}

TEST_F(Ritentativi, AProcedureThatRanOutLeavesTheNextOneItsFullPatience)
{
    const PausaSostituita pausa;
    {
        EsecutoreDati esegui;
        EXPECT_FALSE(esegui(occupataPer(1000)));
        // Within it, once out of patience, nothing more is retried.
        EXPECT_FALSE(esegui(occupataPer(1)));
        {
            EsecutoreDati annidata; // one running inside the first one's wait shares its count
            EXPECT_FALSE(annidata(occupataPer(1)));
        }
        EXPECT_GE(PoliticaErrori::contatore(), PoliticaErrori::LimiteTentativi);
    }
    EsecutoreDati successiva;
    EXPECT_TRUE(successiva(occupataPer(50)));
}

TEST_F(Ritentativi, TheEndOnTheLimitTellsTheUserFirst)
{
    const PausaSostituita pausa;
    std::vector<std::string> accaduto;
    PoliticaErrori::impostaAvvisoPrimaDellaFine([&] {
        accaduto.push_back("avviso");
        // A failure met while the notice is up is skipped: the user reads it first.
        EXPECT_FALSE(GestisciErrore(NumeroErrore::RecordBloccato, {}));
    });
    TerminazioneOsservata osservata;
    PoliticaErrori::impostaContatore(PoliticaErrori::LimiteErrori);
    try {
        GestisciErrore(NumeroErrore::FileNonTrovato, {});
        ADD_FAILURE() << "the program did not end";
    } catch (const ProgrammaTerminato &) {
        accaduto.push_back("fine");
    }
    EXPECT_EQ(accaduto, (std::vector<std::string>{"avviso", "fine"}));
}

TEST(RigaNonRegistrata, TheNoticeBeforeTheEndCarriesWhatWasTyped)
{
    RigaMovimento riga;
    riga.data = QStringLiteral("05/03/2024");
    EXPECT_EQ(AvvisoRigaNonRegistrata(riga), QString()); // a date alone is no typed movement
    riga.descrizione = QStringLiteral("Affitto marzo");
    riga.avere = QStringLiteral("750,00");
    const QString avviso = AvvisoRigaNonRegistrata(riga);
    for (const QString &parte :
         {QStringLiteral("MOVIMENTO NON REGISTRATO"), QStringLiteral("05/03/2024"),
          QStringLiteral("Affitto marzo"), QStringLiteral("750,00")})
        EXPECT_TRUE(avviso.contains(parte)) << parte.toStdString();
}

// Another copy of the program holds the write lock for 1 s out of every 1.3 s while this one
// saves a movement every 200 ms.
TEST_F(Ritentativi, SavesBesideALongTransactionWaitAndAreNeverRefusedAtOnce)
{
    constexpr int Salvataggi = 60;
    constexpr qint64 IntervalloMs = 200;
    constexpr qint64 TenutoMs = 1000;
    CartellaTemporanea dir;
    const QString percorso = dir.percorso(QStringLiteral("Archivio.mdb"));
    creaArchivioCompleto(percorso);
    Lavoratore collega(
        {QStringLiteral("alterna"), percorso, QString::number(TenutoMs), QStringLiteral("1300")});
    ASSERT_EQ(collega.riga(), QStringLiteral("pronto")) << collega.errori().toStdString();

    int registrati = 0, attesi = 0;
    QElapsedTimer orologio;
    orologio.start();
    for (int i = 0; i < Salvataggi; ++i) {
        const qint64 inizio = orologio.elapsed();
        RigaMovimento riga;
        riga.data = QStringLiteral("05/03/2024");
        riga.descrizione = QStringLiteral("salvataggio %1").arg(i);
        riga.dare = QStringLiteral("1");
        const Salvataggio s = SalvaMovimento(percorso, riga, [] { return false; });
        const qint64 durata = orologio.elapsed() - inizio;
        attesi += durata >= 100 ? 1 : 0;
        if (s.esito == EsitoSalvataggio::Aggiunto) {
            ++registrati;
        } else {
            // Reported to the user (the window shows "MOVIMENTO NON REGISTRATO" with the cause)
            // and only after waiting out a whole hold of the lock.
            EXPECT_EQ(s.esito, EsitoSalvataggio::NonRegistrato) << i;
            EXPECT_TRUE(s.errore.has_value()) << i;
            EXPECT_GE(durata, TenutoMs) << "save " << i << " refused without waiting";
        }
        const qint64 prossimo = (i + 1) * IntervalloMs;
        if (orologio.elapsed() < prossimo)
            QThread::msleep(static_cast<unsigned long>(prossimo - orologio.elapsed()));
    }
    EXPECT_TRUE(collega.rilascia()) << collega.errori().toStdString();
    EXPECT_GE(attesi, 5); // the colleague's transactions did make saves wait, again and again
    EXPECT_EQ(registrati, Salvataggi);
    db::Database archivio = db::Database::apri(percorso);
    db::Recordset rs = archivio.apriRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM "
                                                             "TabellaMovimenti"));
    EXPECT_EQ(rs.campo(QStringLiteral("n")).toInt(), registrati);
}

} // namespace
