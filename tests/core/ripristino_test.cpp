/*
 * Tests how backup files are listed and how a backup is restored over the archive. The
 * ElencoBackup cases check the order by the ddMMyy date at the start of each name, the cap at
 * MassimoVociBackup, and the difference between no list at all and an empty one. The
 * RipristinoBackup fixture builds one full archive per suite and gives each case a backup and an
 * archive copied from it, each with its own descriptions, so a case can tell which file ends up at
 * the archive path. Parameterised suites feed spoiled backups or make a chosen restore step throw
 * through the hook set with Ripristino::impostaGuasto, which TearDown clears. The last suite
 * checks that inspecting a file leaves no lock file or journal beside it.
 */
#include "archive/Compattazione.h"
#include "shared/ArchivioRiconosciuto.h"
#include "shared/ElencoBackup.h"
#include "shared/Globali.h"
#include "shared/Ripristino.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "support/AltroUtente.h"
#include "support/ArchivioTemporaneo.h"
#include "support/DescrizioniMovimenti.h"
#include "support/ErroreLanciato.h"
#include "support/Lavoratore.h"
#include "support/NomiCasi.h"
#include "support/PaginaDanneggiata.h"
#include "support/ProcessoDetentore.h"
#include "support/ProvvisorioAltrui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Entry names in list order, so a whole listing can be compared in one assertion.
QStringList nomi(const QList<VoceBackup> &voci)
{
    QStringList n;
    for (const VoceBackup &v : voci)
        n.append(v.nome);
    return n;
}

} // namespace

// --- The list of backups ---

TEST(ElencoBackup, NewestFirstEqualDaysByNameUndatedLast)
{
    CartellaTemporanea dir;
    // Six .mdb names and two other files. The expected list has no note.txt and no Archivio.ldb,
    // so only .mdb files count as backups. The three 020214 names share a day and come out A, a2,
    // B, so equal days are ordered by name without regard to case: a plain byte order would put B
    // before a2.
    for (const char *nome : {"010114-A.mdb", "zz.mdb", "150313-A.mdb", "020214-B.mdb",
                             "020214-A.mdb", "020214-a2.mdb", "note.txt", "Archivio.ldb"})
        scriviFile(dir.percorso(QString::fromLatin1(nome)), "x");
    const auto elenco = ElencoBackup(dir.cartella());
    ASSERT_TRUE(elenco);
    EXPECT_EQ(nomi(*elenco), (QStringList{"020214-A.mdb", "020214-a2.mdb", "020214-B.mdb",
                                          "010114-A.mdb", "150313-A.mdb", "zz.mdb"}));
    // 150313 reads as day, month and two-digit year, which gives 15 March 2013. Indexes 0 to 2
    // hold the 2014-02-02 names and index 3 holds 2014-01-01, so this oldest dated name sits at
    // index 4.
    EXPECT_EQ(elenco->at(4).data, QDate(2013, 3, 15));
    // zz.mdb carries no date, so its date stays invalid and it sorts after every dated entry.
    EXPECT_FALSE(elenco->at(5).data.isValid());
    // The folder written with its trailing separator lists the same.
    EXPECT_EQ(nomi(*ElencoBackup(dir.cartella() + QLatin1Char('/'))), nomi(*elenco));
}

// An empty optional means the folder could not be listed as a backup folder. A missing path, an
// empty path and a folder with no files at all all give it. Only once a file such as note.txt is
// present does the call give a value, and then it is an empty list.
TEST(ElencoBackup, NothingForAMissingOrEmptyFolderAnEmptyListForOneWithoutBackups)
{
    CartellaTemporanea dir;
    EXPECT_FALSE(ElencoBackup(dir.percorso(QStringLiteral("manca"))));
    EXPECT_FALSE(ElencoBackup(dir.cartella()));
    EXPECT_FALSE(ElencoBackup(QString()));
    scriviFile(dir.percorso(QStringLiteral("note.txt")), "x");
    ASSERT_TRUE(ElencoBackup(dir.cartella()));
    EXPECT_TRUE(ElencoBackup(dir.cartella())->isEmpty());
}

