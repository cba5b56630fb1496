// Compaction in place: the rows survive, the file shrinks, and whatever fails the archive is
// whole at its path with no work file left behind.

#include "archive/Compattazione.h"
#include "shared/Percorsi.h"
#include "shared/db/Database.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/ErroreLanciato.h"
#include "support/MessaggiScriptati.h"
#include "support/NomiCasi.h"
#include "support/ProcessoDetentore.h"
#include "support/ProvvisorioAltrui.h"
#include "support/VariabileSostituita.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Another process holding the archive open, until it is released.
class Detentore : public ProcessoDetentore {
public:
    // Runs the archive worker at ARCHIVE_WORKER_PATH on the archive, so the hold comes from
    // another process, not from this one.
    explicit Detentore(const QString &percorso)
        : ProcessoDetentore(QStringLiteral(ARCHIVE_WORKER_PATH), percorso)
    {
    }
};

// Every column named by the recordset is joined with "|", so a change in Data or Avere shows up as
// well; the integrity check runs after the rows are read.
QStringList righe(const QString &percorso)
{
    db::Database a = db::Database::apri(percorso);
    db::Recordset rs = a.apriRecordset(
        QStringLiteral("SELECT Indice, Data, Descrizione, Dare, Avere FROM TabellaMovimenti "
                       "ORDER BY Indice"));
    QStringList tutte;
    for (; !rs.eof(); rs.muoviSuccessivo()) {
        QStringList campi;
        for (const QString &c : rs.nomiCampi())
            campi.append(rs.campo(c).toString());
        tutte.append(campi.join(QLatin1Char('|')));
    }
    EXPECT_EQ(a.verificaIntegrita(), QStringLiteral("ok"));
    a.chiudi();
    return tutte;
}

class Compattazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        percorso = dir.percorso(QStringLiteral("Archivi/Cassa.mdb"));
        QDir().mkpath(QFileInfo(percorso).path());
        creaArchivioDiProva(percorso);
        // Many rows written and deleted leave free pages for the compaction to drop.
        aggiungiMovimentiInSerie(percorso, 3000);
        db::Database a = db::Database::apri(percorso);
        a.esegui(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice > 13"));
        a.chiudi();
    }
    // The fault hook is set through the class, not through the fixture, so it is cleared after
    // every test to keep a hook from acting in the next one.
    void TearDown() override { ::Compattazione::impostaGuasto({}); }

    // What the compaction may leave beside the archive: nothing but the archive and its lock.
    QStringList residui() const
    {
        // Anything beside the archive other than the archive and its lock counts as a leftover of
        // the compaction.
        QStringList file = fileNellaCartella(QFileInfo(percorso).path());
        file.removeAll(QStringLiteral("Cassa.mdb"));
        file.removeAll(QStringLiteral("Cassa.ldb"));
        return file;
    }

    CartellaTemporanea dir;
    QString percorso;
};

TEST_F(Compattazione, KeepsEveryRowAndShrinksTheFile)
{
    const QStringList prima = righe(percorso);
    const qint64 dimensione = QFileInfo(percorso).size();
    CompattaSulPosto(percorso);
    EXPECT_EQ(righe(percorso), prima);
    EXPECT_LT(QFileInfo(percorso).size(), dimensione);
    EXPECT_EQ(residui(), QStringList());
}

TEST_F(Compattazione, RefusedWhileAnotherProcessHoldsTheArchive)
{
    const QByteArray prima = leggiFile(percorso);
    Detentore altro(percorso);
    ASSERT_TRUE(altro.pronto());
    EXPECT_EQ(numeroErrore([&] { CompattaSulPosto(percorso); }), 3196);
    EXPECT_EQ(leggiFile(percorso), prima);
    EXPECT_EQ(residui(), QStringList());
}

TEST_F(Compattazione, ArchiveWrittenSinceTheCompactionIsNotReplaced)
{
    const QByteArray prima = leggiFile(percorso);
    // What a write by another copy between the engine's run and the exchange leaves behind.
    ::Compattazione::impostaGuasto([this](PassoCompattazione passo) {
        if (passo != PassoCompattazione::SostituisciArchivio)
            return;
        QFile archivio(percorso);
        ASSERT_TRUE(archivio.open(QIODevice::ReadWrite));
        ASSERT_TRUE(archivio.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                         QFileDevice::FileModificationTime));
    });
    EXPECT_EQ(numeroErrore([&] { CompattaSulPosto(percorso); }), 3196);
    EXPECT_EQ(leggiFile(percorso), prima);
    EXPECT_EQ(residui(), QStringList());
}

