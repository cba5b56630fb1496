/*
 * Checks the program's text order three ways. A table of pairs fixes the dictionary order: case is
 * ignored, accents still separate otherwise equal texts, and the QString and UTF-8 paths must
 * agree in both directions. Random texts then check that the order is total: it is antisymmetric,
 * it is zero only when the case-folded texts match, and it is transitive, with the fast byte path
 * matching the full one. Last, an archive whose index was built in an older order is opened and
 * must come out reindexed once, with its collation version recorded, while later opens rewrite
 * nothing.
 */
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"
#include "shared/db/Recordset.h"
#include "shared/db/Sqlite.h"
#include "support/ArchivioTemporaneo.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

namespace {

// Reduces a comparison result to -1, 0 or 1, so the tests compare signs and never magnitudes: 7
// gives 1 - 0 = 1, -3 gives 0 - 1 = -1.
int segno(int v)
{
    return (v > 0) - (v < 0);
}

// One row of the order table; nome becomes the gtest case name, so it keeps to letters, digits and
// underscores.
struct CasoOrdine {
    const char *nome;
    const char *a;
    const char *b;
    int atteso; // sign of the comparison of a with b
};

class OrdineItaliano : public ::testing::TestWithParam<CasoOrdine> {};

TEST_P(OrdineItaliano, ConfrontaComeUnDizionario)
{
    // Each pair is checked as given, swapped with the sign expected to flip, and through the full
    // UTF-8 comparison on the encoded bytes.
    const CasoOrdine &c = GetParam();
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    EXPECT_EQ(segno(db::confrontaTesti(a, b)), c.atteso);
    EXPECT_EQ(segno(db::confrontaTesti(b, a)), -c.atteso);
    EXPECT_EQ(segno(db::confrontaUtf8Completo(a.toUtf8(), b.toUtf8())), c.atteso);
}

INSTANTIATE_TEST_SUITE_P(
    Collazione, OrdineItaliano,
    ::testing::Values(CasoOrdine{"accentata_maiuscola_con_la_e", "Èlite", "Enoteca", -1},
                      CasoOrdine{"accentata_prima_della_zeta", "è", "Zucca", -1},
                      CasoOrdine{"a_accentata_con_la_a", "àncora", "Banca", -1},
                      CasoOrdine{"a_accentata_dopo_ab", "àz", "ab", 1},
                      CasoOrdine{"maiuscole_ignorate", "CAFFÈ", "caffè", 0},
                      CasoOrdine{"maiuscole_ignorate_ascii", "Banca", "bANCA", 0},
                      CasoOrdine{"accento_distinto_per_uguaglianza", "e", "è", -1},
                      CasoOrdine{"accento_dopo_la_forma_semplice", "perche", "perché", -1},
                      CasoOrdine{"grave_e_acuto_distinti", "è", "é", -1},
                      CasoOrdine{"prefisso_prima", "Caff", "Caffè", -1},
                      CasoOrdine{"lettere_prima_degli_accenti", "Caffè", "Caffea", -1},
                      CasoOrdine{"accento_scomposto_con_la_lettera", "e\xcc\x80z", "f", -1},
                      CasoOrdine{"vuoto_prima", "", "a", -1},
                      CasoOrdine{"cifre_prima_delle_lettere", "1", "a", -1}),
    [](const ::testing::TestParamInfo<CasoOrdine> &i) { return std::string(i.param.nome); });

// Random texts over a small alphabet mixing plain, accented and upper-case letters, so that
// near-ties (same letters, different accents or case) are frequent.
QStringList testiCasuali(int quanti, std::mt19937 &g, bool soloAscii)
{
    // The mixed alphabet also holds a space, a digit, a hyphen and a combining mark, so ties
    // between letters and non-letters are exercised too; the ASCII one feeds the fast byte path.
    static const QString misto = QString::fromUtf8("aAeEiozZ èÈéàÀòù1-\u0301");
    static const QString ascii = QStringLiteral("aAbBeEzZ 1-~");
    const QString &alfabeto = soloAscii ? ascii : misto;
    // Lengths run from 0 to 5, so empty texts and short shared prefixes come up often.
    std::uniform_int_distribution<int> lunghezza(0, 5), lettera(0, int(alfabeto.size()) - 1);
    QStringList testi;
    for (int i = 0; i < quanti; ++i) {
        QString t;
        for (int n = lunghezza(g); n > 0; --n)
            t += alfabeto.at(lettera(g));
        testi << t;
    }
    return testi;
}

TEST(Collazione, EUnOrdineTotaleSuTestiMisti)
{
    // A fixed seed makes a failure repeat exactly: 60 texts give 3600 ordered pairs and 216000
    // triples.
    std::mt19937 g(19);
    const QStringList testi = testiCasuali(60, g, false);
    for (const QString &a : testi)
        for (const QString &b : testi) {
            const int ab = segno(db::confrontaTesti(a, b));
            ASSERT_EQ(ab, -segno(db::confrontaTesti(b, a))) << a.toStdString() << b.toStdString();
            // Equal only when the case-folded texts are equal: case alone never separates two
            // texts, and an accent always does.
            ASSERT_EQ(ab == 0, a.toCaseFolded() == b.toCaseFolded())
                << a.toStdString() << " / " << b.toStdString();
            for (const QString &c : testi)
                if (ab <= 0 && segno(db::confrontaTesti(b, c)) <= 0) {
                    ASSERT_LE(db::confrontaTesti(a, c), 0)
                        << a.toStdString() << " " << b.toStdString() << " " << c.toStdString();
                }
        }
}

TEST(Collazione, LaViaRapidaAsciiDaLoStessoOrdine)
{
    std::mt19937 g(7);
    const QStringList testi = testiCasuali(400, g, true);
    // Only neighbours in the generated list are compared, 399 pairs, because random neighbours
    // already cover every mix of letters in the ASCII alphabet.
    for (qsizetype i = 1; i < testi.size(); ++i) {
        const QByteArray a = testi.at(i - 1).toUtf8(), b = testi.at(i).toUtf8();
        // The fast comparison takes raw bytes with explicit lengths, so the QByteArray data is
        // read as unsigned bytes.
        const auto *pa = reinterpret_cast<const unsigned char *>(a.constData());
        const auto *pb = reinterpret_cast<const unsigned char *>(b.constData());
        ASSERT_EQ(segno(db::confrontaUtf8Rapido(pa, int(a.size()), pb, int(b.size()))),
                  segno(db::confrontaUtf8Completo(a, b)))
            << a.constData() << " / " << b.constData();
    }
}

// The indexes' comparison settles most pairs at their first differing byte; on texts that start
// alike and then part with accents, combining marks or case, it must still agree with the full
// comparison.
TEST(Collazione, LaViaRapidaDegliIndiciDaLoStessoOrdineSuTestiMisti)
{
    std::mt19937 g(23);
    QStringList testi = testiCasuali(120, g, false);
    // Each extra suffix is added twice, behind "Rossi" and "rossi", so many pairs share a long
    // prefix and differ only in case before the accents.
    for (const QString &t : testiCasuali(40, g, false))
        testi << QStringLiteral("Rossi") + t << QStringLiteral("rossi") + t;
    for (const QString &x : testi)
        for (const QString &y : testi) {
            const QByteArray a = x.toUtf8(), b = y.toUtf8();
            const auto *pa = reinterpret_cast<const unsigned char *>(a.constData());
            const auto *pb = reinterpret_cast<const unsigned char *>(b.constData());
            ASSERT_EQ(segno(db::confrontaUtf8Rapido(pa, int(a.size()), pb, int(b.size()))),
                      segno(db::confrontaUtf8Completo(a, b)))
                << a.constData() << " / " << b.constData();
        }
}

// The order the archives' indexes were built with before: case folded, then code points.
int ordineVecchio(void *, int n1, const void *v1, int n2, const void *v2)
{
    // The first parameter is SQLite's user-data pointer, which this comparison does not need; Qt's
    // case-insensitive compare orders accented letters by code point, after z.
    const QString a = QString::fromUtf8(static_cast<const char *>(v1), n1);
    const QString b = QString::fromUtf8(static_cast<const char *>(v2), n2);
    return a.compare(b, Qt::CaseInsensitive);
}

QStringList ordinatiDallIndice(db::Database &archivio)
{
    QStringList visti;
    // INDEXED BY makes SQLite read through VociNome and fail if it is missing, so the order seen
    // is the one stored in the index.
    db::Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT Nome FROM Voci INDEXED BY VociNome ORDER BY Nome"));
    for (; !rs.eof(); rs.muoviSuccessivo())
        visti << rs.campo(QStringLiteral("Nome")).toString();
    return visti;
}

TEST(Collazione, UnArchivioConLOrdineVecchioVieneReindicizzatoUnaVolta)
{
    CartellaTemporanea dir;
    const QString percorso = dir.percorso(QStringLiteral("Vecchio.mdb"));
    db::Database::crea(percorso).chiudi();
    {
        // Built as an older program did: indexes in the old order, no collation version.
        sqlite3 *grezza = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(percorso).constData(), &grezza), SQLITE_OK);
        db::ConnessionePtr c(grezza);
        // The collation name is bound to the old comparison, so the index below is written in the
        // old order.
        sqlite3_create_collation_v2(grezza, db::NomeCollazione, SQLITE_UTF8, nullptr, ordineVecchio,
                                    nullptr);
        // User version 0 marks an archive with no collation version, the case that has to be
        // reindexed.
        db::eseguiSql(grezza, QStringLiteral("PRAGMA user_version = 0"));
        db::eseguiSql(grezza, QStringLiteral("CREATE TABLE Voci (Nome TEXT COLLATE %1)")
                                  .arg(QLatin1String(db::NomeCollazione)));
        db::eseguiSql(grezza, QStringLiteral("CREATE INDEX VociNome ON Voci (Nome)"));
        for (const char *nome : {"Zucca", "Èlite", "Banca", "àncora", "Enoteca"})
            db::eseguiSql(grezza, QStringLiteral("INSERT INTO Voci VALUES (?)"),
                          {QString::fromUtf8(nome)});
    }
    // In the old order àncora and Èlite would come after Zucca, since their first letters sort
    // above z; getting them in dictionary position shows that the index was rebuilt.
    const QStringList attesi = {QStringLiteral("àncora"), QStringLiteral("Banca"),
                                QStringLiteral("Èlite"), QStringLiteral("Enoteca"),
                                QStringLiteral("Zucca")};
    db::Database archivio = db::Database::apri(percorso);
    EXPECT_EQ(ordinatiDallIndice(archivio), attesi);
    archivio.chiudi();
    {
        sqlite3 *grezza = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(percorso).constData(), &grezza), SQLITE_OK);
        db::ConnessionePtr c(grezza);
        // integrity_check walks the index with its collation, so the program's functions are
        // registered on this raw connection first.
        db::registraFunzioni(grezza);
        EXPECT_EQ(db::valoreSingolo(grezza, QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        // The collation version is read from the low byte of user_version only.
        EXPECT_EQ(db::valoreSingolo(grezza, QStringLiteral("PRAGMA user_version")).toInt() & 0xFF,
                  db::VersioneCollazione);
    }

    // Opened again, nothing is rebuilt: the file stays as the first open left it.
    const QByteArray dopoLaPrima = leggiFile(percorso);
    // Comparing every byte of the file shows that the second open rebuilt and stamped nothing.
    db::Database::apri(percorso).chiudi();
    EXPECT_EQ(leggiFile(percorso), dopoLaPrima);
}

TEST(Collazione, UnArchivioNuovoNasceConLaVersioneCorrente)
{
    CartellaTemporanea dir;
    const QString percorso = dir.percorso(QStringLiteral("Nuovo.mdb"));
    // A new archive is created already stamped with the current version, so its first open must
    // leave every byte as it was.
    db::Database::crea(percorso).chiudi();
    const QByteArray prima = leggiFile(percorso);
    db::Database::apri(percorso).chiudi();
    EXPECT_EQ(leggiFile(percorso), prima);
}

} // namespace
