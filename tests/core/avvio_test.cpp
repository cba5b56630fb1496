// The launcher's plain parts: the archive name check, the folder listing, the installation's
// small files and the carry-overs from an older installation.

#include "archive/Installazione.h"
#include "archive/NomeArchivio.h"
#include "shared/FileIni.h"
#include "shared/db/Database.h"
#include "shared/db/FileProvvisorio.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/NomiCasi.h"
#include "support/VariabileSostituita.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// One case for the name check: the name typed, whether it is accepted, and the character the check
// is expected to report as refused; nome is also handed to NomeDalTesto for the case's name.
struct CasoNome {
    const char *nome;
    bool valido;
    const char *rifiutato; // "" when every character was allowed
};

// Runs IsJudgedCharacterByCharacter once for each CasoNome listed in Casi below.
class NomeNuovoArchivio : public ::testing::TestWithParam<CasoNome> {};

TEST(NomeNuovoArchivioLungo, ANameWithNoRoomForItsCompanionFilesIsRefused)
{
    // A name of exactly LunghezzaMassimaNomeArchivio letters is accepted; one letter more is
    // refused as too long, and since every character is allowed, no character is reported.
    const QString giusto(LunghezzaMassimaNomeArchivio, QLatin1Char('a'));
    EXPECT_TRUE(ControllaNomeArchivio(giusto).valido);
    const EsitoNomeArchivio lungo = ControllaNomeArchivio(giusto + QLatin1Char('a'));
    EXPECT_FALSE(lungo.valido);
    EXPECT_TRUE(lungo.troppoLungo);
    EXPECT_EQ(lungo.carattereRifiutato, QString());
    // The longest name, with every companion the program makes beside it, still fits.
    const QString archivio = giusto + QStringLiteral(".mdb");
    CartellaTemporanea dir;
    const QString percorso = dir.percorso(archivio);
    creaArchivioCompleto(percorso);
    // One movement is written so that the copy below works on an archive that holds data, not on
    // an empty one.
    db::Database::apri(percorso).esegui(QStringLiteral(
        "INSERT INTO TabellaMovimenti (Data, Descrizione) VALUES ('2024-01-01', 'x')"));
    // The backup name puts a seven-character prefix, in the day-month-two-digit-year form
    // NomeFileBackup uses, before the archive name, so it is the longest name a backup of this
    // archive can get.
    const QString backup = QStringLiteral("311224-") + archivio;
    // The encoded backup name, plus the bytes the provisional name adds to it, must stay within
    // 255 bytes, the usual limit for one file name on Linux file systems.
    EXPECT_LE(QFile::encodeName(backup).size() + db::ByteAggiuntiProvvisorio, 255);
    // An exception thrown here and not caught fails the test, so the copy through the longer
    // provisional name must succeed.
    db::copiaArchivio(percorso, dir.percorso(backup), false); // through its provisional name
}

// The check returns both the verdict and the first character it refused; both are compared, so a
// refused name must also point at the right character.
TEST_P(NomeNuovoArchivio, IsJudgedCharacterByCharacter)
{
    const CasoNome &caso = GetParam();
    const EsitoNomeArchivio esito = ControllaNomeArchivio(QString::fromUtf8(caso.nome));
    EXPECT_EQ(esito.valido, caso.valido);
    EXPECT_EQ(esito.carattereRifiutato, QString::fromUtf8(caso.rifiutato));
}

// In these cases a name of spaces or punctuation alone is refused without naming a character, the
// dot is refused, the first refused character is the one reported ("a:b.c" gives ":"), and an
// emoji, two UTF-16 units, is reported whole.
INSTANTIATE_TEST_SUITE_P(
    Casi, NomeNuovoArchivio,
    ::testing::Values(CasoNome{"Cassa", true, ""}, CasoNome{"Cassa 2024 (bis)", true, ""},
                      CasoNome{"a_b-c", true, ""}, CasoNome{"9", true, ""}, CasoNome{"", false, ""},
                      CasoNome{"   ", false, ""}, CasoNome{"_-( )", false, ""},
                      CasoNome{"nome.mdb", false, "."}, CasoNome{"Caffè", false, "è"},
                      CasoNome{"a/b", false, "/"}, CasoNome{"..", false, "."},
                      CasoNome{"x\\y", false, "\\"}, CasoNome{"ok😀", false, "😀"},
                      CasoNome{"a:b.c", false, ":"}),
    NomeDalTesto<&CasoNome::nome>{});

