/*
 * Tests the configuration record's column rules and the logo conversion. LunghezzaMassima supplies
 * each column's maximum length, and ColonneInOrdineDiScrittura supplies the write order. Logos
 * read through BitmapDaFile must come back as BMP bytes, either as stored or converted. Anything
 * that does not decode as an image gives no value. Images are built in memory with a small solid
 * colour, so each test writes only the files it needs.
 */
#include "archive/RecordConfigurazione.h"
#include "settings/LogoConfigurazione.h"
#include "support/ArchivioTemporaneo.h"
#include "support/NomiCasi.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Encodes a 12x9 solid-colour picture in the given Qt image format into a memory buffer; the known
// size lets a converted result be checked against it.
QByteArray immagineIn(const char *formato)
{
    QImage immagine(12, 9, QImage::Format_RGB32);
    immagine.fill(QColor(10, 120, 200));
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, formato);
    return byte;
}

// A column name and the length LunghezzaMassima is expected to report for it.
struct Lunghezza {
    const char *colonna;
    int massimo;
};

class LunghezzeDelleColonne : public ::testing::TestWithParam<Lunghezza> {};

TEST_P(LunghezzeDelleColonne, SonoQuelleDelloSchema)
{
    EXPECT_EQ(LunghezzaMassima(QString::fromLatin1(GetParam().colonna)), GetParam().massimo);
}

// NomeDalTesto names each instance after its column, so a failure shows which column's length
// differs.
INSTANTIATE_TEST_SUITE_P(Configurazione, LunghezzeDelleColonne,
                         ::testing::Values(Lunghezza{"Provincia", 2}, Lunghezza{"RagSociale", 200},
                                           Lunghezza{"PercorsoBackup", 200},
                                           Lunghezza{"prnDocs", 200}, Lunghezza{"Iban", 250},
                                           Lunghezza{"CodiceFiscale", 250},
                                           Lunghezza{"prnDocsPDF", 250},
                                           Lunghezza{"VisualizzaLogo", 0}, Lunghezza{"Logo", 0}),
                         NomeDalTesto<&Lunghezza::colonna>{});

TEST(ColonneConfigurazione, OgniOrdineDiScritturaUnaVolta)
{
    const auto colonne = ColonneInOrdineDiScrittura();
    // 22 columns whose ordineScrittura runs 1 to 22 by position, so no value is missing or
    // repeated; position 9 is therefore the tenth column written.
    ASSERT_EQ(colonne.size(), 22);
    for (qsizetype i = 0; i < colonne.size(); ++i)
        EXPECT_EQ(colonne.at(i).ordineScrittura, i + 1) << colonne.at(i).nome.toStdString();
    EXPECT_EQ(colonne.at(9).nome, QStringLiteral("VisualizzaIntestazione"));
    EXPECT_EQ(colonne.at(11).nome, QStringLiteral("PercorsoBackup"));
    EXPECT_EQ(colonne.at(13).nome, QStringLiteral("prnDocsPDF"));
}

TEST(LogoConfigurazione, UnaBitmapSiTieneComE)
{
    CartellaTemporanea dir;
    QByteArray bitmap = immagineIn("BMP");
    // Trailing bytes would be lost if the file were re-encoded, so equality shows the BMP is kept
    // byte for byte.
    bitmap.append("coda che il lettore ignora");
    scriviFile(dir.percorso(QStringLiteral("logo.bmp")), bitmap);
    EXPECT_EQ(BitmapDaFile(dir.percorso(QStringLiteral("logo.bmp"))), bitmap);
}

TEST(LogoConfigurazione, AltreImmaginiDiventanoBitmap)
{
    CartellaTemporanea dir;
    // A PNG under a JPEG's name: the content decides, not the name.
    scriviFile(dir.percorso(QStringLiteral("logo.jpg")), immagineIn("PNG"));
    const auto bitmap = BitmapDaFile(dir.percorso(QStringLiteral("logo.jpg")));
    ASSERT_TRUE(bitmap.has_value());
    // The BMP signature plus the unchanged 12x9 size show the PNG content was decoded and written
    // out again as a bitmap.
    EXPECT_TRUE(bitmap->startsWith("BM"));
    EXPECT_EQ(QImage::fromData(*bitmap, "BMP").size(), QSize(12, 9));
}

TEST(LogoConfigurazione, CioCheNonEImmagineVieneRifiutato)
{
    CartellaTemporanea dir;
    scriviFile(dir.percorso(QStringLiteral("vuoto.bmp")), QByteArray());
    // Covers an empty file, plain text starting with the BMP signature, and a file that does not
    // exist; each must give no value.
    scriviFile(dir.percorso(QStringLiteral("testo.bmp")), QByteArray("BM ma non davvero"));
    EXPECT_FALSE(BitmapDaFile(dir.percorso(QStringLiteral("vuoto.bmp"))).has_value());
    EXPECT_FALSE(BitmapDaFile(dir.percorso(QStringLiteral("testo.bmp"))).has_value());
    EXPECT_FALSE(BitmapDaFile(dir.percorso(QStringLiteral("manca.bmp"))).has_value());
}

TEST(LogoConfigurazione, IlSegnapostoIncorporatoEUnaBitmapChiara)
{
    const QByteArray segnaposto = SegnapostoIncorporato();
    ASSERT_TRUE(segnaposto.startsWith("BM"));
    const QImage immagine = QImage::fromData(segnaposto, "BMP");
    ASSERT_FALSE(immagine.isNull());
    // A centre-pixel grey level above 200 on the 0 to 255 scale shows the placeholder is light.
    EXPECT_GT(qGray(immagine.pixel(immagine.width() / 2, immagine.height() / 2)), 200);
    EXPECT_TRUE(ImmagineValida(segnaposto));
}

} // namespace
