/*
 * Tests the backups of the chosen archive: the dated backup name, the automatic backup and what it
 * leaves when it fails, the wait for another copy's exclusive lock, the user's files kept safe in
 * the backup folder, a name too long for a backup, the cases where no backup is taken, the
 * empty-archive check and share paths. The BackupAutomatico fixture resets the process state,
 * chooses a new archive with two movements and a configuration row that switches automatic backups
 * on into the folder "copie". Each backup first reloads that row with CaricaConfigurazione, then
 * copies the archive under NomeFileBackup. TearDown puts back the real compaction and resets the
 * state again, so no test leaks into the next.
 */
#include "shared/ArchivioScelto.h"
#include "shared/Backup.h"
#include "shared/Configurazione.h"
#include "shared/Globali.h"
#include "shared/Percorsi.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"
#include "support/MessaggiScriptati.h"
#include "support/PausaSostituita.h"
#include "support/ProvvisorioAltrui.h"
#include "support/StatoDelProcesso.h"
#include "support/VariabileSostituita.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>

namespace {

// Read as a user looking at a backup would: nothing is left beside it.
int movimenti(const QString &percorso)
{
    db::Database archivio = db::Database::apriInSolaLettura(percorso);
    // Counts the rows read; Indice is enough, since only how many there are matters.
    return archivio.apriRecordset(QStringLiteral("SELECT Indice FROM TabellaMovimenti"))
        .conteggio();
}

// The description is bound as a parameter, so text with a quote, such as "dell'utente", goes in as
// it is.
void aggiungiMovimento(const QString &percorso, const QString &descrizione)
{
    db::Database::apri(percorso).esegui(
        QStringLiteral("INSERT INTO TabellaMovimenti (Descrizione) VALUES (?)"), {descrizione});
}

class BackupAutomatico : public ::testing::Test {
protected:
    // The state is reset before the archive is chosen, and the archive must exist before configura
    // can write its row.
    void SetUp() override
    {
        AzzeraStatoDelProcesso();
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio.mdb")));
        cartella = dir.percorso(QStringLiteral("copie"));
        creaArchivioCompleto(PercorsoArchivio);
        // 1 switches the automatic backup on; 0, Null and 2 are tried below and give no backup.
        configura(1);
        aggiungiMovimento(PercorsoArchivio, QStringLiteral("primo"));
        aggiungiMovimento(PercorsoArchivio, QStringLiteral("secondo"));
    }
    // Puts back the real compaction, which a test may have replaced.
    void TearDown() override
    {
        Backup::impostaCompattazione({});
        AzzeraStatoDelProcesso();
    }

    // Replaces every configuration row with a single one, whose backup folder ends in a slash.
    void configura(const QVariant &salvataggioAutomatico)
    {
        db::Database archivio = db::Database::apri(PercorsoArchivio);
        archivio.esegui(QStringLiteral("DELETE FROM Configurazioni"));
        archivio.esegui(QStringLiteral("INSERT INTO Configurazioni (SalvataggioAutomatico, "
                                       "PercorsoBackup) VALUES (?, ?)"),
                        {salvataggioAutomatico, cartella + QLatin1Char('/')});
    }

    // The configuration is reloaded at each call, so a row changed in between is the one the
    // backup follows.
    void backupAutomatico()
    {
        CaricaConfigurazione();
        EseguiBackupAutomatico();
    }

    // The path the automatic backup gives today's copy.
    QString backupDelGiorno() const
    {
        return cartella + QLatin1Char('/') +
               NomeFileBackup(QDate::currentDate(), QStringLiteral("Archivio.mdb"));
    }

    // Everything in the backup folder, hidden files included.
    QStringList contenutoCartella() const { return fileNellaCartella(cartella); }

