// A compaction stopped at any moment, with the archive on another file system than the program's
// work folder, and what a later run finds.

#include "shared/Percorsi.h"
#include "shared/RecuperoArchivio.h"
#include "shared/db/Database.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Lavoratore.h"
#include "support/MessaggiScriptati.h"
#include "support/ProvvisorioAltrui.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <random>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

dev_t fileSystem(const QString &percorso)
{
    struct stat s {};
    ::stat(QFile::encodeName(percorso).constData(), &s);
    return s.st_dev;
}

// A folder on a tmpfs of its own while alive; not set when none can be had.
class CartellaTmpfs {
public:
    // Tries to mount a 64 MB tmpfs, readable by its owner only, over a fresh temporary folder;
    // mounting needs privileges, so it falls back to a temporary folder under /dev/shm when that
    // is writable, and leaves cartella() empty when neither works.
    CartellaTmpfs()
    {
        if (::mount("tmpfs", QFile::encodeName(m_dir.cartella()).constData(), "tmpfs", 0,
                    "size=64m,mode=0700") == 0) {
            m_montata = true;
            m_cartella = m_dir.cartella();
        } else if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
            m_condivisa =
                std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/contabrio-XXXXXX"));
            if (m_condivisa->isValid())
                m_cartella = m_condivisa->path();
        }
    }
    // The detached unmount goes through even while files on the tmpfs are still open; it runs
    // before m_dir is destroyed and removes the folder underneath.
    ~CartellaTmpfs()
    {
        if (m_montata)
            ::umount2(QFile::encodeName(m_dir.cartella()).constData(), MNT_DETACH);
    }
    // Not copyable: two copies would both unmount the same folder.
    CartellaTmpfs(const CartellaTmpfs &) = delete;
    CartellaTmpfs &operator=(const CartellaTmpfs &) = delete;

    const QString &cartella() const { return m_cartella; }

private:
    CartellaTemporanea m_dir;
    std::unique_ptr<QTemporaryDir> m_condivisa;
    bool m_montata = false;
    QString m_cartella;
};

// Each row becomes "Indice|Descrizione|Dare" in Indice order, and the archive's integrity is
// checked on every read.
QStringList righe(const QString &percorso)
{
    db::Database a = db::Database::apri(percorso);
    EXPECT_EQ(a.verificaIntegrita(), QStringLiteral("ok"));
    db::Recordset rs = a.apriRecordset(QStringLiteral(
        "SELECT Indice, Data, Descrizione, Dare, Avere FROM TabellaMovimenti ORDER BY Indice"));
    QStringList tutte;
    for (; !rs.eof(); rs.muoviSuccessivo())
        tutte.append(rs.campo(QStringLiteral("Indice")).toString() + QLatin1Char('|') +
                     rs.campo(QStringLiteral("Descrizione")).toString() + QLatin1Char('|') +
                     rs.campo(QStringLiteral("Dare")).toString());
    a.chiudi();
    return tutte;
}

TEST(CompattazioneInterrotta, TheArchiveIsAlwaysAtItsPathAndWhole)
{
    CartellaTmpfs tmpfs;
    if (tmpfs.cartella().isEmpty())
        GTEST_SKIP() << "no tmpfs can be mounted here and /dev/shm is not writable";
    const QString lavoro = CartellaLavoro();
    ASSERT_FALSE(lavoro.isEmpty());
    // With both folders on one file system, an empty work folder at the end would show nothing
    // about where the compaction's work file went.
    if (fileSystem(tmpfs.cartella()) == fileSystem(lavoro))
        GTEST_SKIP() << "the work folder is on the same tmpfs";

    const QString percorso = tmpfs.cartella() + QStringLiteral("/Cassa.mdb");
    creaArchivioDiProva(percorso);
    // 4000 rows, a third of them then deleted, leave free pages, so the compaction has real work
    // to do and lasts long enough to be interrupted.
    aggiungiMovimentiInSerie(percorso, 4000);
    {
        db::Database a = db::Database::apri(percorso);
        a.esegui(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice % 3 = 0"));
    }
    const QStringList prima = righe(percorso);

    // How long a whole compaction takes here, from the worker's start to its end.
    qint64 durataMs = 0;
    {
        QElapsedTimer t;
        t.start();
        Lavoratore compattatore({QStringLiteral("compatta"), percorso});
        ASSERT_EQ(compattatore.riga(), QStringLiteral("inizio"));
        ASSERT_EQ(compattatore.riga(), QStringLiteral("compattato"))
            << compattatore.errori().toStdString();
        // The time covers the worker's start as well, since each kill below is timed from its
        // start too.
        durataMs = t.elapsed();
    }
    // The seed is drawn fresh each run and printed with any failure, so a failing sequence of kill
    // times can be replayed.
    const unsigned seme = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seme));
    std::mt19937 caso(seme);
    // Kill times fall between 0 and 120% of a whole run, e.g. 0 to 1200 ms for a 1000 ms run, so
    // some kills land after the compaction has already ended.
    std::uniform_int_distribution<qint64> momento(0, durataMs + durataMs / 5);
    constexpr int Interruzioni = 25;
    for (int i = 0; i < Interruzioni; ++i) {
        {
            Lavoratore compattatore({QStringLiteral("compatta"), percorso});
            const qint64 dopoMs = momento(caso);
            QThread::msleep(static_cast<unsigned long>(dopoMs));
            compattatore.uccidi();
        }
        // After every kill the archive must be at its path with the same rows and pass its
        // integrity check, whatever moment the kill hit.
        ASSERT_TRUE(QFileInfo::exists(percorso)) << "killed after some ms, round " << i;
        ASSERT_EQ(righe(percorso), prima) << "round " << i;
    }
    EXPECT_EQ(fileNellaCartella(lavoro), QStringList()); // nothing ever went through it

    // A later compaction clears what the killed ones left beside the archive.
    Lavoratore ultimo({QStringLiteral("compatta"), percorso});
    ASSERT_EQ(ultimo.riga(), QStringLiteral("inizio"));
    ASSERT_EQ(ultimo.riga(), QStringLiteral("compattato")) << ultimo.errori().toStdString();
    // The only names left beside the archive are the archive and its lock file.
    EXPECT_EQ(fileNellaCartella(tmpfs.cartella()).join(QLatin1Char(' ')).toStdString(),
              "Cassa.ldb Cassa.mdb");
    EXPECT_EQ(righe(percorso), prima);
}

