/*
 * Tests LeggiValoreIni and ScriviValoreIni on settings files in a temporary folder. The reading
 * cases check how section and key names match, how blanks and quotes are trimmed, and how text
 * encodings are decoded. The writing cases compare the whole file byte for byte and check that no
 * extra file is left behind. Other cases cover round trips, missing or unwritable paths, read-only
 * files and a file reached through a symbolic link.
 */
#include "shared/FileIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class FileIniTest : public ::testing::Test {
protected:
    // Every file lives in the test's own temporary folder. The name defaults to the settings
    // file's name.
    QString percorso(const QString &nome = QStringLiteral("Contabrio.inf")) const
    {
        return m_cartella.filePath(nome);
    }

    void scrivi(const QByteArray &byte, const QString &nome = QStringLiteral("Contabrio.inf"))
    {
        QFile file(percorso(nome));
        // A failed ASSERT here returns only from this helper, and the test is still marked as
        // failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(byte), byte.size());
    }

    QByteArray contenuto(const QString &nome = QStringLiteral("Contabrio.inf")) const
    {
        QFile file(percorso(nome));
        // An unreadable or missing file gives empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_cartella;
};

// ---------------------------------------------------------------------------------------------
// Reading

struct CasoLettura {
    const char *nome;
    QByteArray file;
    const char *sezione;
    const char *chiave;
    QString atteso;
};

// Prints only the case name, so gtest output shows "SectionAndKeyIgnoreCase" and not the raw
// bytes.
void PrintTo(const CasoLettura &c, std::ostream *os)
{
    *os << c.nome;
}

class LetturaIni : public FileIniTest, public ::testing::WithParamInterface<CasoLettura> {};

TEST_P(LetturaIni, ReadsAsWindowsProfileFunctions)
{
    const CasoLettura &c = GetParam();
    scrivi(c.file);
    EXPECT_EQ(LeggiValoreIni(percorso(), QString::fromUtf8(c.sezione), QString::fromUtf8(c.chiave)),
              c.atteso);
}

// Names match whatever their case, and blanks around names and values are dropped. Quotes are
// stripped only when the same kind of quote opens and closes the value. Only the first matching
// section, and within it the first matching key, count. A BOM marks UTF-8, and other files are
// decoded as single-byte text.
const CasoLettura casiLettura[] = {
    {"SectionAndKeyIgnoreCase", "[Database]\nPercorso=/dati\n", "DATABASE", "percorso",
     QStringLiteral("/dati")},
    {"BlanksAroundNamesAndValueTrimmed", "  [ Database ]  \n\t Percorso  =  /a b \t\n", "Database",
     "Percorso", QStringLiteral("/a b")},
    {"GivenNamesTrimmed", "[Database]\nPercorso=x\n", " Database ", " Percorso ",
     QStringLiteral("x")},
    {"DoubleQuotesStripped", "[S]\nK=\"  x  \"\n", "S", "K", QStringLiteral("  x  ")},
    {"SingleQuotesStripped", "[S]\nK='x'\n", "S", "K", QStringLiteral("x")},
    {"UnmatchedQuoteKept", "[S]\nK=\"x'\n", "S", "K", QStringLiteral("\"x'")},
    {"LoneQuoteKept", "[S]\nK=\"\n", "S", "K", QStringLiteral("\"")},
    {"InnerQuotesKept", "[S]\nK=a \"b\" c\n", "S", "K", QStringLiteral("a \"b\" c")},
    {"EqualsInValue", "[S]\nK=a=b\n", "S", "K", QStringLiteral("a=b")},
    {"EmptyValue", "[S]\nK=\n", "S", "K", QString()},
    {"CrLfLines", "[A]\r\nx=1\r\n[S]\r\nK=due\r\n", "S", "K", QStringLiteral("due")},
    {"MissingSection", "[A]\nK=1\n", "S", "K", QString()},
    {"MissingKey", "[S]\nAltro=1\n", "S", "K", QString()},
    {"KeyOfAnotherSection", "[A]\nK=1\n[S]\nX=2\n", "S", "K", QString()},
    {"KeyBeforeAnySection", "K=1\n[S]\nX=2\n", "S", "K", QString()},
    {"CommentIsNotTheKey", "[S]\n;K=1\n", "S", "K", QString()},
    {"FirstKeyOfTwoCounts", "[S]\nK=primo\nk=secondo\n", "S", "K", QStringLiteral("primo")},
    {"OnlyFirstSectionOfTwoCounts", "[S]\nA=1\n[s]\nK=2\n", "S", "K", QString()},
    {"Utf8WithBom", "\xEF\xBB\xBF[S]\nK=Citt\xC3\xA0\n", "S", "K", QStringLiteral("Città")},
    {"Latin1File", "[S]\nK=Citt\xE0 \xA7\n", "S", "K", QStringLiteral("Città §")},
    {"WindowsAnsiFile", "[S]\nK=\x80 5\x96pi\xF9\n", "S", "K", QStringLiteral("€ 5–più")},
    {"EmptyFile", "", "S", "K", QString()},
};