// Only regular files whose extension is exactly "mdb", in any case, are listed: "vecchiomdb",
// "zmdb" and "c.mdb.bak" are left out, as are the hidden ".nascosto.mdb" and the folder
// "cartella.mdb"; the order ignores case, so "a.mdb" comes before "B.MDB".
TEST(ElencoArchivi, ListsFilesWithTheMdbExtensionSortedIgnoringCase)
{
    CartellaTemporanea dir;
    for (const char *nome : {"B.MDB", "a.mdb", "notes.txt", "vecchiomdb", "zmdb", ".nascosto.mdb",
                             "c.mdb.bak", "d.Mdb"})
        scriviFile(dir.percorso(QString::fromUtf8(nome)), "x");
    // A folder whose name ends in ".mdb" must not be taken for an archive.
    QDir(dir.cartella()).mkdir(QStringLiteral("cartella.mdb"));
    const ElencoArchivi elenco = ElencaArchivi(dir.cartella());
    EXPECT_FALSE(elenco.errore.has_value());
    EXPECT_EQ(elenco.nomi, QStringList({QStringLiteral("a.mdb"), QStringLiteral("B.MDB"),
                                        QStringLiteral("d.Mdb")}));
}

// Both a folder that does not exist and an empty path give error 76 with its Italian description,
// and no names at all.
TEST(ElencoArchivi, MissingFolderGivesError76)
{
    CartellaTemporanea dir;
    for (const QString &cartella : {dir.percorso(QStringLiteral("manca")), QString()}) {
        const ElencoArchivi elenco = ElencaArchivi(cartella);
        ASSERT_TRUE(elenco.errore.has_value()) << cartella.toStdString();
        EXPECT_EQ(elenco.errore->numero(), 76);
        EXPECT_EQ(elenco.errore->descrizione(), QStringLiteral("Impossibile trovare il percorso"));
        EXPECT_TRUE(elenco.nomi.isEmpty());
    }
}

// The name is returned as it is written on disk, "Prova.MDB" for "prova.mdb"; a name not found
// gives an empty string.
TEST(ElencoArchivi, ExistingNameIsFoundIgnoringCase)
{
    CartellaTemporanea dir;
    scriviFile(dir.percorso(QStringLiteral("Prova.MDB")), "x");
    EXPECT_EQ(NomeEsistente(dir.cartella(), QStringLiteral("prova.mdb")),
              QStringLiteral("Prova.MDB"));
    EXPECT_EQ(NomeEsistente(dir.cartella(), QStringLiteral("altro.mdb")), QString());
}

// The bytes written to the file and the first item expected when reading them back.
struct CasoElemento {
    const char *contenuto;
    const char *elemento;
};

class PrimoElemento : public ::testing::TestWithParam<CasoElemento> {};

// The first item is read like a sequential input: spaces and CR LF around it go, an unquoted comma
// ends it, quotes keep a comma inside it, only the first line counts, and an empty file or line
// gives an empty item.
TEST_P(PrimoElemento, IsReadAsASequentialInput)
{
    CartellaTemporanea dir;
    // The file has the name FilePercorso, the same file the installation reads the archive path
    // from.
    const QString file = dir.percorso(FilePercorso);
    scriviFile(file, GetParam().contenuto);
    EXPECT_EQ(LeggiPrimoElemento(file), QString::fromUtf8(GetParam().elemento));
}

INSTANTIATE_TEST_SUITE_P(Righe, PrimoElemento,
                         ::testing::Values(CasoElemento{"/a/b/Archivio.mdb\n", "/a/b/Archivio.mdb"},
                                           CasoElemento{"  /a/b.mdb  \r\n", "/a/b.mdb"},
                                           CasoElemento{"/a,b/c.mdb\n", "/a"},
                                           CasoElemento{"\"/a,b/c.mdb\"\n", "/a,b/c.mdb"},
                                           CasoElemento{"\n", ""}, CasoElemento{"", ""},
                                           CasoElemento{"prima\nseconda\n", "prima"}),
                         NomeDalTesto<&CasoElemento::contenuto>{});

// ScriviRigaUnica writes the text followed by one LF, a lone LF for an empty string; in a folder
// that does not exist it returns false, and reading that missing file gives an empty string.
TEST(FilesInstallazione, OneLineIsWrittenWhole)
{
    CartellaTemporanea dir;
    const QString file = dir.percorso(FilePercorso);
    ASSERT_TRUE(ScriviRigaUnica(file, QStringLiteral("/x/Archivio.mdb")));
    EXPECT_EQ(leggiFile(file), QByteArray("/x/Archivio.mdb\n"));
    ASSERT_TRUE(ScriviRigaUnica(file, QString()));
    EXPECT_EQ(leggiFile(file), QByteArray("\n"));
    EXPECT_FALSE(ScriviRigaUnica(dir.percorso(QStringLiteral("manca/Percorso.txt")), {}));
    EXPECT_EQ(LeggiPrimoElemento(dir.percorso(QStringLiteral("manca/Percorso.txt"))), QString());
}