TEST(ElencoBackup, KeepsTheThousandNewest)
{
    CartellaTemporanea dir;
    // Each of MassimoVociBackup + 5 consecutive days gets a file named in ddMMyy form, the same
    // pattern the listing parses.
    const QDate primo(2020, 1, 1);
    for (int i = 0; i < MassimoVociBackup + 5; ++i)
        scriviFile(dir.percorso(primo.addDays(i).toString(QStringLiteral("ddMMyy")) +
                                QStringLiteral("-A.mdb")),
                   "x");
    const auto elenco = ElencoBackup(dir.cartella());
    ASSERT_TRUE(elenco);
    // The five oldest days are dropped. The newest entry is day MassimoVociBackup + 4 after the
    // first date and the oldest kept is day 5, so the cap always keeps the most recent names.
    ASSERT_EQ(elenco->size(), MassimoVociBackup);
    EXPECT_EQ(elenco->first().data, primo.addDays(MassimoVociBackup + 4));
    EXPECT_EQ(elenco->last().data, primo.addDays(5));
}

// --- The restore ---

class RipristinoBackup : public ::testing::Test {
protected:
    // One archive made with the whole schema; each case works on copies of it.
    static void SetUpTestSuite()
    {
        // Built once for the suite; each case only copies the finished file.
        modello = std::make_unique<CartellaTemporanea>();
        creaArchivioCompleto(modello->percorso(QStringLiteral("Modello.mdb")));
    }
    static void TearDownTestSuite() { modello.reset(); }
    static void copiaModello(const QString &destinazione)
    {
        ASSERT_TRUE(QFile::copy(modello->percorso(QStringLiteral("Modello.mdb")), destinazione));
    }

    // The backup and the archive start from the same model and differ only in the descriptions
    // added to each, so descrizioniSalvate shows which one stands at a path after a restore.
    void SetUp() override
    {
        archivio = dir.percorso(QStringLiteral("Archivio.mdb"));
        backup = dir.percorso(QStringLiteral("150313-Archivio.mdb"));
        sicurezza = dir.percorso(QStringLiteral("sicurezza"));
        copiaModello(backup);
        aggiungiDescrizione(backup, QStringLiteral("dal backup"));
        copiaModello(archivio);
        aggiungiDescrizione(archivio, QStringLiteral("attuale"));
        aggiungiDescrizione(archivio, QStringLiteral("più recente"));
        // Marks the archive with this program's own version, as a file it wrote would be; the
        // FromANewerProgram case below gives the backup a version this program refuses.
        db::Database::apri(archivio).esegui(QStringLiteral("INSERT INTO TabellaVersione "
                                                           "(Versione) VALUES (?)"),
                                            {VersioneProgramma});
        // Read last, after every change to the archive, so later byte-for-byte checks compare
        // against the archive as the restore found it.
        prima = leggiFile(archivio);
    }
    // Removes any step hook, so a hook that throws in one case never reaches the next.
    void TearDown() override { ::Ripristino::impostaGuasto({}); }

    QStringList copieDiSicurezza() const { return fileNellaCartella(sicurezza); }
    // What stands beside the archive besides the archive, the backup and their lock files.
    QStringList estranei() const
    {
        // Hidden files are listed too, so a leftover whose name starts with a dot still counts.
        QStringList f = QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden);
        // Anything left after this filter, such as a provisional copy, makes the list non-empty
        // and fails the case.
        f.removeIf([](const QString &n) {
            return n == QLatin1String("Archivio.mdb") ||
                   n == QLatin1String("150313-Archivio.mdb") || n.endsWith(QLatin1String(".ldb"));
        });
        return f;
    }

    // Static, so one model file serves every case of the suite and of the suites derived from this
    // fixture. It is released in TearDownTestSuite together with its folder.
    static inline std::unique_ptr<CartellaTemporanea> modello;
    CartellaTemporanea dir;
    QString archivio;
    QString backup;
    QString sicurezza;
    QByteArray prima;
};