// Each instance is named after the case's nome field.
INSTANTIATE_TEST_SUITE_P(FileIni, LetturaIni, ::testing::ValuesIn(casiLettura),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(FileIniTest, MissingOrUnreadableFileReadsEmpty)
{
    EXPECT_EQ(LeggiValoreIni(percorso(QStringLiteral("nessuno.inf")), QStringLiteral("S"),
                             QStringLiteral("K")),
              QString());
    // Passing a folder instead of a file also reads as empty.
    EXPECT_EQ(LeggiValoreIni(m_cartella.path(), QStringLiteral("S"), QStringLiteral("K")),
              QString());
}

TEST_F(FileIniTest, LongValueComesBackCutTo255Characters)
{
    // Builds a 300-character value by repeating the letters a to z.
    QString lungo;
    for (int i = 0; i < 300; ++i)
        lungo += QChar(u'a' + i % 26);
    ScriviValoreIni(percorso(), QStringLiteral("S"), QStringLiteral("K"), lungo);

    // The whole value is written, and only the read cuts it to its first 255 characters.
    EXPECT_TRUE(contenuto().contains(lungo.toUtf8())) << "the whole value is stored";
    EXPECT_EQ(LeggiValoreIni(percorso(), QStringLiteral("S"), QStringLiteral("K")),
              lungo.left(255));
}

// ---------------------------------------------------------------------------------------------
// Writing

struct CasoScrittura {
    const char *nome;
    std::optional<QByteArray> prima; // nothing: the file does not exist
    const char *sezione;
    const char *chiave;
    QString valore;
    QByteArray dopo;
};

void PrintTo(const CasoScrittura &c, std::ostream *os)
{
    *os << c.nome;
}

class ScritturaIni : public FileIniTest, public ::testing::WithParamInterface<CasoScrittura> {};

TEST_P(ScritturaIni, ChangesOnlyTheKeyLine)
{
    const CasoScrittura &c = GetParam();
    if (c.prima)
        scrivi(*c.prima);
    ScriviValoreIni(percorso(), QString::fromUtf8(c.sezione), QString::fromUtf8(c.chiave),
                    c.valore);
    EXPECT_EQ(contenuto(), c.dopo);
    // The folder must hold only the settings file, including hidden files, after the write.
    EXPECT_EQ(QDir(m_cartella.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Contabrio.inf")})
        << "no temporary file is left behind";
}

// A replaced line keeps its indent but loses the blanks around "=" and any trailing comment. A new
// key goes after the section's last non-blank line, and a new section follows a blank line at the
// end. CRLF line ends and the BOM are kept. A Latin-1 file stays Latin-1 while the new text fits
// in it, and is otherwise rewritten whole as UTF-8.
const CasoScrittura casiScrittura[] = {
    {"CreatesFile", std::nullopt, "Database", "Percorso", QStringLiteral("/dati"),
     "[Database]\nPercorso=/dati\n"},
    {"FillsEmptyFile", QByteArray(), "S", "K", QStringLiteral("v"), "[S]\nK=v\n"},
    {"ReplacesValueKeepingTheRest",
     "; note\n[A]\nx = 1\n\n[S]\n  Chiave = vecchio ; c\naltra=2\n[Z]\nz=3", "S", "Chiave",
     QStringLiteral("nuovo"), "; note\n[A]\nx = 1\n\n[S]\n  Chiave=nuovo\naltra=2\n[Z]\nz=3"},
    {"KeepsStoredSpellingOfNames", "[Database]\nPercorso=a\n", "DATABASE", "percorso",
     QStringLiteral("b"), "[Database]\nPercorso=b\n"},
    {"SameValueLeavesLineUntouched", "[S]\n K = v \n", "S", "K", QStringLiteral("v"),
     "[S]\n K = v \n"},
    {"AddsKeyAfterLastLineOfSection", "[S]\na=1\n\n[T]\nb=2\n", "S", "K", QStringLiteral("v"),
     "[S]\na=1\nK=v\n\n[T]\nb=2\n"},
    {"AddsKeyWhenFileLacksFinalLineEnd", "[S]\na=1", "S", "K", QStringLiteral("v"),
     "[S]\na=1\nK=v\n"},
    {"AddsSectionAtEnd", "[A]\nx=1\n", "S", "K", QStringLiteral("v"), "[A]\nx=1\n\n[S]\nK=v\n"},
    {"AddsSectionWhenFileLacksFinalLineEnd", "[A]\nx=1", "S", "K", QStringLiteral("v"),
     "[A]\nx=1\n\n[S]\nK=v\n"},
    {"KeepsCrLfLineEnds", "[A]\r\nx=1\r\n", "S", "K", QStringLiteral("v"),
     "[A]\r\nx=1\r\n\r\n[S]\r\nK=v\r\n"},
    {"WritesIntoFirstOfTwoSections", "[S]\na=1\n[S]\nK=2\n", "S", "K", QStringLiteral("v"),
     "[S]\na=1\nK=v\n[S]\nK=2\n"},
    {"LineBreaksBecomeBlanks", std::nullopt, "S", "K", QStringLiteral("a\r\nb\nc\rd"),
     "[S]\nK=a b c d\n"},
    {"KeepsBom", "\xEF\xBB\xBF[S]\nK=1\n", "S", "K", QStringLiteral("2"), "\xEF\xBB\xBF[S]\nK=2\n"},
    {"WritesUtf8", std::nullopt, "S", "K", QStringLiteral("Città"), "[S]\nK=Citt\xC3\xA0\n"},
    {"Latin1FileStaysLatin1", "[S]\nnome=Citt\xE0\n", "S", "K", QStringLiteral("perché"),
     "[S]\nnome=Citt\xE0\nK=perch\xE9\n"},
    {"Latin1FileBecomesUtf8ForForeignText", "[S]\nnome=Citt\xE0\n", "S", "K", QStringLiteral("Ω"),
     "[S]\nnome=Citt\xC3\xA0\nK=\xCE\xA9\n"},
};

INSTANTIATE_TEST_SUITE_P(FileIni, ScritturaIni, ::testing::ValuesIn(casiScrittura),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(FileIniTest, WrittenValueIsReadBackByAFreshCall)
{
    const struct {
        QString scritto;
        QString letto;
    } casi[] = {
        {QStringLiteral("/home/u/Archivi Contabrio"), QStringLiteral("/home/u/Archivi Contabrio")},
        {QStringLiteral("  spazi  "), QStringLiteral("spazi")},
        {QStringLiteral("\"tra virgolette\""), QStringLiteral("tra virgolette")},
        {QStringLiteral("riga1\nriga2"), QStringLiteral("riga1 riga2")},
        {QString(), QString()},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.scritto.toStdString());
        // Every pass writes the same key, and the read uses different letter case for the names.
        ScriviValoreIni(percorso(), QStringLiteral("Database"), QStringLiteral("Percorso"),
                        c.scritto);
        EXPECT_EQ(
            LeggiValoreIni(percorso(), QStringLiteral("database"), QStringLiteral("PERCORSO")),
            c.letto);
    }
    // The key appears once in the file, so each write replaced the line instead of adding a new
    // one.
    EXPECT_EQ(contenuto().count("Percorso"), 1) << "every write reused the one key";
}

TEST_F(FileIniTest, UnwritablePathIsSilentlyIgnored)
{
    const QString senzaCartella = percorso(QStringLiteral("manca/Contabrio.inf"));
    // A path inside a missing folder writes nothing and creates no folder.
    ScriviValoreIni(senzaCartella, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(senzaCartella).path())) << "no folder is created";

    // Writing to a path that is a folder leaves the folder in place.
    ScriviValoreIni(m_cartella.path(), QStringLiteral("S"), QStringLiteral("K"),
                    QStringLiteral("v"));
    EXPECT_TRUE(QFileInfo(m_cartella.path()).isDir());
}

TEST_F(FileIniTest, ReadOnlyFileIsNotRewritten)
{
    scrivi("[S]\nK=1\n");
    QFile::setPermissions(percorso(), QFile::ReadOwner);
    // Some users, such as root, can write even after the permission is removed, so the check would
    // prove nothing.
    if (QFileInfo(percorso()).isWritable())
        GTEST_SKIP() << "the user may write any file (running as root)";
    ScriviValoreIni(percorso(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2"));
    EXPECT_EQ(contenuto(), QByteArray("[S]\nK=1\n"));
}

// A settings file shared through a link stays shared: the file the link leads to is rewritten,
// whole and through a name of its own, and nothing else is left in either folder.
TEST_F(FileIniTest, AFileReachedThroughALinkIsWrittenWhereTheLinkLeads)
{
    QTemporaryDir altrove;
    const QString condiviso = altrove.filePath(QStringLiteral("Contabrio.inf"));
    {
        QFile file(condiviso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[S]\nK=1\n");
    }
    // The settings file in the test folder is a symbolic link to the shared file.
    ASSERT_TRUE(QFile::link(condiviso, percorso()));
    ScriviValoreIni(percorso(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2"));
    // The link survives the write, and the new value reaches the file the link points to.
    EXPECT_TRUE(QFileInfo(percorso()).isSymLink());
    EXPECT_EQ(LeggiValoreIni(condiviso, QStringLiteral("S"), QStringLiteral("K")),
              QStringLiteral("2"));
    EXPECT_EQ(QDir(altrove.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Contabrio.inf")});
    // QDir::System also lists broken links, so the check would catch a leftover link.
    EXPECT_EQ(QDir(m_cartella.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Contabrio.inf")});
}

} // namespace
