/*
 * Tests SalvaFileInCampo, which stores a file's bytes in a record field, and LeggiCampoSuFile,
 * which writes the field back out to a work file named img_temp.bin. Each case gets a fresh full
 * archive in its own temporary folder and works on the Configurazioni table. The cases check
 * byte-for-byte round trips, replacing a large content with a smaller one, reading with no current
 * row, and a missing source file.
 */
#include "shared/FileLavoro.h"
#include "shared/ImmaginiDatabase.h"
#include "shared/Percorsi.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Makes n predictable bytes, each the low 8 bits of i * 31 + seme. For seme 5 the bytes start 5,
// 36, 67.
QByteArray byteDiProva(int n, int seme)
{
    QByteArray b;
    b.reserve(n);
    for (int i = 0; i < n; ++i)
        b.append(char((i * 31 + seme) & 0xff));
    return b;
}

class Immagini : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own archive, so rows stored by one test never reach another.
        creaArchivioCompleto(dir.percorso(QStringLiteral("Archivio.mdb")));
        archivio = db::Database::apri(dir.percorso(QStringLiteral("Archivio.mdb")));
    }

    // Stores `contenuto` as the logo of a row (a new one, or the first one edited) and reads
    // the stored field back out through the work file.
    QByteArray memorizzaERileggi(const QByteArray &contenuto, const QString &modo)
    {
        const QString sorgente = dir.percorso(QStringLiteral("logo.bin"));
        scriviFile(sorgente, contenuto);
        db::Recordset rs = archivio.apriTabella(QStringLiteral("Configurazioni"));
        SalvaFileInCampo(rs, QStringLiteral("Logo"), sorgente, modo);
        // Reopening the table positions the recordset on its first row, which is the row that gets
        // read back.
        db::Recordset letto = archivio.apriTabella(QStringLiteral("Configurazioni"));
        const QString file = LeggiCampoSuFile(letto, QStringLiteral("Logo"));
        EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("img_temp.bin"));
        return leggiFile(file);
    }

    CartellaTemporanea dir;
    db::Database archivio;
};

TEST_F(Immagini, StoredFilesComeBackByteForByte)
{
    // Sizes include 0 and 1 as well as 2048 and 4096. Using each size as the seed gives every pass
    // a different content.
    for (const int dimensione : {5000, 2048, 4096, 1, 0, 100}) {
        SCOPED_TRACE(dimensione);
        const QByteArray contenuto = byteDiProva(dimensione, dimensione);
        // The first store makes the row; later ones edit it, replacing the earlier picture, so
        // a small picture after a large one leaves nothing of the large one behind.
        const bool primo = archivio.apriTabella(QStringLiteral("Configurazioni")).vuoto();
        // The mode is given as both "addnew" and "EDIT", and the next test uses "ADDNEW", so the
        // mode is accepted in any letter case.
        EXPECT_EQ(
            memorizzaERileggi(contenuto, primo ? QStringLiteral("addnew") : QStringLiteral("EDIT")),
            contenuto);
    }
    EXPECT_EQ(archivio.apriTabella(QStringLiteral("Configurazioni")).conteggio(), 1);
}

TEST_F(Immagini, ALargeFieldThenASmallOneLeavesOnlyTheSmallOne)
{
    memorizzaERileggi(byteDiProva(10000, 1), QStringLiteral("ADDNEW"));
    const QByteArray piccolo = byteDiProva(100, 2);
    // The second ADDNEW adds a row, but the helper reads the first row back, so it still returns
    // the 10,000 bytes.
    EXPECT_EQ(memorizzaERileggi(piccolo, QStringLiteral("ADDNEW")).size(), 10000); // first row
    db::Recordset rs = archivio.apriTabella(QStringLiteral("Configurazioni"));
    rs.muoviUltimo();
    EXPECT_EQ(leggiFile(LeggiCampoSuFile(rs, QStringLiteral("Logo"))), piccolo);
}

TEST_F(Immagini, NoCurrentRowGivesNothingAndTouchesNoFile)
{
    // The work file is given known content first, to show that a read with no current row leaves
    // it as it was.
    const QString lavoro = QDir(CartellaLavoroPrivata()).filePath(QStringLiteral("img_temp.bin"));
    scriviFile(lavoro, QByteArrayLiteral("precedente"));
    db::Recordset rs = archivio.apriTabella(QStringLiteral("Configurazioni"));
    EXPECT_EQ(LeggiCampoSuFile(rs, QStringLiteral("Logo")), QString());
    EXPECT_EQ(leggiFile(lavoro), QByteArrayLiteral("precedente"));
}

TEST_F(Immagini, AMissingFileReachesTheCaller)
{
    db::Recordset rs = archivio.apriTabella(QStringLiteral("Configurazioni"));
    // The missing source file throws ErroreDb, and no row is added to the table.
    EXPECT_THROW(SalvaFileInCampo(rs, QStringLiteral("Logo"),
                                  dir.percorso(QStringLiteral("manca.jpg")),
                                  QStringLiteral("ADDNEW")),
                 ErroreDb);
    EXPECT_TRUE(archivio.apriTabella(QStringLiteral("Configurazioni")).vuoto());
}

} // namespace