// A later start that finds the archive missing.
class ArchivioMancante : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder for the archive is made, but the archive itself is not, so every test starts
        // with it missing.
        percorso = dir.percorso(QStringLiteral("Archivi/Cassa.mdb"));
        lavoro = dir.percorso(QStringLiteral("lavoro"));
        QDir().mkpath(QFileInfo(percorso).path());
        QDir().mkpath(lavoro);
        modello = dir.percorso(QStringLiteral("modello.mdb"));
        creaArchivioDiProva(modello);
    }

    CartellaTemporanea dir;
    QString percorso, lavoro, modello;
};

// What a compaction killed after writing its copy whole leaves beside the archive.
QString copiaLasciataDaUnaCopiaUccisa(const QString &archivio, const QByteArray &contenuto)
{
    // The leftover is named by ProvvisorioAltrui for this archive; after uccidi its content is
    // replaced by the given bytes.
    ProvvisorioAltrui altrui(archivio);
    altrui.uccidi();
    scriviFile(altrui.percorso(), contenuto);
    return altrui.percorso();
}

TEST_F(ArchivioMancante, ACompleteCompactedCopyIsPutBack)
{
    // A leftover holding a whole archive is moved back to the archive's path, and the single
    // message names that path.
    const QString copia = copiaLasciataDaUnaCopiaUccisa(percorso, leggiFile(modello));
    MessaggiScriptati messaggi;
    EXPECT_TRUE(RecuperaArchivioMancante(percorso, lavoro));
    EXPECT_EQ(righe(percorso), righe(modello));
    EXPECT_FALSE(QFileInfo::exists(copia));
    ASSERT_EQ(messaggi.mostrati.size(), 1);
    EXPECT_TRUE(messaggi.mostrati.first().contains(percorso));
}

TEST_F(ArchivioMancante, ACopyCutShortIsNeverTakenForTheArchive)
{
    aggiungiMovimentiInSerie(modello, 2000);
    const QByteArray intero = leggiFile(modello);
    // Half the bytes of a 2000-row archive: recovery must refuse it, leave it where it is, make no
    // archive and say nothing.
    const QString copia = copiaLasciataDaUnaCopiaUccisa(percorso, intero.left(intero.size() / 2));
    MessaggiScriptati messaggi;
    RecuperaArchivioMancante(percorso, lavoro);
    EXPECT_FALSE(QFileInfo::exists(percorso));
    EXPECT_TRUE(QFileInfo::exists(copia));
    EXPECT_EQ(messaggi.mostrati, QStringList());
}

TEST_F(ArchivioMancante, DataLeftInTheWorkFolderIsShownAndNoEmptyArchiveIsMade)
{
    const QString vecchio = lavoro + QStringLiteral("/vecchio.mdb");
    ASSERT_TRUE(QFile::copy(modello, vecchio));
    MessaggiScriptati messaggi;
    // Data in the work folder makes recovery fail without creating an empty archive, so the user
    // is sent to the old file rather than to a blank one.
    EXPECT_FALSE(RecuperaArchivioMancante(percorso, lavoro));
    EXPECT_FALSE(QFileInfo::exists(percorso));
    EXPECT_EQ(righe(vecchio), righe(modello)); // left where it is
    ASSERT_EQ(messaggi.mostrati.size(), 1);
    EXPECT_TRUE(messaggi.mostrati.first().contains(vecchio));
    EXPECT_EQ(messaggi.ultimo.icona, Messaggi::Icona::Critico);
}

TEST_F(ArchivioMancante, NothingToRecoverOrNothingMissingSaysNothing)
{
    MessaggiScriptati messaggi;
    // With no archive and nothing to recover, the call returns true; once the archive exists, even
    // data in the work folder is not reported.
    EXPECT_TRUE(RecuperaArchivioMancante(percorso, lavoro)); // may be made anew
    ASSERT_TRUE(QFile::copy(modello, percorso));
    ASSERT_TRUE(QFile::copy(modello, lavoro + QStringLiteral("/vecchio.mdb")));
    EXPECT_TRUE(RecuperaArchivioMancante(percorso, lavoro)); // there: nothing to do
    EXPECT_EQ(messaggi.mostrati, QStringList());
}

} // namespace
