/*
 * Tests path helpers with HOME and the XDG folders redirected to a temporary folder.
 * PercorsoSpeciale resolves a few exact names from user-dirs.dirs or the usual defaults,
 * CartellaLavoro makes the program's data folder, and PercorsoLocale maps Windows paths under
 * home. The folder chooser is replaced, through Percorsi::impostaSceltaCartella, by a scripted
 * answer to check what SfogliaCartella and SelezionaCartella return and which folder they open on.
 */
#include "shared/Percorsi.h"
#include "shared/db/ErroreDb.h"
#include "support/VariabileSostituita.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points HOME and the XDG folders at a temporary folder, and puts them back afterwards.
class CasaTemporanea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_casa.isValid()); }

    QString casa() const { return m_casa.path(); }

    // Writes user-dirs.dirs inside the .config folder that XDG_CONFIG_HOME points at, so the
    // special folders are read from it.
    void cartelleUtente(const QByteArray &testo)
    {
        ASSERT_TRUE(QDir().mkpath(casa() + QStringLiteral("/.config")));
        QFile file(casa() + QStringLiteral("/.config/user-dirs.dirs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testo);
    }

private:
    // Declared first so the folder exists when the members below read casa(); members are
    // destroyed in reverse order, so the variables are put back before the folder is removed.
    QTemporaryDir m_casa;
    const VariabileSostituita m_home{"HOME", casa().toLocal8Bit()};
    const VariabileSostituita m_configurazione{"XDG_CONFIG_HOME",
                                               (casa() + QStringLiteral("/.config")).toLocal8Bit()};
    const VariabileSostituita m_dati{"XDG_DATA_HOME",
                                     (casa() + QStringLiteral("/.local/share")).toLocal8Bit()};
};

// ---------------------------------------------------------------------------------------------
// Special folders

TEST_F(CasaTemporanea, SpecialFoldersFollowTheUserDirsWithoutTrailingSeparator)
{
    // The trailing slash on the desktop entry is dropped, and CartellaProgrammi, absent from the
    // file, becomes "Program Files" under home.
    cartelleUtente("XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n"
                   "XDG_DESKTOP_DIR=\"$HOME/Scrivania/\"\n");
    EXPECT_EQ(PercorsoSpeciale(nullptr, QStringLiteral("CartellaDocumenti")),
              casa() + QStringLiteral("/Documenti"));
    EXPECT_EQ(PercorsoSpeciale(nullptr, QStringLiteral("Desktop")),
              casa() + QStringLiteral("/Scrivania"));
    EXPECT_EQ(PercorsoSpeciale(nullptr, QStringLiteral("CartellaProgrammi")),
              casa() + QStringLiteral("/Program Files"));
}

TEST_F(CasaTemporanea, SpecialFoldersWithoutUserDirsAreTheUsualOnes)
{
    // With no user-dirs file, the English default names under home are used.
    EXPECT_EQ(PercorsoSpeciale(nullptr, QStringLiteral("CartellaDocumenti")),
              casa() + QStringLiteral("/Documents"));
    EXPECT_EQ(PercorsoSpeciale(nullptr, QStringLiteral("Desktop")),
              casa() + QStringLiteral("/Desktop"));
}

TEST(PercorsoSpeciale, OtherNamesAreATypeMismatch)
{
    // Names must match exactly: other case, a trailing blank, a translated name or empty all
    // raise.
    for (const char *nome :
         {"desktop", "DESKTOP", "cartelladocumenti", "CartellaDocumenti ", "Documenti", ""}) {
        SCOPED_TRACE(nome);
        try {
            PercorsoSpeciale(nullptr, QString::fromUtf8(nome));
            ADD_FAILURE() << "no error raised";
        } catch (const ErroreDb &e) {
            EXPECT_EQ(e.numero(), NumeroErrore::TipoNonCorrispondente);
            // The numeric value of the error is checked as well as its name.
            EXPECT_EQ(e.numero(), 13);
        }
    }
}

TEST_F(CasaTemporanea, WorkFolderIsTheProgramsOwnAndExists)
{
    // The application name is set only around the call and then restored, so later tests see the
    // earlier one; the folder is made under XDG_DATA_HOME.
    const QString primaNome = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Contabrio"));
    const QString cartella = CartellaLavoro();
    QCoreApplication::setApplicationName(primaNome);

    EXPECT_EQ(cartella, casa() + QStringLiteral("/.local/share/Contabrio"));
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}

// ---------------------------------------------------------------------------------------------
// Windows paths of fixed texts and old settings

TEST_F(CasaTemporanea, WindowsDrivePathsMapUnderHome)
{
    // A drive letter of either case, with either separator, maps under home. Relative paths only
    // get their separators turned, absolute local and network paths are kept as they are, and
    // empty stays empty.
    const struct {
        const char *windows;
        const char *locale; // "~" stands for the home folder
    } casi[] = {
        {"C:\\QBShared", "~/QBShared"},
        {"c:\\BackupContabrio\\", "~/BackupContabrio/"},
        {"C:\\Program Files\\Contabrio\\Archivio.mdb", "~/Program Files/Contabrio/Archivio.mdb"},
        {"C:/QBShared", "~/QBShared"},
        {"D:\\Dati", "~/Dati"},
        {"C:\\", "~/"},
        {"C:", "~"},
        {"\\Cartella", "~/Cartella"},
        {"Archivi Contabrio\\Prova.mdb", "Archivi Contabrio/Prova.mdb"},
        {"/srv/archivi/Prova.mdb", "/srv/archivi/Prova.mdb"},
        {"\\\\server\\condivisa\\Prova.mdb", "\\\\server\\condivisa\\Prova.mdb"},
        {"", ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.windows);
        QString atteso = QString::fromUtf8(c.locale);
        // "~" in the expected text becomes the temporary home.
        if (atteso.startsWith(QLatin1Char('~')))
            atteso.replace(0, 1, casa());
        EXPECT_EQ(PercorsoLocale(QString::fromUtf8(c.windows)), atteso);
    }
}

// ---------------------------------------------------------------------------------------------
// Folder chooser

// Answers the chooser with a scripted path and records what it was asked.
class SceltaScriptata {
public:
    // The lambda captures this, so copying is deleted and the destructor puts back an empty
    // chooser before the object goes away.
    explicit SceltaScriptata(QString risposta)
        : m_risposta(std::move(risposta))
    {
        Percorsi::impostaSceltaCartella(
            [this](QWidget *, const QString &titolo, const QString &inizio) {
                ++chiamate;
                ultimoTitolo = titolo;
                ultimoInizio = inizio;
                return m_risposta;
            });
    }
    ~SceltaScriptata() { Percorsi::impostaSceltaCartella({}); }
    SceltaScriptata(const SceltaScriptata &) = delete;
    SceltaScriptata &operator=(const SceltaScriptata &) = delete;

    int chiamate = 0;
    QString ultimoTitolo;
    QString ultimoInizio;

private:
    QString m_risposta;
};

class SceltaCartella : public ::testing::Test {
protected:
    // The folder that the scripted answers point at.
    void SetUp() override { ASSERT_TRUE(QDir(m_tmp.path()).mkdir(QStringLiteral("Archivi"))); }
    QString archivi() const { return m_tmp.filePath(QStringLiteral("Archivi")); }
    QTemporaryDir m_tmp;
};

TEST_F(SceltaCartella, ResultsOfSfogliaAndSeleziona)
{
    // An existing file, to be given as an answer that is not a folder.
    QFile file(m_tmp.filePath(QStringLiteral("file.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct {
        const char *caso;
        QString risposta;
        QString sfoglia;
        QString seleziona;
    } casi[] = {
        {"cancel", QString(), QString(), QString()},
        {"root", QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/")},
        {"folder", archivi(), archivi(), archivi() + QLatin1Char('/')},
        {"folder with separator", archivi() + QLatin1Char('/'), archivi(),
         archivi() + QLatin1Char('/')},
        {"missing folder", m_tmp.filePath(QStringLiteral("manca")), QString(), QString()},
        {"a file", file.fileName(), QString(), QString()},
    };
    // Each case gets a new scripted answer; each function asks once. SfogliaCartella returns the
    // folder without a trailing separator and SelezionaCartella with one; root stays "/", and a
    // missing folder or a file gives empty.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        SceltaScriptata scelta(c.risposta);
        EXPECT_EQ(SfogliaCartella(QString(), nullptr), c.sfoglia);
        EXPECT_EQ(SelezionaCartella(nullptr), c.seleziona);
        EXPECT_EQ(scelta.chiamate, 2);
    }
}

TEST_F(SceltaCartella, OpensOnTheStartFolderOnlyWhenItExists)
{
    // An empty answer, as for cancel; only the title and start folder passed in are checked.
    SceltaScriptata scelta({});

    SfogliaCartella(archivi(), nullptr);
    EXPECT_EQ(scelta.ultimoTitolo, QStringLiteral("Seleziona una cartella:"));
    EXPECT_EQ(scelta.ultimoInizio, archivi());

    // A start folder that does not exist is passed on as empty.
    SfogliaCartella(m_tmp.filePath(QStringLiteral("manca")), nullptr);
    EXPECT_EQ(scelta.ultimoInizio, QString());

    // SelezionaCartella passes the same title but no start folder.
    SelezionaCartella(nullptr);
    EXPECT_EQ(scelta.ultimoTitolo, QStringLiteral("Seleziona una cartella:"));
    EXPECT_EQ(scelta.ultimoInizio, QString());
}

} // namespace