TEST_F(RipristinoBackup, PutsTheBackupInPlaceAndKeepsTheArchiveUnderANewName)
{
    // The return value is the path of the safety copy that keeps the replaced archive.
    const QString copia = RipristinaBackup(backup, archivio, sicurezza);
    EXPECT_EQ(descrizioniSalvate(archivio), QStringList{QStringLiteral("dal backup")});
    EXPECT_EQ(db::Database::apri(archivio).verificaIntegrita(), QStringLiteral("ok"));
    ASSERT_EQ(copieDiSicurezza(), QStringList{QFileInfo(copia).fileName()});
    // The copy's name has no .mdb ending, and the final check shows the result: ElencoBackup does
    // not list it among the backups.
    EXPECT_FALSE(copia.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive));
    EXPECT_EQ(descrizioniSalvate(copia), (QStringList{"attuale", "più recente"}));
    EXPECT_EQ(estranei(), QStringList());
    // The list of backups does not take the safety copy for one.
    EXPECT_EQ(nomi(*ElencoBackup(sicurezza)), QStringList());
}

TEST_F(RipristinoBackup, ASecondRestoreKeepsTheFirstSafetyCopy)
{
    // The first copy's bytes are kept so a second restore can be shown not to overwrite it.
    const QString primaCopia = RipristinaBackup(backup, archivio, sicurezza);
    const QByteArray byte = leggiFile(primaCopia);
    aggiungiDescrizione(archivio, QStringLiteral("dopo il primo ripristino"));
    const QString seconda = RipristinaBackup(backup, archivio, sicurezza);
    // A second restore picks a fresh name for its copy. That copy holds the archive as the first
    // restore left it, with the description added afterwards, while the first copy stays byte for
    // byte.
    EXPECT_NE(seconda, primaCopia);
    EXPECT_EQ(copieDiSicurezza().size(), 2);
    EXPECT_EQ(leggiFile(primaCopia), byte);
    EXPECT_EQ(descrizioniSalvate(seconda), (QStringList{"dal backup", "dopo il primo ripristino"}));
}

TEST_F(RipristinoBackup, AnUnreadableArchiveIsKeptAsItStood)
{
    // Even a file that is not a database at all is kept as raw bytes rather than making the
    // restore fail.
    scriviFile(archivio, "archivio rovinato");
    const QString copia = RipristinaBackup(backup, archivio, sicurezza);
    EXPECT_EQ(leggiFile(copia), QByteArray("archivio rovinato"));
    EXPECT_EQ(descrizioniSalvate(archivio), QStringList{QStringLiteral("dal backup")});
}

TEST_F(RipristinoBackup, TheSafetyCopyGoesToTheProgramFolder)
{
    const QString programma = dir.percorso(QStringLiteral("programma"));
    // The third argument is the program folder and the fourth the data folder. When the program
    // folder can be written, the copy goes there and the data folder stays empty.
    const QString copia = RipristinaBackup(backup, archivio, programma, sicurezza);
    EXPECT_EQ(QFileInfo(copia).path(), programma);
    EXPECT_EQ(descrizioniSalvate(copia), (QStringList{"attuale", "più recente"}));
    EXPECT_EQ(copieDiSicurezza(), QStringList());
}