// The moment is written as day, month and four-digit year, then hours, minutes and seconds,
// zero-padded and separated by dots, so the name holds no colon.
TEST(FilesInstallazione, MovedArchiveNameHoldsNoColon)
{
    const QDateTime quando(QDate(2024, 3, 5), QTime(9, 7, 2));
    EXPECT_EQ(NomeArchivioSpostato(quando), QStringLiteral("Archivio-old05032024-09.07.02.mdb"));
}

// When the folder tried can be written to, it is chosen and keeps the test.inf written by the
// trial, with TEST = OK under [test]; a folder that does not exist falls back to the shared
// folder.
TEST(FilesInstallazione, WriteTestChoosesTheSettingsFolder)
{
    CartellaTemporanea dir;
    const QString programma = dir.cartella();
    const QString condivisa = dir.percorso(QStringLiteral("QBShared"));
    EXPECT_EQ(CartellaImpostazioniDopoProva(programma, programma, condivisa), programma);
    EXPECT_EQ(LeggiValoreIni(programma + QStringLiteral("/test.inf"), QStringLiteral("test"),
                             QStringLiteral("TEST")),
              QStringLiteral("OK"));
    const QString manca = dir.percorso(QStringLiteral("manca"));
    EXPECT_EQ(CartellaImpostazioniDopoProva(manca, manca, condivisa), condivisa);
}

// A program folder without the "contabrio" file is read as the folder of the same name under
// "programmi" beside "Program Files"; once the file is there the folder is kept as given.
TEST(FilesInstallazione, ProgramFolderWithoutFilesReadsProgrammi)
{
    CartellaTemporanea dir;
    const QString vuota = dir.percorso(QStringLiteral("Program Files/Contabrio"));
    QDir().mkpath(vuota);
    EXPECT_EQ(CartellaDelProgramma(vuota), dir.percorso(QStringLiteral("programmi/Contabrio")));
    scriviFile(vuota + QStringLiteral("/contabrio"), "x");
    EXPECT_EQ(CartellaDelProgramma(vuota), vuota);
}

// An older installation's files in one temporary tree: the program folder, the settings folder,
// the old archive and the new default archive.
class Migrazione : public ::testing::Test {
protected:
    // Builds the four folders first, so that every file the tests write has somewhere to go, then
    // fills the old archive; the new archive exists only where a test makes it.
    void SetUp() override
    {
        programma = dir.percorso(QStringLiteral("bin"));
        impostazioni = dir.percorso(QStringLiteral("impostazioni"));
        vecchio = dir.percorso(QStringLiteral("Program Files/Contabrio/Archivio.mdb"));
        nuovo = dir.percorso(QStringLiteral("Documenti/Archivi Contabrio/Archivio.mdb"));
        for (const QString &c :
             {programma, impostazioni, QFileInfo(vecchio).path(), QFileInfo(nuovo).path()})
            QDir().mkpath(c);
        // The later checks find 13 movements in the new archive after a move, which is the number
        // this sample archive holds.
        creaArchivioDiProva(vecchio);
    }

    // The program folder's FilePercorso file, which names the archive the installation used.
    QString percorsoTxt() const { return programma + QLatin1Char('/') + FilePercorso; }
    QString inf() const { return impostazioni + QLatin1Char('/') + FileInstallazione; }
    // The name the old archive is moved aside to, in its own folder; it depends only on quando, so
    // a test can find it.
    QString spostato() const
    {
        return QFileInfo(vecchio).path() + QLatin1Char('/') + NomeArchivioSpostato(quando);
    }
    // Every move uses the same fixed quando, so spostato() names the file a move leaves.
    EsitoSpostamento sposta() { return SpostaArchivioVecchio(programma, vecchio, nuovo, quando); }

    // Counts the movements, and closes the archive before returning so that its connection does
    // not stay open into the checks that follow.
    static int movimenti(const QString &percorso)
    {
        db::Database a = db::Database::apri(percorso);
        const int n = a.apriRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM TabellaMovimenti"))
                          .campo(QStringLiteral("n"))
                          .toInt();
        a.chiudi();
        return n;
    }

