// The lock beside the archive: whoever can only read an archive never keeps its writers waiting.

#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Lavoratore.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Nessuno = 65534; // "nobody"

mode_t permessi(const QString &percorso)
{
    struct stat s {};
    ::stat(QFile::encodeName(percorso).constData(), &s);
    return s.st_mode & 07777;
}

class Blocco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Another user may walk into the folder and read the archive, and nothing more.
        ::chmod(QFile::encodeName(dir.cartella()).constData(), 0755);
        percorso = dir.percorso(QStringLiteral("Cassa.mdb"));
        creaArchivioCompleto(percorso);
        ::chmod(QFile::encodeName(percorso).constData(), 0644);
        QFile::remove(sidecar());
    }
    QString sidecar() const { return db::BloccoArchivio::percorsoSidecar(percorso); }

    CartellaTemporanea dir;
    QString percorso;
};

TEST_F(Blocco, TheLockFileIsNeverWritableByEveryone)
{
    const mode_t prima = ::umask(0);
    {
        db::BloccoArchivio b;
        ASSERT_EQ(b.prendi(percorso, db::BloccoArchivio::Modo::Condiviso),
                  db::BloccoArchivio::Esito::Preso);
    }
    ::umask(prima);
    EXPECT_EQ(permessi(sidecar()), mode_t(0644)); // the archive's own, whatever the umask

    // One left writable for everyone by an earlier version loses that when we use it.
    ::chmod(QFile::encodeName(sidecar()).constData(), 0666);
    db::Database::apri(percorso).chiudi();
    EXPECT_EQ(permessi(sidecar()), mode_t(0664));
}

// Runs as another user who may read the archive and not write it.
void diventaAltroUtente()
{
    if (::setgid(Nessuno) != 0 || ::setuid(Nessuno) != 0)
        ::_exit(42);
}

TEST_F(Blocco, AUserWhoCanOnlyReadNeverLocksTheOthersOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is needed: the test runs as root to become one";
    db::Database::apri(percorso).chiudi(); // the sidecar, made by the archive's owner

    {
        Lavoratore lettore({QStringLiteral("esclusivo"), percorso}, diventaAltroUtente);
        EXPECT_EQ(lettore.riga(), QStringLiteral("non consentito"))
            << lettore.errori().toStdString();
    }
    // Reading is allowed, and a reader's lock lets the owner save meanwhile.
    Lavoratore lettore({QStringLiteral("tieni"), percorso}, diventaAltroUtente);
    ASSERT_EQ(lettore.riga(), QStringLiteral("pronto")) << lettore.errori().toStdString();
    db::Database archivio = db::Database::apri(percorso);
    EXPECT_EQ(archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Descrizione) VALUES "
                                             "(?)"),
                              {QStringLiteral("salvato")}),
              1);
    archivio.chiudi();
    EXPECT_TRUE(lettore.rilascia()) << lettore.errori().toStdString();

    // Nor does one who made the sidecar before the owner ever came keep the owner out.
    QFile::remove(sidecar());
    {
        Lavoratore primo({QStringLiteral("tieni"), percorso}, diventaAltroUtente);
        ASSERT_EQ(primo.riga(), QStringLiteral("pronto")) << primo.errori().toStdString();
        EXPECT_TRUE(primo.rilascia());
    }
    db::BloccoArchivio esclusivo;
    EXPECT_EQ(esclusivo.prendi(percorso, db::BloccoArchivio::Modo::Esclusivo),
              db::BloccoArchivio::Esito::Preso);
}

} // namespace