// Another user's copy of the program, installed where that user may not write: the safety copy
// goes into the data folder instead, and the restore goes on.
TEST_F(RipristinoBackup, WhereTheProgramFolderCannotBeWrittenTheSafetyCopyGoesToTheDataFolder)
{
    if (!altroUtenteDisponibile())
        GTEST_SKIP() << "another user is needed: the test runs as root to become one";
    // The folder and both files are opened to everyone so the other user can read the backup and
    // replace the archive. Only programma stays at 0755, writable by its owner alone.
    impostaPermessi(dir.cartella(), 0777);
    for (const QString &file : {archivio, backup}) {
        impostaPermessi(file, 0666);
        QFile::remove(db::BloccoArchivio::percorsoSidecar(file)); // that user makes its own
    }
    const QString programma = dir.percorso(QStringLiteral("programma"));
    QDir().mkpath(programma);
    impostaPermessi(programma, 0755);
    const QString dati = dir.percorso(QStringLiteral("dati"));

    // The restore runs in a worker process that takes on the other user's identity. Its first
    // output line is "ripristinato" followed by the path of the copy, or something else on
    // failure.
    Lavoratore altro({QStringLiteral("ripristina"), backup, archivio, programma, dati},
                     diventaAltroUtente);
    const QString esito = altro.riga();
    ASSERT_TRUE(esito.startsWith(QLatin1String("ripristinato ")))
        << esito.toStdString() << altro.errori().toStdString();
    // section with start 1 and no end takes everything after the first space, so a path that holds
    // spaces stays whole.
    const QString copia = esito.section(QLatin1Char(' '), 1);
    EXPECT_EQ(QFileInfo(copia).path(), dati);
    EXPECT_EQ(descrizioniSalvate(copia), (QStringList{"attuale", "più recente"}));
    // The unwritable program folder holds no file afterwards, not even a partial one.
    EXPECT_EQ(QDir(programma).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(descrizioniSalvate(archivio), QStringList{QStringLiteral("dal backup")});
}

TEST_F(RipristinoBackup, WithNoArchiveBeforeACheckFailedAfterTheExchangeLeavesNoFileAtItsPath)
{
    // No archive stands at the path before the restore, and the hook throws at Verifica, the step
    // after the exchange.
    QFile::remove(archivio);
    ::Ripristino::impostaGuasto([](PassoRipristino passo) {
        if (passo == PassoRipristino::Verifica)
            throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, QStringLiteral("di prova"));
    });
    EXPECT_EQ(numeroErrore([&] { RipristinaBackup(backup, archivio, sicurezza); }),
              NumeroErrore::ErroreDiscoORete);
    EXPECT_FALSE(QFileInfo::exists(archivio));
    // exists follows links and is false for a dangling one, so isSymLink is checked as well.
    // Together they show that nothing at all is left at the archive path.
    EXPECT_FALSE(QFileInfo(archivio).isSymLink());
    EXPECT_EQ(copieDiSicurezza(), QStringList());
    EXPECT_EQ(estranei(), QStringList());
}

// One way to spoil the backup before a restore, with the error number the restore must then raise.
struct CasoBackupNonValido {
    const char *nome;
    std::function<void(const QString &backup)> prepara;
    int errore;
};

// Lets gtest print a case by its name; the struct holds a std::function, which gtest cannot show
// in any readable way.
void PrintTo(const CasoBackupNonValido &caso, std::ostream *os)
{
    *os << caso.nome;
}

class BackupNonValido : public RipristinoBackup,
                        public ::testing::WithParamInterface<CasoBackupNonValido> {};