    // Declared before dati because dati's path is built from it, and members are set up in the
    // order they are declared.
    CartellaTemporanea dir;
    const VariabileSostituita dati{"XDG_DATA_HOME",
                                   dir.percorso(QStringLiteral("dati")).toLocal8Bit()};
    // Set in SetUp, before configura writes it into the row.
    QString cartella;
};

// The date is written as two-digit day, month and year, zero-padded, followed by a dash and the
// archive name: 1 December 2009 gives "011209-".
TEST(NomeBackup, DayMonthTwoDigitYearThenTheArchiveName)
{
    EXPECT_EQ(NomeFileBackup(QDate(2024, 3, 15), QStringLiteral("Archivio.mdb")),
              QStringLiteral("150324-Archivio.mdb"));
    EXPECT_EQ(NomeFileBackup(QDate(2009, 12, 1), QStringLiteral("Ditta.mdb")),
              QStringLiteral("011209-Ditta.mdb"));
}

// A second backup on the same day overwrites the first: three movements, and still one file in the
// folder.
TEST_F(BackupAutomatico, TheDatedCopyOpensAndHoldsTheMovementsAndTheLaterOneReplacesIt)
{
    backupAutomatico();
    ASSERT_TRUE(QFileInfo::exists(backupDelGiorno()));
    EXPECT_EQ(movimenti(backupDelGiorno()), 2);

    aggiungiMovimento(PercorsoArchivio, QStringLiteral("terzo"));
    backupAutomatico();
    EXPECT_EQ(movimenti(backupDelGiorno()), 3);
    EXPECT_EQ(contenutoCartella(), QStringList{QFileInfo(backupDelGiorno()).fileName()});
    // The working copy and its lock file go with each backup.
    EXPECT_EQ(QDir(CartellaLavoro()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A backup that breaks halfway leaves the earlier copy of the day with its two movements and
// removes its own partial file.
TEST_F(BackupAutomatico, AFailedBackupKeepsTheEarlierBackupOfTheDay)
{
    backupAutomatico();
    ASSERT_EQ(movimenti(backupDelGiorno()), 2);
    aggiungiMovimento(PercorsoArchivio, QStringLiteral("terzo"));

    // The compaction writes part of its file, then the disk is full.
    Backup::impostaCompattazione([](const QString &, const QString &destinazione) {
        scriviFile(destinazione, QByteArray("SQLite format 3"));
        throw ErroreDb::di(NumeroErrore::SpazioEsaurito);
    });
    {
        // Collects the messages shown while it exists, instead of showing them.
        MessaggiScriptati script;
        backupAutomatico();
        // Told, with the cause.
        EXPECT_EQ(script.mostrati,
                  QStringList{QStringLiteral("Backup automatico non eseguito:\r\n") +
                              ErroreDb::di(NumeroErrore::SpazioEsaurito).descrizione()});
    }
    EXPECT_EQ(movimenti(backupDelGiorno()), 2);
    EXPECT_EQ(contenutoCartella(), QStringList{QFileInfo(backupDelGiorno()).fileName()});

    // An archive that cannot be copied leaves it too.
    Backup::impostaCompattazione({});
    // Called directly, EseguiBackup returns the error instead of showing it, which lets the test
    // read its number.
    ScegliArchivio(dir.percorso(QStringLiteral("rotto.mdb")));
    scriviFile(PercorsoArchivio, QByteArray("non è un archivio"));
    const auto mancato = EseguiBackup();
    ASSERT_TRUE(mancato.has_value());
    EXPECT_EQ(mancato->numero(), NumeroErrore::FormatoNonRiconosciuto);
    EXPECT_EQ(movimenti(backupDelGiorno()), 2);
}

// Another copy of the program in the middle of a save keeps even readers out for a moment: the
// backup waits for it under the retry policy, and copies the archive once it is free.
TEST_F(BackupAutomatico, AnotherCopysSaveIsWaitedFor)
{
    BloccoScrittura altraCopia(PercorsoArchivio, BloccoScrittura::Modo::Esclusivo);
    ASSERT_TRUE(altraCopia.preso());
    const PausaSostituita pausa([&](int pause) {
        if (pause == 3)
            altraCopia.rilascia();
    });
    // Making the working copy waits out exactly three pauses, then copies both movements.
    const CopiaDiLavoro copia(PercorsoArchivio);
    EXPECT_EQ(pausa.pause(), 3);
    EXPECT_EQ(movimenti(copia.percorso()), 2);
}

// The folder is the user's: whatever else they keep in it stays as it was, however old and
// however much its name looks like a work file. Only what a stopped backup of the program left
// goes, once its process has ended.
TEST_F(BackupAutomatico, AUsersOwnFilesInTheFolderAreNeverRemoved)
{
    QDir().mkpath(cartella);
    const QString oggi = NomeFileBackup(QDate::currentDate(), QStringLiteral("Archivio.mdb"));
    // Files of the user's own, several named like the program's temporary files, including names
    // built on today's backup name.
    const QStringList propri = {
        QStringLiteral("copia-2023.mdb"), // an archive of the user's, with movements
        QStringLiteral("copia-2023.ldb"),
        QStringLiteral(".appunti.2024.tmp"),
        QStringLiteral(".x.2025.parziale"),
        QStringLiteral(".") + oggi + QStringLiteral(".4194304.parziale"),
        QStringLiteral(".") + oggi + QStringLiteral(".4194304.tmp"),
        QStringLiteral(".Archivio.mdb.compatto-4194304"),
        QStringLiteral("compatto.mdb"),
        QStringLiteral("vecchio.mdb"),
        QStringLiteral("~$Prima nota.xlsx"),
    };
    for (const QString &nome : propri) {
        SCOPED_TRACE(nome.toStdString());
        if (nome == QLatin1String("copia-2023.mdb")) {
            creaArchivioCompleto(cartella + QStringLiteral("/copia-2023.mdb"));
            for (int i = 0; i < 5; ++i)
                aggiungiMovimento(cartella + QStringLiteral("/copia-2023.mdb"),
                                  QStringLiteral("dell'utente"));
        } else {
            scriviFile(cartella + QLatin1Char('/') + nome, nome.toUtf8());
        }
        // Each file is aged, so that a rule that removes old files only by their age would catch
        // them.
        ASSERT_TRUE(invecchia(cartella + QLatin1Char('/') + nome));
    }
    QHash<QString, QByteArray> prima;
    for (const QString &nome : propri)
        prima.insert(nome, leggiFile(cartella + QLatin1Char('/') + nome));
    // A backup killed yesterday, and one another copy is writing now.
    ProvvisorioAltrui uccisa(cartella + QLatin1Char('/') + oggi);
    uccisa.uccidi();
    ASSERT_TRUE(invecchia(uccisa.percorso()));
    ProvvisorioAltrui vivente(cartella + QLatin1Char('/') + oggi);

    backupAutomatico();
    {
        // The backup on request, made in two steps: the working copy, then the compaction into the
        // folder.
        const CopiaDiLavoro copia(PercorsoArchivio); // the backup on request, its two halves
        CompattaInBackup(copia, cartella, oggi);
    }

    // Expected: the user's files, today's backup, and the provisional file of the copy still
    // running.
    QStringList attesi = propri + QStringList{oggi, QFileInfo(vivente.percorso()).fileName()};
    attesi.sort();
    EXPECT_EQ(contenutoCartella(), attesi);
    for (const QString &nome : propri)
        EXPECT_EQ(leggiFile(cartella + QLatin1Char('/') + nome), prima.value(nome))
            << nome.toStdString();
    EXPECT_EQ(movimenti(cartella + QStringLiteral("/copia-2023.mdb")), 5);
    EXPECT_EQ(movimenti(backupDelGiorno()), 2);
}

// An archive whose name leaves no room for the backup's temporary names: the cause is told.
TEST_F(BackupAutomatico, ANameTooLongForTheBackupSaysSo)
{
    // 235 letters plus ".mdb" make 239 characters, and 246 with the backup prefix; the test
    // expects the temporary names built on this to overrun, so the error says the path is too
    // long.
    const QString lungo = dir.percorso(QString(235, QLatin1Char('a')) + QStringLiteral(".mdb"));
    ASSERT_TRUE(QFile::rename(PercorsoArchivio, lungo));
    ScegliArchivio(lungo);
    CaricaConfigurazione();
    const auto mancato = EseguiBackup();
    ASSERT_TRUE(mancato.has_value());
    EXPECT_EQ(mancato->numero(), NumeroErrore::PercorsoNonValido)
        << mancato->descrizione().toStdString();
    EXPECT_TRUE(mancato->descrizione().contains(QStringLiteral("troppo lungo")))
        << mancato->descrizione().toStdString();
    // A refused backup leaves nothing in the folder.
    EXPECT_EQ(contenutoCartella(), QStringList());
}

// Each case starts from the local archive with backups on, then undoes one condition; none may
// leave anything in the folder.
TEST_F(BackupAutomatico, NoBackupUnlessAskedForOnALocalArchive)
{
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
    };
    const Caso casi[] = {
        {"switch 0", [&] { configura(0); }},
        {"switch Null", [&] { configura(QVariant()); }},
        {"switch 2", [&] { configura(2); }},
        {"no configuration row",
         [&] {
             db::Database::apri(PercorsoArchivio)
                 .esegui(QStringLiteral("DELETE FROM Configurazioni"));
         }},
        // On Linux a name may hold backslashes: a real local archive whose path reads as a share.
        {"network share path",
         [&] {
             ScegliArchivio(QStringLiteral("\\\\server\\condivisa\\Archivio.mdb"));
             creaArchivioCompleto(PercorsoArchivio);
             configura(1);
         }},
    };
    // On Linux the share path is a relative file name, so its archive is created in the current
    // folder; that folder is moved into the temporary tree and put back afterwards.
    const QString cartellaPrima = QDir::currentPath();
    QDir::setCurrent(dir.cartella());
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio.mdb")));
        configura(1);
        c.prepara();
        backupAutomatico();
        EXPECT_TRUE(contenutoCartella().isEmpty());
    }
    QDir::setCurrent(cartellaPrima);
}

// Only a missing file, or an archive read without movements, counts as empty; a file that cannot
// be read, or one without the movements table, is not empty.
TEST(ArchivioVuoto, OnlyAMissingFileOrOneReadWithoutMovementsIsEmpty)
{
    AzzeraStatoDelProcesso();
    CartellaTemporanea dir;
    struct Caso {
        const char *nome;
        std::function<void(const QString &)> prepara;
        bool vuoto;
    };
    const Caso casi[] = {
        {"missing file", [](const QString &) {}, true},
        {"archive without movements", [](const QString &p) { creaArchivioCompleto(p); }, true},
        {"only a row numbered 0",
         [](const QString &p) {
             creaArchivioCompleto(p);
             db::Database::apri(p).esegui(
                 QStringLiteral("INSERT INTO TabellaMovimenti (Indice, Descrizione) VALUES (0, ?)"),
                 {QStringLiteral("zero")});
         },
         true},
        {"one movement",
         [](const QString &p) {
             creaArchivioCompleto(p);
             aggiungiMovimento(p, QStringLiteral("uno"));
         },
         false},
        {"a file that is no archive",
         [](const QString &p) { scriviFile(p, QByteArray("Standard Jet DB")); }, false},
        {"an archive without the movements table",
         [](const QString &p) { db::Database::crea(p).chiudi(); }, false},
    };
    int n = 0;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own file, caso1.mdb, caso2.mdb and so on, so the cases do not affect
        // one another.
        const QString percorso = dir.percorso(QStringLiteral("caso%1.mdb").arg(++n));
        c.prepara(percorso);
        EXPECT_EQ(VerificaArchivioVuoto(percorso), c.vuoto);
    }
}

// A path that starts with two backslashes counts as network; an ordinary local path does not.
TEST(ArchivioInRete, ABackslashSharePathIsNetworkALocalFolderIsNot)
{
    CartellaTemporanea dir;
    EXPECT_TRUE(ArchivioInRete(QStringLiteral("\\\\server\\condivisa\\Archivio.mdb")));
    EXPECT_FALSE(ArchivioInRete(dir.percorso(QStringLiteral("Archivio.mdb"))));
}

} // namespace