TEST_F(Compattazione, NobodyOpensTheArchiveFromTheCompactionToTheExchange)
{
    std::vector<int> apertureRifiutate;
    ::Compattazione::impostaGuasto([&](PassoCompattazione) {
        // The hook runs at each compaction step, so every entry is an open tried while the
        // compaction holds the archive.
        apertureRifiutate.push_back(numeroErrore([&] { db::Database::apri(percorso); }));
    });
    CompattaSulPosto(percorso);
    ::Compattazione::impostaGuasto({});
    // Held exclusively throughout: an open is told the archive is busy (and retries).
    EXPECT_EQ(apertureRifiutate, (std::vector<int>{3356, 3356}));
    EXPECT_EQ(db::Database::apri(percorso).verificaIntegrita(), QStringLiteral("ok"));
}

class GuastoAlPasso : public Compattazione,
                      public ::testing::WithParamInterface<PassoCompattazione> {};

// For each step in turn, a disk error thrown there must reach the caller unchanged and leave the
// archive identical in rows and in bytes, with no leftovers.
TEST_P(GuastoAlPasso, LeavesTheArchiveWholeAtItsPath)
{
    const QStringList prima = righe(percorso);
    const QByteArray byte = leggiFile(percorso);
    const PassoCompattazione guasto = GetParam();
    ::Compattazione::impostaGuasto([guasto](PassoCompattazione passo) {
        if (passo == guasto)
            throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, QStringLiteral("di prova"));
    });
    EXPECT_EQ(numeroErrore([&] { CompattaSulPosto(percorso); }), NumeroErrore::ErroreDiscoORete);
    EXPECT_EQ(righe(percorso), prima);
    EXPECT_EQ(leggiFile(percorso), byte);
    EXPECT_EQ(residui(), QStringList());
}

std::string nomePasso(const ::testing::TestParamInfo<PassoCompattazione> &info)
{
    switch (info.param) {
    case PassoCompattazione::Compatta:
        return "Compatta";
    case PassoCompattazione::SostituisciArchivio:
        return "SostituisciArchivio";
    }
    // Reached only for a value outside the two named steps; nomeCaso gives such a case a name from
    // its index.
    return nomeCaso(info.index, {});
}

INSTANTIATE_TEST_SUITE_P(Passi, GuastoAlPasso,
                         ::testing::Values(PassoCompattazione::Compatta,
                                           PassoCompattazione::SostituisciArchivio),
                         nomePasso);

TEST_F(Compattazione, RemovesOnlyTheLeftoversOfItsOwnStoppedRuns)
{
    const QString cartella = QFileInfo(percorso).path() + QLatin1Char('/');
    // Three leftovers: one of a killed run on this archive, one whose run is still alive, and one
    // of a killed run on another archive; only the first counts as this compaction's own.
    ProvvisorioAltrui uccisa(percorso);
    ProvvisorioAltrui vivente(percorso);                                     // its copy still runs
    ProvvisorioAltrui altroArchivio(cartella + QStringLiteral("Altro.mdb")); // not held by us
    uccisa.uccidi();
    altroArchivio.uccidi();
    // Names that only look like work files of the program.
    const QStringList altrui = {QStringLiteral("Cassa.mdb.compatto-4194304"),
                                QStringLiteral(".Cassa.mdb.4194304.tmp"),
                                QStringLiteral(".Cassa.mdb.compatto-4194304")};
    for (const QString &nome : altrui)
        scriviFile(cartella + nome, "del suo utente");
    // After the compaction, the leftovers kept are the look-alike names, the living run's copy and
    // the other archive's copy.
    CompattaSulPosto(percorso);
    QStringList attesi = altrui + QStringList{QFileInfo(vivente.percorso()).fileName(),
                                              QFileInfo(altroArchivio.percorso()).fileName()};
    // Sorted so that the joined names can be compared as one string with the list that residui
    // returns.
    attesi.sort();
    EXPECT_EQ(residui().join(QLatin1Char(' ')).toStdString(),
              attesi.join(QLatin1Char(' ')).toStdString());
}

// The user's side: the typed word, the question and the messages.
class OttimizzazioneUtente : public Compattazione {
protected:
    // XDG_DATA_HOME points at a folder inside the test's temporary folder, for as long as the
    // fixture lives.
    const VariabileSostituita m_dati{"XDG_DATA_HOME",
                                     QFile::encodeName(dir.percorso(QStringLiteral("dati")))};
};

