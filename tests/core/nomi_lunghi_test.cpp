// Archive names are limited in the bytes the file system stores, not in characters: an archive at
// the limit, written in letters of two bytes, is created, compacted, backed up and restored; one
// byte more is refused before anything is made, and a name the file system refuses is told as
// such.

#include "archive/Compattazione.h"
#include "archive/CreazioneArchivio.h"
#include "shared/ArchivioScelto.h"
#include "shared/Backup.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/Ripristino.h"
#include "shared/db/Database.h"
#include "shared/db/LimitiNomi.h"
#include "support/ArchivioTemporaneo.h"
#include "support/ErroreLanciato.h"
#include "support/MovimentiSalvati.h"
#include "support/StatoDelProcesso.h"
#include "support/VariabileSostituita.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A file name of exactly `byte` bytes ending in ".mdb", made of "è" (two bytes each).
QString nomeDiByte(int byte)
{
    const int corpo = byte - 4;
    QString nome(corpo / 2, QChar(0xE8));
    if (corpo % 2 != 0)
        nome += QLatin1Char('a');
    return nome + QStringLiteral(".mdb");
}

// The descriptions of the archive's movements, in the order they were saved.
std::string descrizioni(const QString &archivio)
{
    QStringList d;
    for (const auto &m : movimentiSalvati(archivio))
        d.append(m.movimento.descrizione);
    return d.join(QLatin1Char('|')).toStdString();
}

class NomiLunghi : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraStatoDelProcesso();
        QDir().mkpath(cartella());
    }
    void TearDown() override { AzzeraStatoDelProcesso(); }

    QString cartella() const { return dir.percorso(QStringLiteral("Archivi")); }
    QStringList fileInCartella() const
    {
        return QDir(cartella())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    CartellaTemporanea dir;
    const VariabileSostituita dati{"XDG_DATA_HOME",
                                   QFile::encodeName(dir.percorso(QStringLiteral("dati")))};
};

TEST_F(NomiLunghi, AnArchiveAtTheByteLimitIsCreatedCompactedBackedUpAndRestored)
{
    const QString nome = nomeDiByte(db::LunghezzaMassimaNomeFileArchivio);
    ASSERT_EQ(QFile::encodeName(nome).size(), db::LunghezzaMassimaNomeFileArchivio);
    ASSERT_LT(nome.size(), db::LunghezzaMassimaNomeFileArchivio); // fewer characters than bytes
    const QString archivio = cartella() + QLatin1Char('/') + nome;

    ASSERT_EQ(CreazioneArchivio::PreparaArchivio(archivio), std::nullopt);
    SalvaMovimento(archivio, rigaTipica(), [] { return false; });
    const std::string salvato = rigaTipica().descrizione.toStdString();
    ASSERT_EQ(descrizioni(archivio), salvato);

    EXPECT_EQ(numeroErrore([&] { CompattaSulPosto(archivio); }), 0);
    EXPECT_EQ(descrizioni(archivio), salvato);

    ScegliArchivio(archivio);
    CartellaBackup = dir.percorso(QStringLiteral("copie"));
    const auto mancato = EseguiBackup();
    ASSERT_FALSE(mancato.has_value()) << mancato->descrizione().toStdString();
    const QString backup =
        CartellaBackup + QLatin1Char('/') + NomeFileBackup(QDate::currentDate(), nome);
    EXPECT_EQ(descrizioni(backup), salvato);

    // Restored over an archive that has moved on: the backup's row comes back, the later one
    // stays in the safety copy.
    RigaMovimento dopo = rigaTipica();
    dopo.descrizione = QStringLiteral("dopo il backup");
    SalvaMovimento(archivio, dopo, [] { return false; });
    QString copia;
    EXPECT_EQ(numeroErrore([&] {
                  copia =
                      RipristinaBackup(backup, archivio, dir.percorso(QStringLiteral("sicurezza")));
              }),
              0);
    EXPECT_EQ(descrizioni(archivio), salvato);
    ASSERT_FALSE(copia.isEmpty());
    EXPECT_EQ(descrizioni(copia), salvato + "|dopo il backup");
}

TEST_F(NomiLunghi, OneByteOverIsRefusedWithItsCauseBeforeAnythingIsMade)
{
    const QString archivio =
        cartella() + QLatin1Char('/') + nomeDiByte(db::LunghezzaMassimaNomeFileArchivio + 1);
    const auto errore = CreazioneArchivio::PreparaArchivio(archivio);
    ASSERT_TRUE(errore.has_value());
    EXPECT_EQ(errore->numero(), NumeroErrore::PercorsoNonValido);
    EXPECT_TRUE(errore->descrizione().contains(QStringLiteral("troppo lungo")))
        << errore->descrizione().toStdString();
    QString descrizione;
    EXPECT_EQ(numeroErrore([&] { db::Database::crea(archivio); }, &descrizione),
              NumeroErrore::PercorsoNonValido);
    EXPECT_TRUE(descrizione.contains(archivio)) << descrizione.toStdString();
    EXPECT_EQ(fileInCartella(), QStringList());
}

// 130 letters of two bytes: more than a file name may hold. Neither a creation nor an opening
// passes it off as an archive someone holds (3051) or a missing one (3024).
TEST_F(NomiLunghi, ANameTheFileSystemRefusesIs3044WithItsCause)
{
    const QString archivio =
        cartella() + QLatin1Char('/') + QString(130, QChar(0xE8)) + QStringLiteral(".mdb");
    ASSERT_GT(QFile::encodeName(QFileInfo(archivio).fileName()).size(), NAME_MAX);
    for (const auto &prova : {std::function<void()>([&] { db::Database::crea(archivio); }),
                              std::function<void()>([&] { db::Database::apri(archivio); })}) {
        QString descrizione;
        EXPECT_EQ(numeroErrore(prova, &descrizione), NumeroErrore::PercorsoNonValido);
        EXPECT_TRUE(descrizione.contains(QStringLiteral("troppo lungo")))
            << descrizione.toStdString();
    }
    EXPECT_EQ(fileInCartella(), QStringList());
}

} // namespace
