// A program started through its open descriptor: what runs is the file behind the descriptor,
// whatever its name holds by then, and a file that cannot run is told.

#include "archive/AvvioDaDescrittore.h"
#include "shared/Descrittore.h"
#include "support/ArchivioTemporaneo.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class AvvioDaDescrittoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0); }

    // A script that writes `marca` and the number of its arguments into the pipe.
    void scriviScript(const QString &percorso, const QByteArray &marca, mode_t permessi = 0700)
    {
        scriviFile(percorso,
                   "#!/bin/sh\necho \"" + marca + " $#\" > '" + QFile::encodeName(tubo) + "'\n");
        ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), permessi), 0);
    }
    static Descrittore apri(const QString &percorso)
    {
        return Descrittore(::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC));
    }
    // What the started program wrote: the pipe opens once it writes, and ends when it is done.
    QByteArray scrittoNelTubo() const
    {
        QFile f(tubo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    CartellaTemporanea dir;
    const QString tubo = dir.percorso(QStringLiteral("tubo"));
    const QString programma = dir.percorso(QStringLiteral("programma"));
};

TEST_F(AvvioDaDescrittoreTest, AScriptStartsWithNoArgument)
{
    scriviScript(programma, "giusto");
    const Descrittore fd = apri(programma);
    ASSERT_TRUE(fd);
    ASSERT_TRUE(AvviaDaDescrittore(fd.fd(), QFile::encodeName(programma)));
    EXPECT_EQ(scrittoNelTubo(), QByteArray("giusto 0\n"));
}

TEST_F(AvvioDaDescrittoreTest, TheFileBehindTheDescriptorRunsWhateverItsNameHoldsNow)
{
    scriviScript(programma, "giusto");
    const Descrittore fd = apri(programma);
    ASSERT_TRUE(fd);
    const QString altro = dir.percorso(QStringLiteral("altro"));
    scriviScript(altro, "altro");
    ASSERT_EQ(
        std::rename(QFile::encodeName(altro).constData(), QFile::encodeName(programma).constData()),
        0);
    ASSERT_TRUE(AvviaDaDescrittore(fd.fd(), QFile::encodeName(programma)));
    EXPECT_EQ(scrittoNelTubo(), QByteArray("giusto 0\n"));
}

TEST_F(AvvioDaDescrittoreTest, AFileThatCannotRunIsTold)
{
    scriviScript(programma, "mai", 0600);
    const Descrittore fd = apri(programma);
    ASSERT_TRUE(fd);
    EXPECT_FALSE(AvviaDaDescrittore(fd.fd(), QFile::encodeName(programma)));
}

} // namespace
