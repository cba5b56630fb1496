#include "archive/CreazioneArchivio.h"
#include "shared/ArchivioScelto.h"
#include "shared/Backup.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "support/ArchivioTemporaneo.h"
#include "support/StatoDelProcesso.h"
#include "support/VariabileSostituita.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A home of the test's own: the archive a creation falls back to lives under its Documents.
class ArchivioScelto : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraStatoDelProcesso();
        ASSERT_TRUE(QDir().mkpath(casa.percorso(QStringLiteral("Documents/Archivi Contabrio"))));
        CartellaBackup = casa.percorso(QStringLiteral("copie"));
    }
    void TearDown() override { AzzeraStatoDelProcesso(); }

    QStringList copie() const
    {
        return QDir(CartellaBackup).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    CartellaTemporanea casa;
    const VariabileSostituita home{"HOME", casa.cartella().toLocal8Bit()};
    const VariabileSostituita configurazione{
        "XDG_CONFIG_HOME", casa.percorso(QStringLiteral(".config")).toLocal8Bit()};
    const VariabileSostituita dati{"XDG_DATA_HOME",
                                   casa.percorso(QStringLiteral("dati")).toLocal8Bit()};
};

} // namespace

TEST_F(ArchivioScelto, NameAndFolderFollowThePathGivenWhole)
{
    ScegliArchivio(casa.cartella() + QStringLiteral("/"), QStringLiteral("Ditta.mdb"));
    EXPECT_EQ(PercorsoArchivio, casa.percorso(QStringLiteral("Ditta.mdb")));
    ScegliArchivio(casa.percorso(QStringLiteral("altra/Secondo.mdb")));
    EXPECT_EQ(NomeFileArchivio, QStringLiteral("Secondo.mdb"));
    EXPECT_EQ(CartellaFileArchivio, casa.percorso(QStringLiteral("altra")));
}

// A creation sent to the default archive takes its name along: the backup made afterwards is
// named after the archive it copies, not after the one chosen before.
TEST_F(ArchivioScelto, TheBackupAfterAFallBackIsNamedAfterTheDefaultArchive)
{
    ScegliArchivio(casa.percorso(QStringLiteral("manca")), QStringLiteral("Ditta.mdb"));
    CreazioneArchivio::CreaOCompleta();
    const QString predefinito =
        casa.percorso(QStringLiteral("Documents/Archivi Contabrio/Archivio.mdb"));
    ASSERT_EQ(PercorsoArchivio, predefinito);
    EXPECT_EQ(NomeFileArchivio, QStringLiteral("Archivio.mdb"));

    EseguiBackup();
    EXPECT_EQ(copie(),
              QStringList{NomeFileBackup(QDate::currentDate(), QStringLiteral("Archivio.mdb"))});
}