    CartellaTemporanea dir;
    QString programma, impostazioni, vecchio, nuovo;
    const QDateTime quando{QDate(2024, 3, 5), QTime(9, 7, 2)};
};

// An empty new archive takes the old one's 13 movements; the old file is gone from its name but
// kept unchanged under the moved-aside name, and FilePercorso is left holding a blank line.
TEST_F(Migrazione, OldArchiveReplacesAnEmptyNewOne)
{
    creaArchivioCompleto(nuovo);
    ScriviRigaUnica(percorsoTxt(), vecchio);
    const QByteArray originale = leggiFile(vecchio);
    ASSERT_EQ(sposta(), EsitoSpostamento::Eseguito);
    EXPECT_EQ(movimenti(nuovo), 13);
    EXPECT_FALSE(QFileInfo::exists(vecchio));
    EXPECT_EQ(leggiFile(spostato()), originale);
    EXPECT_EQ(leggiFile(percorsoTxt()), QByteArray("\n"));
}

// A connection held on either archive makes the move wait: nothing is touched and no moved-aside
// file appears.
TEST_F(Migrazione, AnArchiveInUseByAnotherCopyWaitsForAnotherStart)
{
    creaArchivioCompleto(nuovo);
    ScriviRigaUnica(percorsoTxt(), vecchio);
    for (const QString &inUso : {vecchio, nuovo}) {
        SCOPED_TRACE(inUso.toStdString());
        const QByteArray primaVecchio = leggiFile(vecchio);
        const QByteArray primaNuovo = leggiFile(nuovo);
        // The connection lives until the end of its iteration, so once the loop is over no other
        // copy holds either archive and the last call performs the move.
        db::Database altraCopia = db::Database::apri(inUso);
        EXPECT_EQ(sposta(), EsitoSpostamento::NonNecessario);
        EXPECT_EQ(leggiFile(vecchio), primaVecchio);
        EXPECT_EQ(leggiFile(nuovo), primaNuovo);
        EXPECT_FALSE(QFileInfo::exists(spostato()));
    }
    EXPECT_EQ(sposta(), EsitoSpostamento::Eseguito);
}

// With the new archive's whole folder removed, the move still goes ahead and the 13 movements
// reach the new path.
TEST_F(Migrazione, MissingNewArchiveDoesNotStopTheMove)
{
    QDir(QFileInfo(nuovo).path()).removeRecursively();
    ASSERT_EQ(sposta(), EsitoSpostamento::Eseguito); // no "Percorso.txt": the old one is in use
    EXPECT_EQ(movimenti(nuovo), 13);
    EXPECT_TRUE(QFileInfo::exists(spostato()));
}

// A named state for the new archive, which prepara sets up before the move is tried.
struct CasoNuovo {
    const char *nome;
    std::function<void(const QString &nuovo)> prepara;
};

class MigrazioneRifiutata : public Migrazione, public ::testing::WithParamInterface<CasoNuovo> {};

// Whatever state the new archive is in, the move is refused, both files keep their bytes, nothing
// is moved aside and FilePercorso still names the old archive.
TEST_P(MigrazioneRifiutata, TouchesNothing)
{
    GetParam().prepara(nuovo);
    ScriviRigaUnica(percorsoTxt(), vecchio);
    const QByteArray primaVecchio = leggiFile(vecchio);
    const QByteArray primaNuovo = leggiFile(nuovo);
    EXPECT_EQ(sposta(), EsitoSpostamento::NonNecessario);
    EXPECT_EQ(leggiFile(vecchio), primaVecchio);
    EXPECT_EQ(leggiFile(nuovo), primaNuovo);
    EXPECT_FALSE(QFileInfo::exists(spostato()));
    EXPECT_EQ(LeggiPrimoElemento(percorsoTxt()), vecchio);
}

// A new archive already holding a movement, a file that is not an archive, and an archive made
// without its tables each block the move.
INSTANTIATE_TEST_SUITE_P(
    Nuovo, MigrazioneRifiutata,
    ::testing::Values(
        CasoNuovo{"HoldsMovements",
                  [](const QString &p) {
                      creaArchivioCompleto(p);
                      aggiungiMovimentiInSerie(p, 1);
                  }},
        CasoNuovo{"CannotBeRead", [](const QString &p) { scriviFile(p, "non un archivio"); }},
        CasoNuovo{"LacksItsTables", [](const QString &p) { db::Database::crea(p).chiudi(); }}),
    [](const ::testing::TestParamInfo<CasoNuovo> &p) { return std::string(p.param.nome); });