TEST_F(OttimizzazioneUtente, AnythingButConfermoStopsSilently)
{
    const QByteArray prima = leggiFile(percorso);
    // Only the exact lower-case word passes: a capital letter, surrounding spaces or no answer at
    // all (nullopt) each end the call with false and no message, after the one prompt.
    const QList<std::optional<QString>> risposte = {
        QStringLiteral("Confermo"), QStringLiteral("CONFERMO"), QStringLiteral("confermo "),
        QStringLiteral(" confermo"), std::nullopt};
    for (const auto &risposta : risposte) {
        MessaggiScriptati messaggi;
        messaggi.digita(risposta);
        EXPECT_FALSE(OttimizzaArchivio(percorso));
        EXPECT_EQ(messaggi.richieste,
                  QStringList{QStringLiteral("PER EFFETTUARE L'OPERAZIONE DIGITARE: confermo")});
        EXPECT_EQ(messaggi.mostrati, QStringList());
    }
    EXPECT_EQ(leggiFile(percorso), prima);
}

TEST_F(OttimizzazioneUtente, NoToTheQuestionChangesNothing)
{
    const QByteArray prima = leggiFile(percorso);
    MessaggiScriptati messaggi;
    messaggi.digita(QStringLiteral("confermo"));
    // The word is accepted, but No to the confirmation question ends the call after that question,
    // with the archive untouched.
    messaggi.rispondi(Messaggi::Risposta::No);
    EXPECT_FALSE(OttimizzaArchivio(percorso));
    EXPECT_EQ(messaggi.mostrati,
              QStringList{QStringLiteral("CONFERMI L'OTTIMIZZAZIONE DEL DATABASE")});
    EXPECT_EQ(leggiFile(percorso), prima);
}

TEST_F(OttimizzazioneUtente, ConfirmedCompactionEndsWithItsMessage)
{
    const QStringList prima = righe(percorso);
    MessaggiScriptati messaggi;
    messaggi.digita(QStringLiteral("confermo"));
    bool completato = false;
    VarianteOttimizzazione variante;
    // dopoScambio records whether the archive is at its path right after the exchange;
    // iconaConclusa chooses the icon of the final message.
    variante.dopoScambio = [&] { completato = QFileInfo::exists(percorso); };
    variante.iconaConclusa = Messaggi::Icona::Informazione;
    EXPECT_TRUE(OttimizzaArchivio(percorso, variante));
    EXPECT_TRUE(completato);
    EXPECT_EQ(messaggi.mostrati.last(), QStringLiteral("Ottimizzazione conclusa"));
    EXPECT_EQ(messaggi.ultimo.icona, Messaggi::Icona::Informazione);
    EXPECT_EQ(righe(percorso), prima);
    // The work folder ends empty, hidden files included, so the compaction left nothing there.
    EXPECT_EQ(QDir(CartellaLavoro()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(OttimizzazioneUtente, BusyArchiveAndOtherFailuresAreTold)
{
    const QByteArray prima = leggiFile(percorso);
    {
        // A busy archive is reported with the busy text and no icon, while the other process still
        // holds the archive.
        Detentore altro(percorso);
        ASSERT_TRUE(altro.pronto());
        MessaggiScriptati messaggi;
        messaggi.digita(QStringLiteral("confermo"));
        EXPECT_FALSE(OttimizzaArchivio(percorso));
        EXPECT_EQ(messaggi.mostrati.last(),
                  QStringLiteral("ATTENZIONE!   Ottimizzazione Impossibile.     La base-dati è "
                                 "occupata da un'altra applicazione."));
        EXPECT_EQ(messaggi.ultimo.icona, Messaggi::Icona::Nessuna);
    }
    ::Compattazione::impostaGuasto([](PassoCompattazione passo) {
        if (passo == PassoCompattazione::SostituisciArchivio)
            throw ErroreDb::di(NumeroErrore::SpazioEsaurito);
    });
    MessaggiScriptati messaggi;
    messaggi.digita(QStringLiteral("confermo"));
    EXPECT_FALSE(OttimizzaArchivio(percorso));
    EXPECT_EQ(messaggi.mostrati.last(), QStringLiteral("Spazio su disco insufficiente."));
    EXPECT_EQ(messaggi.ultimo.icona, Messaggi::Icona::Critico);
    EXPECT_EQ(leggiFile(percorso), prima);
}

} // namespace
