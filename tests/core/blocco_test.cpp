// The lock beside the archive: whoever can only read an archive never keeps its writers waiting.

#include "shared/Ripristino.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "shared/db/PresenzaArchivio.h"
#include "support/AltroUtente.h"
#include "support/ArchivioTemporaneo.h"
#include "support/ErroreLanciato.h"
#include "support/Lavoratore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class Blocco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Another user may walk into the folder and read the archive, and nothing more.
        impostaPermessi(dir.cartella(), 0755);
        percorso = dir.percorso(QStringLiteral("Cassa.mdb"));
        creaArchivioCompleto(percorso);
        impostaPermessi(percorso, 0644);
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
    impostaPermessi(sidecar(), 0666);
    db::Database::apri(percorso).chiudi();
    EXPECT_EQ(permessi(sidecar()), mode_t(0664));
}

TEST_F(Blocco, AUserWhoCanOnlyReadNeverLocksTheOthersOut)
{
    if (!altroUtenteDisponibile())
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

// What another copy of the program gets when it compacts the archive: the worker's last line.
QString compattazioneAltrui(const QString &percorso)
{
    Lavoratore altra({QStringLiteral("compatta"), percorso});
    if (altra.riga() != QLatin1String("inizio"))
        return altra.errori();
    return altra.riga();
}

// What this process gets when it asks for the archive exclusively: 0 when it has it.
int esclusivoInQuestoProcesso(const QString &percorso)
{
    return numeroErrore([&] { db::bloccoEsclusivo(percorso); });
}

bool occupato(const QString &esito)
{
    return esito.startsWith(QStringLiteral("errore %1 ").arg(NumeroErrore::ArchivioInUso));
}

TEST_F(Blocco, APresenceLetsItsOwnProcessInAndKeepsTheOtherCopiesOut)
{
    auto presenza = std::make_unique<db::PresenzaArchivio>(percorso);
    EXPECT_TRUE(occupato(compattazioneAltrui(percorso)));

    {
        // This process's own exclusive use raises the presence; nobody else gets in meanwhile.
        const db::BloccoArchivio esclusivo = db::bloccoEsclusivo(percorso);
        Lavoratore lettore({QStringLiteral("tieni"), percorso});
        EXPECT_EQ(lettore.riga(), QString());
        EXPECT_TRUE(lettore.errori().contains(
            QStringLiteral("errore %1").arg(NumeroErrore::AccessoEsclusivoAltrui)));
        // Nor a second exclusive use of this process, whose end would lower the lock under it.
        EXPECT_EQ(esclusivoInQuestoProcesso(percorso), NumeroErrore::ArchivioInUso);
    }
    // Lowered back to shared, not dropped.
    EXPECT_TRUE(occupato(compattazioneAltrui(percorso)));

    {
        // Another copy using the archive keeps this process out, and the refused raise leaves
        // the presence as it was.
        Lavoratore lettore({QStringLiteral("tieni"), percorso});
        ASSERT_EQ(lettore.riga(), QStringLiteral("pronto")) << lettore.errori().toStdString();
        EXPECT_EQ(esclusivoInQuestoProcesso(percorso), NumeroErrore::ArchivioInUso);
        EXPECT_TRUE(lettore.rilascia());
    }
    EXPECT_TRUE(occupato(compattazioneAltrui(percorso)));

    presenza.reset();
    EXPECT_EQ(compattazioneAltrui(percorso), QStringLiteral("compattato"));
}

// A shared folder where another user made the archive and its lock file: this user may write
// the archive, not the lock file.
class BloccoDiAltroUtente : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        if (!altroUtenteDisponibile())
            GTEST_SKIP() << "another user is needed: the test runs as root to become one";
        impostaPermessi(dir.cartella(), 0755);
        const QString condivisa = dir.percorso(QStringLiteral("condivisa"));
        QDir().mkpath(condivisa);
        impostaPermessi(condivisa, 0777);
        archivio = condivisa + QStringLiteral("/Cassa.mdb");
        creaArchivioCompleto(archivio);
        impostaPermessi(archivio, 0666);
        db::Database::apri(archivio).chiudi(); // the lock file, the other user's
        backup = condivisa + QStringLiteral("/150313-Cassa.mdb");
        creaArchivioCompleto(backup);
        impostaPermessi(backup, 0644);
        sicurezza = condivisa + QStringLiteral("/sicurezza");
        QDir().mkpath(sicurezza);
        impostaPermessi(sicurezza, 0777);
    }

    CartellaTemporanea dir;
    QString archivio;
    QString backup;
    QString sicurezza;
};

TEST_P(BloccoDiAltroUtente, IsNamedNotCalledBusy)
{
    const QByteArray prima = leggiFile(archivio);
    const QString operazione = QString::fromLatin1(GetParam());
    Lavoratore altro(operazione == QLatin1String("compatta")
                         ? QStringList{operazione, archivio}
                         : QStringList{operazione, backup, archivio, sicurezza, sicurezza},
                     diventaAltroUtente);
    QString esito = altro.riga();
    if (esito == QLatin1String("inizio"))
        esito = altro.riga();
    EXPECT_TRUE(esito.startsWith(QStringLiteral("errore %1 ").arg(NumeroErrore::BloccoNonApribile)))
        << esito.toStdString() << altro.errori().toStdString();
    EXPECT_TRUE(esito.contains(db::BloccoArchivio::percorsoSidecar(archivio)))
        << esito.toStdString();
    EXPECT_EQ(leggiFile(archivio), prima);
    EXPECT_EQ(QDir(sicurezza).entryList(QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Operazioni, BloccoDiAltroUtente,
                         ::testing::Values("compatta", "ripristina"),
                         [](const ::testing::TestParamInfo<const char *> &p) {
                             return std::string(p.param) == "compatta" ? "Compaction" : "Restore";
                         });

} // namespace