// When FilePercorso names some other archive, the old one stays where it is and the new one keeps
// 0 movements.
TEST_F(Migrazione, ArchiveNamedElsewhereIsNotMoved)
{
    creaArchivioCompleto(nuovo);
    ScriviRigaUnica(percorsoTxt(), dir.percorso(QStringLiteral("altro/Cassa.mdb")));
    EXPECT_EQ(sposta(), EsitoSpostamento::NonNecessario);
    EXPECT_TRUE(QFileInfo::exists(vecchio));
    EXPECT_EQ(movimenti(nuovo), 0);
}

// Without an old archive there is nothing to move, and the new archive is not created either.
TEST_F(Migrazione, MissingOldArchiveNeedsNothing)
{
    QFile::remove(vecchio);
    EXPECT_EQ(sposta(), EsitoSpostamento::NonNecessario);
    EXPECT_FALSE(QFileInfo::exists(nuovo));
}

// An old file that is not an archive makes the move throw ErroreDb, and both files keep their
// bytes.
TEST_F(Migrazione, OldArchiveThatIsNoArchiveIsLeftAlone)
{
    scriviFile(vecchio, "non un archivio");
    creaArchivioCompleto(nuovo);
    const QByteArray primaNuovo = leggiFile(nuovo);
    EXPECT_THROW(sposta(), ErroreDb);
    EXPECT_EQ(leggiFile(vecchio), QByteArray("non un archivio"));
    EXPECT_EQ(leggiFile(nuovo), primaNuovo);
}

// When FilePercorso names the old archive, the settings file is written with the old archive's
// folder as Percorso under [Database] and with no Nome.
TEST_F(Migrazione, FileInfTakesTheOldFolderWhilePercorsoNamesTheOldArchive)
{
    ScriviRigaUnica(percorsoTxt(), vecchio);
    ControllaEsistenzaFileInf(impostazioni, programma, vecchio);
    EXPECT_EQ(LeggiValoreIni(inf(), QStringLiteral("Database"), QStringLiteral("Percorso")),
              QFileInfo(vecchio).path());
    EXPECT_EQ(LeggiValoreIni(inf(), QStringLiteral("Database"), QStringLiteral("Nome")), QString());
}

// The cases run one after another on the same tree: no FilePercorso, FilePercorso naming another
// archive, and an existing Promemorio.inf; none of them writes the settings file.
TEST_F(Migrazione, FileInfIsLeftAloneOtherwise)
{
    const QList<std::function<void()>> casi = {
        [&] { QFile::remove(percorsoTxt()); },
        [&] { ScriviRigaUnica(percorsoTxt(), dir.percorso(QStringLiteral("altro.mdb"))); },
        [&] {
            ScriviRigaUnica(percorsoTxt(), vecchio);
            scriviFile(impostazioni + QStringLiteral("/Promemorio.inf"), "");
        },
    };
    for (const auto &prepara : casi) {
        prepara();
        ControllaEsistenzaFileInf(impostazioni, programma, vecchio);
        EXPECT_FALSE(QFileInfo::exists(inf()));
    }
}

// An older installation wrote Windows paths; they are read under the home folder.
TEST_F(Migrazione, WindowsPathInPercorsoNamesTheOldArchive)
{
    { // the old archive is looked for and moved under the test's own home
        // HOME points into the temporary tree only inside this block and is put back when the
        // block closes.
        const VariabileSostituita casa("HOME", QFile::encodeName(dir.cartella()));
        // The old archive is looked for under HOME as "Program Files/Contabrio/Archivio.mdb".
        const QString vecchioDiCasa = PercorsoArchivioVecchio();
        EXPECT_EQ(vecchioDiCasa,
                  dir.percorso(QStringLiteral("Program Files/Contabrio/Archivio.mdb")));
        // A drive letter, backslashes and CR LF, as an older installation wrote them; this must
        // still be read as naming the same archive under HOME.
        scriviFile(percorsoTxt(), "C:\\Program Files\\Contabrio\\Archivio.mdb\r\n");
        ControllaEsistenzaFileInf(impostazioni, programma, vecchioDiCasa);
        EXPECT_EQ(SpostaArchivioVecchio(programma, vecchioDiCasa, nuovo, quando),
                  EsitoSpostamento::Eseguito);
    }
    // The settings file keeps the folder under the test's home even after HOME has been put back.
    EXPECT_EQ(LeggiValoreIni(inf(), QStringLiteral("Database"), QStringLiteral("Percorso")),
              dir.percorso(QStringLiteral("Program Files/Contabrio")));
    EXPECT_EQ(movimenti(nuovo), 13);
}

} // namespace
