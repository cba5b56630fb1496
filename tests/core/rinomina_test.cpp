#include "shared/db/Rinomina.h"
#include "support/ArchivioTemporaneo.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

using Spostamento = std::function<int(const QString &da, const QString &a)>;

struct Via {
    const char *nome;
    Spostamento sposta;
};

// Every road a move may take: the flag of the rename where the file system has it, and the two
// fallbacks of file systems without it (network shares).
const Via Vie[] = {
    {"rinomina con il divieto", db::rinominaSenzaSostituire},
    {"collegamento",
     [](const QString &da, const QString &a) {
         return db::rinomina::conCollegamento(QFile::encodeName(da), QFile::encodeName(a));
     }},
    {"controllo e rinomina",
     [](const QString &da, const QString &a) {
         return db::rinomina::dopoControllo(QFile::encodeName(da), QFile::encodeName(a));
     }},
};

} // namespace

TEST(RinominaSenzaSostituire, MovesToAFreeNameAndNeverOverAnExistingFile)
{
    for (const Via &via : Vie) {
        SCOPED_TRACE(via.nome);
        CartellaTemporanea dir;
        const QString da = dir.percorso(QStringLiteral("compatto.mdb"));
        const QString a = dir.percorso(QStringLiteral("Archivio.mdb"));
        scriviFile(da, "nuovo");
        scriviFile(a, "originale");

        EXPECT_EQ(via.sposta(da, a), EEXIST);
        EXPECT_EQ(leggiFile(da), "nuovo");
        EXPECT_EQ(leggiFile(a), "originale");

        ASSERT_TRUE(QFile::remove(a));
        EXPECT_EQ(via.sposta(da, a), 0);
        EXPECT_FALSE(QFileInfo::exists(da));
        EXPECT_EQ(leggiFile(a), "nuovo");

        EXPECT_NE(via.sposta(da, a), 0); // nothing left to move
        EXPECT_EQ(leggiFile(a), "nuovo");
    }
}
