/*
 * Tests the per-process work folder. CartellaLavoro gives the shared work folder,
 * CartellaLavoroPrivata gives this process's subfolder inside it, and CreaFileLavoro opens a file
 * in that subfolder and returns its path. The tests check the permissions of the folders and
 * files, that a link planted in place of a file or of the shared folder is never followed, and
 * that folders of processes that have ended are removed. Setup and checks use the support helpers
 * for temporary folders, file contents, permissions and worker processes.
 */
#include "shared/FileLavoro.h"
#include "shared/Percorsi.h"
#include "shared/db/ErroreDb.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Lavoratore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Writes through CreaFileLavoro, closes so the bytes reach the disk, then reads back from the
// returned path, so the caller sees what actually sits under that name.
QByteArray scriviLavoro(const QString &nome, const QByteArray &contenuto)
{
    QFile file;
    const QString percorso = CreaFileLavoro(file, nome);
    file.write(contenuto);
    file.close();
    return leggiFile(percorso);
}

TEST(FileLavoro, TheFolderIsThisCopysAloneAndOnlyTheUserEntersIt)
{
    const QString lavoro = CartellaLavoro();
    ASSERT_FALSE(lavoro.isEmpty());
    // Widening the shared folder first shows that the 0700 checked below is set by
    // CartellaLavoroPrivata and not inherited.
    impostaPermessi(lavoro, 0777); // as a careless umask might leave it
    const QString propria = CartellaLavoroPrivata();
    ASSERT_FALSE(propria.isEmpty());
    EXPECT_EQ(QFileInfo(propria).absolutePath(), lavoro);
    EXPECT_TRUE(
        QFileInfo(propria).fileName().startsWith(QStringLiteral("lavoro-%1-").arg(::getpid())));
    EXPECT_EQ(permessi(lavoro), mode_t(0700));
    EXPECT_EQ(permessi(propria), mode_t(0700));
    // A second call returns the same folder, so the private folder is made once and reused for the
    // whole process.
    EXPECT_EQ(CartellaLavoroPrivata(), propria);

    QFile file;
    const QString percorso = CreaFileLavoro(file, QStringLiteral("tmp.bin"));
    EXPECT_EQ(QFileInfo(percorso).fileName(), QStringLiteral("tmp.bin"));
    EXPECT_EQ(QFileInfo(percorso).absolutePath(), propria);
    EXPECT_EQ(permessi(percorso), mode_t(0600));
}

TEST(FileLavoro, APlantedLinkIsReplacedNeverFollowed)
{
    CartellaTemporanea altrove;
    const QString vittima = altrove.percorso(QStringLiteral("vittima"));
    scriviFile(vittima, "da non toccare");
    const QString link = QDir(CartellaLavoroPrivata()).filePath(QStringLiteral("img_temp.bin"));
    // The name is cleared first so QFile::link can succeed even if an earlier test left a file
    // there.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(vittima, link));

    // The file is written under the link's own name: the link gives way to a real file and its
    // target keeps its old content.
    EXPECT_EQ(scriviLavoro(QStringLiteral("img_temp.bin"), "logo"), QByteArrayLiteral("logo"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(leggiFile(vittima), QByteArrayLiteral("da non toccare"));
}

TEST(FileLavoro, AWorkFolderThatIsALinkIsRefused)
{
    CartellaTemporanea altrove;
    const QString lavoro = CartellaLavoro();
    // Removing the shared folder recursively also drops the private folder made by earlier tests,
    // so the next call must build it again.
    ASSERT_TRUE(QDir(lavoro).removeRecursively());
    ASSERT_TRUE(QFile::link(altrove.cartella(), lavoro));
    EXPECT_EQ(CartellaLavoroPrivata(), QString());
    QFile file;
    EXPECT_THROW(CreaFileLavoro(file, QStringLiteral("tmp.bin")), ErroreDb);
    // Nothing may be created in the link's target.
    EXPECT_TRUE(QDir(altrove.cartella()).isEmpty());
    // With the link gone, the next call can make a real folder.
    QFile::remove(lavoro);
    EXPECT_FALSE(CartellaLavoroPrivata().isEmpty()); // a real folder again
}

TEST(FileLavoro, FoldersOfCopiesThatNoLongerRunAreRemoved)
{
    const QString lavoro = CartellaLavoro();
    // No process has the largest pid the kernel can give.
    const QString abbandonata = QDir(lavoro).filePath(QStringLiteral("lavoro-4194304-abcdef"));
    const QString viva = QDir(lavoro).filePath(QStringLiteral("lavoro-1-abcdef"));
    QDir().mkpath(abbandonata);
    QDir().mkpath(viva);
    // A file inside shows that a folder is removed even when it is not empty.
    scriviFile(abbandonata + QStringLiteral("/tmp.bin"), "vecchio");
    // Made again: the work folder moves when another test changes the data folder.
    ASSERT_TRUE(QDir(CartellaLavoroPrivata()).removeRecursively());
    EXPECT_FALSE(CartellaLavoroPrivata().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(abbandonata));
    EXPECT_TRUE(QFileInfo::exists(viva)); // pid 1 runs
    QDir(viva).removeRecursively();
}

// The program's ending (TerminaProgramma, as closing the journal does) takes the copy's own
// folder with it; a copy that was killed leaves it to the next one that starts.
TEST(FileLavoro, TheFolderGoesWithTheProgramOrWithTheNextRun)
{
    // The worker's printed line is taken as the path of its private folder.
    Lavoratore uccisa({QStringLiteral("lavoro")});
    const QString abbandonata = uccisa.riga();
    ASSERT_TRUE(QFileInfo(abbandonata).isDir());
    // A killed copy runs no ending, so its folder stays behind.
    uccisa.uccidi();
    ASSERT_TRUE(QFileInfo(abbandonata).isDir());

    Lavoratore copia({QStringLiteral("lavoro")});
    const QString propria = copia.riga();
    ASSERT_TRUE(QFileInfo(propria).isDir());
    EXPECT_FALSE(QFileInfo::exists(abbandonata));
    EXPECT_TRUE(copia.rilascia());
    EXPECT_FALSE(QFileInfo::exists(propria));
}

} // namespace