TEST_P(BackupNonValido, IsRefusedAndTheArchiveStaysByteForByte)
{
    // Each case spoils the backup first. The restore must then fail with the expected number,
    // leave the archive's bytes as in prima, take no safety copy and leave nothing beside the
    // archive.
    GetParam().prepara(backup);
    EXPECT_EQ(numeroErrore([&] { RipristinaBackup(backup, archivio, sicurezza); }),
              GetParam().errore);
    EXPECT_EQ(leggiFile(archivio), prima);
    EXPECT_EQ(copieDiSicurezza(), QStringList());
    EXPECT_EQ(estranei(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BackupNonValido,
    ::testing::Values(
        CasoBackupNonValido{"TextFileNamedMdb",
                            [](const QString &b) { scriviFile(b, "solo testo\n"); },
                            NumeroErrore::FormatoNonRiconosciuto},
        CasoBackupNonValido{"DeletedAfterListing", [](const QString &b) { QFile::remove(b); },
                            NumeroErrore::FileNonTrovato},
        CasoBackupNonValido{"WithoutMovements",
                            [](const QString &b) {
                                QFile::remove(b);
                                // Creates a fresh empty database from this program: a readable
                                // file with no movements table, refused as TabellaNonTrovata.
                                db::Database::crea(b).chiudi();
                            },
                            NumeroErrore::TabellaNonTrovata},
        CasoBackupNonValido{"DamagedMovementsPage",
                            [](const QString &b) { EXPECT_TRUE(danneggiaPaginaMovimenti(b)); },
                            NumeroErrore::FormatoNonRiconosciuto},
        CasoBackupNonValido{"FromANewerProgram",
                            [](const QString &b) {
                                // Writes a version row the test names as coming from a newer
                                // program; such a backup is refused as an unrecognised format.
                                db::Database::apri(b).esegui(
                                    QStringLiteral("INSERT INTO TabellaVersione (Versione) "
                                                   "VALUES ('9.9.9')"));
                            },
                            NumeroErrore::FormatoNonRiconosciuto}),
    [](const ::testing::TestParamInfo<CasoBackupNonValido> &caso) {
        // The case name becomes the suffix of the test name.
        return std::string(caso.param.nome);
    });

TEST_F(RipristinoBackup, AnotherProcessHoldingTheArchiveGetsPermissionDenied)
{
    // A separate process holds the archive open. The restore then fails with PermessoNegato, and
    // it does so before any write: the bytes stay as they were and no safety copy is taken.
    ProcessoDetentore altro(QStringLiteral(ARCHIVE_WORKER_PATH), archivio);
    ASSERT_TRUE(altro.pronto());
    EXPECT_EQ(numeroErrore([&] { RipristinaBackup(backup, archivio, sicurezza); }), PermessoNegato);
    EXPECT_EQ(leggiFile(archivio), prima);
    EXPECT_EQ(copieDiSicurezza(), QStringList());
}

// Gives each step a readable name, used when a step is printed and as the test-name suffix. The
// last return covers any value outside the listed steps.
const char *nomePasso(PassoRipristino passo)
{
    switch (passo) {
    case PassoRipristino::Blocco:
        return "Lock";
    case PassoRipristino::CopiaSicurezza:
        return "SafetyCopy";
    case PassoRipristino::CopiaTemporanea:
        return "TemporaryCopy";
    case PassoRipristino::Sostituzione:
        return "Rename";
    case PassoRipristino::Verifica:
        return "CheckAfterRename";
    }
    return "Unknown";
}

void PrintTo(PassoRipristino passo, std::ostream *os)
{
    *os << nomePasso(passo);
}

class GuastoNelRipristino : public RipristinoBackup,
                            public ::testing::WithParamInterface<PassoRipristino> {};

TEST_P(GuastoNelRipristino, LeavesTheArchiveWhole)
{
    // The hook throws only at the chosen step and lets every other step through.
    const PassoRipristino guasto = GetParam();
    ::Ripristino::impostaGuasto([guasto](PassoRipristino passo) {
        if (passo == guasto)
            throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, QStringLiteral("di prova"));
    });
    EXPECT_EQ(numeroErrore([&] { RipristinaBackup(backup, archivio, sicurezza); }),
              NumeroErrore::ErroreDiscoORete);
    // Whatever step fails, the archive still holds its own two descriptions. After a failure at
    // Verifica only this content must match; the byte check is made for the earlier steps alone.
    EXPECT_EQ(descrizioniSalvate(archivio), (QStringList{"attuale", "più recente"}));
    if (guasto != PassoRipristino::Verifica) {
        EXPECT_EQ(leggiFile(archivio), prima);
    }
    EXPECT_EQ(estranei(), QStringList());
    // Once taken, the safety copy stays.
    EXPECT_EQ(copieDiSicurezza().size(),
              guasto == PassoRipristino::Blocco || guasto == PassoRipristino::CopiaSicurezza ? 0
                                                                                             : 1);
}

INSTANTIATE_TEST_SUITE_P(Passi, GuastoNelRipristino,
                         ::testing::Values(PassoRipristino::Blocco, PassoRipristino::CopiaSicurezza,
                                           PassoRipristino::CopiaTemporanea,
                                           PassoRipristino::Sostituzione,
                                           PassoRipristino::Verifica),
                         [](const ::testing::TestParamInfo<PassoRipristino> &caso) {
                             return std::string(nomePasso(caso.param));
                         });

// Another copy's restore or compaction of this archive, killed half way, left its provisional
// copy beside it: the next restore removes it; one whose copy still runs stays.
TEST_F(RipristinoBackup, RemovesWhatStoppedCopiesLeftBesideTheArchive)
{
    // Three provisional copies: one of this archive whose process was killed, one whose process
    // still runs, and a killed one that belongs to Altro.mdb. Only the first is removed, so the
    // cleanup depends both on which archive a copy belongs to and on whether its process is alive.
    ProvvisorioAltrui uccisa(archivio);
    uccisa.uccidi();
    ProvvisorioAltrui vivente(archivio);
    ProvvisorioAltrui altroArchivio(dir.percorso(QStringLiteral("Altro.mdb")));
    altroArchivio.uccidi();
    RipristinaBackup(backup, archivio, sicurezza);
    EXPECT_FALSE(QFileInfo::exists(uccisa.percorso()));
    EXPECT_TRUE(QFileInfo::exists(vivente.percorso()));
    EXPECT_TRUE(QFileInfo::exists(altroArchivio.percorso()));
}

struct CasoFileControllato {
    const char *nome;
    std::function<void(const QString &)> prepara;
    bool nostro; // one of our archives, which a compaction may lock
};

class FileControllato : public ::testing::TestWithParam<CasoFileControllato> {};

// Looking at a backup, or at a file that is none, to tell whether it may be restored leaves the
// folder as it was: no lock file, no journal beside it. A file that is none of our archives
// gets none from a compaction either.
TEST_P(FileControllato, LeavesNothingBesideIt)
{
    CartellaTemporanea dir;
    const QString file = dir.percorso(QStringLiteral("150313-Archivio.mdb"));
    GetParam().prepara(file);
    // Whatever making the file left behind is removed before the snapshot.
    QFile::remove(db::BloccoArchivio::percorsoSidecar(file)); // what making it left
    // The folder is listed with hidden files after the sidecar is gone, so any lock file or
    // journal the checks create shows up as a difference.
    const QStringList prima = QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden);
    const QByteArray byte = leggiFile(file);
    // The results of both checks are ignored, since some files are meant to be refused. Only what
    // the checks leave behind is under test.
    numeroErrore([&] { VerificaArchivioLeggibile(file); });
    numeroErrore([&] { VerificaBackupDaRipristinare(file); });
    EXPECT_EQ(QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden), prima);
    EXPECT_EQ(leggiFile(file), byte);
    // A file that is not one of ours must be refused by compaction in place as unrecognised. It
    // must also get no lock file from the attempt.
    if (!GetParam().nostro) {
        EXPECT_EQ(numeroErrore([&] { CompattaSulPosto(file); }),
                  NumeroErrore::FormatoNonRiconosciuto);
        EXPECT_EQ(QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden), prima);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FileControllato,
    ::testing::Values(
        CasoFileControllato{"backup", [](const QString &f) { creaArchivioCompleto(f); }, true},
        CasoFileControllato{"archive without movements",
                            [](const QString &f) { db::Database::crea(f).chiudi(); }, true},
        CasoFileControllato{"text", [](const QString &f) { scriviFile(f, "solo testo\n"); }, false},
        CasoFileControllato{"Access",
                            [](const QString &f) {
                                // Twenty leading bytes and then 2000 zero bytes: a binary file
                                // that is none of this program's archives, as nostro false states.
                                scriviFile(f, QByteArray("\0\1\0\0Standard Jet DB\0", 20) +
                                                  QByteArray(2000, '\0'));
                            },
                            false}),
    NomeDalTesto<&CasoFileControllato::nome>{});
