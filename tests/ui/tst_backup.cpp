/*
 * Drives the configuration window's backup and restore panel with real clicks, against a temporary
 * archive copied from a template that is built once per run. Each test starts from reset process
 * state and a new temporary folder holding Archivio.mdb with one saved description, "primo", plus
 * an empty program folder. A scripted message box answers each question in the order the dialogs
 * appear. Helpers show the singleton window, fill the backup path box, press buttons by object
 * name, and read or select list entries. Cleanup removes the injected compaction and fault hooks
 * and unloads the window, flushing deferred deletes so the next test gets a fresh instance.
 */
#include "settings/F_Configurazioni.h"
#include "shared/ArchivioScelto.h"
#include "shared/Backup.h"
#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/Ripristino.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "shared/ui/Attendere.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Controlli.h"
#include "support/DescrizioniMovimenti.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/PaginaDanneggiata.h"
#include "support/StatoDelProcesso.h"
#include "support/TestiRipristino.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The first question every press of Backup asks; each backup test expects it before any other
// message.
const QString Domanda = QStringLiteral("ESEGUO IL SALVATAGGIO ARCHIVIO SU HARD DISK?");
// Expected after a completed backup, with the information icon.
const QString Terminata = QStringLiteral("PROCEDURA TERMINATA");
// Compared exactly as the last message when the archive is held open elsewhere, so the embedded \r
// is part of the expected text.
const QString Occupato =
    QStringLiteral("IN QUESTO MOMENTO L'ARCHIVIO RISULTA OCCUPATO, \r RITENTARE L'OPERAZIONE "
                   "DOPO AVER RIAVVIATO IL PROGRAMMA");

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private:
    // Template archive built once in initTestCase and copied into every test's folder, so
    // creaArchivioCompleto runs a single time per run.
    std::unique_ptr<CartellaTemporanea> m_modello;
    // Replaced in init, so files written by one test never reach the next; it holds Archivio.mdb
    // and the "copie" and "programma" subfolders.
    std::unique_ptr<CartellaTemporanea> m_dir;
    // Recreated in init and reset in cleanup, after the window has been unloaded.
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    // Counts calls to the journal-reload hook installed in init: a successful restore expects 1
    // and every refused or stopped restore expects 0.
    int m_ricariche = 0;

    // After each unload the singleton comes back hidden, so it is shown and awaited here before
    // any click; if the wait fails the test only gets a warning and goes on.
    F_Configurazioni &finestra()
    {
        F_Configurazioni &f = F_Configurazioni::istanza();
        if (!f.isVisible()) {
            f.show();
            if (!QTest::qWaitForWindowExposed(&f))
                qWarning("the window was not shown");
        }
        return f;
    }
    template <typename T> T *controllo(const QString &nome)
    {
        return trovaControllo<T>(finestra(), nome);
    }
    // Valid only after init has created m_dir; the folder is not created here.
    QString cartellaBackup() const { return m_dir->percorso(QStringLiteral("copie")); }
    QString cartellaProgramma() const { return m_dir->percorso(QStringLiteral("programma")); }
    // The exact name a backup made now must get, built by NomeFileBackup from today's date and the
    // archive name; the first test requires this to be the only file in the folder.
    QString backupDiOggi() const
    {
        return cartellaBackup() + QLatin1Char('/') +
               NomeFileBackup(QDate::currentDate(), QStringLiteral("Archivio.mdb"));
    }
    // Sets the text directly rather than typing it, so the path is read from the box at the next
    // click.
    void impostaCartella(const QString &testo)
    {
        controllo<QPlainTextEdit>(QStringLiteral("PercorsoBackup"))->setPlainText(testo);
    }
    void clicca(const QString &pulsante)
    {
        QTest::mouseClick(controllo<QPushButton>(pulsante), Qt::LeftButton);
    }
    QListWidget *lista() { return controllo<QListWidget>(QStringLiteral("List1")); }
    // Captions in display order, so comparisons against this list check the sort order.
    QStringList elencati()
    {
        QStringList n;
        for (int i = 0; i < lista()->count(); ++i)
            n.append(lista()->item(i)->text());
        return n;
    }
    // Clicks the centre of the item's rectangle in the viewport, so the selection goes through
    // mouse handling as a user's would; a failed QVERIFY returns only from this helper, though the
    // failure is still recorded.
    void scegli(const QString &nome)
    {
        const auto trovati = lista()->findItems(nome, Qt::MatchExactly);
        QVERIFY(!trovati.isEmpty());
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {},
                          lista()->visualItemRect(trovati.first()).center());
    }
    static QString sidecar() { return db::BloccoArchivio::percorsoSidecar(PercorsoArchivio); }
    // A backup of another day in the backup folder, holding the archive as it is now.
    QString backupDelGiorno(const QString &nome)
    {
        // The "copie" folder may not exist yet in a fresh test folder.
        QDir().mkpath(cartellaBackup());
        const QString file = cartellaBackup() + QLatin1Char('/') + nome;
        db::copiaArchivio(PercorsoArchivio, file, false);
        return file;
    }
    // Every restore test goes through this sequence: list the folder with Command9, then select
    // the entry, which fills DataBackup and enables RipristinaDb.
    void elencaEScegli(const QString &nome)
    {
        impostaCartella(cartellaBackup());
        clicca(QStringLiteral("Command9"));
        scegli(nome);
    }
    // The two confirmations of the restore, answered.
    void confermaRipristino()
    {
        // Answers are consumed in order: Si to the AvvertenzaRipristino warning, then the text
        // typed at the second confirmation.
        m_messaggi->rispondi(Messaggi::Risposta::Si);
        m_messaggi->digita(QStringLiteral("SI"));
    }

private slots:
    void initTestCase()
    {
        // Keeps QStandardPaths locations out of the user's own folders for the whole run.
        QStandardPaths::setTestModeEnabled(true);
        m_modello = std::make_unique<CartellaTemporanea>();
        creaArchivioCompleto(m_modello->percorso(QStringLiteral("Modello.mdb")));
    }

    void init()
    {
        // Process state is reset and any window unloaded before the reload hook and the new folder
        // are set up.
        AzzeraStatoDelProcesso();
        F_Configurazioni::scarica();
        F_Configurazioni::impostaRicaricaGiornale([this] { ++m_ricariche; });
        m_ricariche = 0;
        m_dir = std::make_unique<CartellaTemporanea>();
        // Sets PercorsoArchivio, which the copy on the next line writes to.
        ScegliArchivio(m_dir->percorso(QStringLiteral("Archivio.mdb")));
        QVERIFY(QFile::copy(m_modello->percorso(QStringLiteral("Modello.mdb")), PercorsoArchivio));
        aggiungiDescrizione(PercorsoArchivio, QStringLiteral("primo"));
        QDir().mkpath(cartellaProgramma());
        // A successful restore keeps the archive it replaces in this folder.
        CartellaProgramma = cartellaProgramma();
        m_messaggi = std::make_unique<MessaggiScriptati>();
    }

    void cleanup()
    {
        // Empty callables remove the hooks a test may have installed.
        Backup::impostaCompattazione({});
        Ripristino::impostaGuasto({});
        F_Configurazioni::scarica();
        // Flushes the deferred deletion of the unloaded window, so the next test's finestra()
        // builds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        F_Configurazioni::impostaRicaricaGiornale({});
        m_messaggi.reset();
    }

    // The backup on request.

    void theBackupIsMadeWithTheBusyNoticeShownAndReportedOnceItOpens()
    {
        // The trailing separator must be accepted: the backup still lands in "copie" under today's
        // name.
        impostaCartella(cartellaBackup() + QLatin1Char('/'));
        bool avvisoMostrato = false;
        // The injected compaction records whether the Attendere notice is visible at that moment,
        // then does the real compaction into an empty file.
        Backup::impostaCompattazione([&](const QString &da, const QString &a) {
            avvisoMostrato = Attendere::caricata() && Attendere::caricata()->isVisible();
            db::compattaInFileVuoto(da, a);
        });
        clicca(QStringLiteral("Backup"));
        QCOMPARE(m_messaggi->mostrati, (QStringList{Domanda, Terminata}));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Informazione);
        QVERIFY(avvisoMostrato);
        // Nothing but the backup in the folder: its check leaves no lock file beside it.
        QCOMPARE(QDir(cartellaBackup()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(backupDiOggi()).fileName()});
        // The backup holds the archive's content at the moment it was made.
        QCOMPARE(descrizioniSalvate(backupDiOggi()), QStringList{QStringLiteral("primo")});
    }

    void answeringNoMakesNoBackup()
    {
        impostaCartella(cartellaBackup());
        m_messaggi->rispondi(Messaggi::Risposta::No);
        clicca(QStringLiteral("Backup"));
        QCOMPARE(m_messaggi->mostrati, QStringList{Domanda});
        // Answering No does not even create the backup folder.
        QVERIFY(!QFileInfo::exists(cartellaBackup()));
    }

    void aBackupThatCouldNotBeMadeSaysWhyAndKeepsTheEarlierOne()
    {
        // The folder's parent is missing: it cannot be made.
        impostaCartella(m_dir->percorso(QStringLiteral("manca/copie")));
        clicca(QStringLiteral("Backup"));
        // The question, then the error message.
        QCOMPARE(m_messaggi->mostrati.size(), 2);
        QVERIFY(m_messaggi->mostrati.at(1).startsWith(QStringLiteral("Percorso non valido.")));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);

        // The compaction fails half-way: the backup made earlier today stays.
        impostaCartella(cartellaBackup());
        // A first, successful backup made today; "secondo" is added to the archive only
        // afterwards.
        clicca(QStringLiteral("Backup"));
        aggiungiDescrizione(PercorsoArchivio, QStringLiteral("secondo"));
        // This compaction writes a bare header to the destination and then throws a disk-full
        // error.
        Backup::impostaCompattazione([](const QString &, const QString &a) {
            scriviFile(a, "SQLite format 3");
            throw ErroreDb::di(NumeroErrore::SpazioEsaurito);
        });
        // Cleared so that only the second attempt's messages are compared.
        m_messaggi->mostrati.clear();
        clicca(QStringLiteral("Backup"));
        QCOMPARE(m_messaggi->mostrati,
                 (QStringList{Domanda, QStringLiteral("Spazio su disco insufficiente.")}));
        // The failed attempt left today's earlier backup unchanged, still holding only "primo".
        QCOMPARE(descrizioniSalvate(backupDiOggi()), QStringList{QStringLiteral("primo")});
    }

    // The list of backups.

    void theListShowsTheNewestFirstAndTheSelectionSetsTheRestoreButton()
    {
        // Names begin with ddmmyy, so the expected order is 02/02/2014, then 01/01/2014, then
        // 15/03/2013: newest date first, with the two backups of the same day in name order.
        for (const char *nome : {"010114-A.mdb", "150313-A.mdb", "020214-A.mdb", "020214-B.mdb"})
            backupDelGiorno(QString::fromLatin1(nome));
        impostaCartella(cartellaBackup());
        clicca(QStringLiteral("Command9"));
        QCOMPARE(elencati(),
                 (QStringList{"020214-A.mdb", "020214-B.mdb", "010114-A.mdb", "150313-A.mdb"}));
        auto *ripristina = controllo<QPushButton>(QStringLiteral("RipristinaDb"));
        // Stays disabled until an entry is selected.
        QVERIFY(!ripristina->isEnabled());

        scegli(QStringLiteral("150313-A.mdb"));
        QCOMPARE(controllo<QLineEdit>(QStringLiteral("DataBackup"))->text(),
                 QStringLiteral("15/03/2013"));
        QVERIFY(ripristina->isEnabled());
        QCOMPARE(ripristina->text(), QStringLiteral("Ripristina Backup (15/03/2013)"));
        QCOMPARE(ripristina->accessibleName(), ripristina->text());
        // An enabled restore button turns light green.
        QCOMPARE(ripristina->palette().color(QPalette::Button), QColor(192, 255, 192));

        // A missing folder says so and leaves the list as it was.
        impostaCartella(m_dir->percorso(QStringLiteral("manca")));
        clicca(QStringLiteral("Command9"));
        QCOMPARE(m_messaggi->mostrati,
                 QStringList{QStringLiteral("Attenzione percorso non corretto")});
        // A failed listing leaves the four earlier entries in place.
        QCOMPARE(elencati().size(), 4);

        // Read again, the list loses its selection but the date stays: the restore refuses.
        impostaCartella(cartellaBackup());
        clicca(QStringLiteral("Command9"));
        // The re-read drops the selection but DataBackup keeps 15/03/2013, so the button stays
        // enabled; pressing it is then refused with RipristinoNonEffettuato and the archive bytes
        // do not change.
        QVERIFY(ripristina->isEnabled());
        confermaRipristino();
        const QByteArray prima = leggiFile(PercorsoArchivio);
        clicca(QStringLiteral("RipristinaDb"));
        QCOMPARE(m_messaggi->mostrati.last(), RipristinoNonEffettuato);
        QCOMPARE(leggiFile(PercorsoArchivio), prima);

        // An emptied date box disables the button.
        controllo<QLineEdit>(QStringLiteral("DataBackup"))->clear();
        QVERIFY(!ripristina->isEnabled());
        // Disabled, the button still carries the last date in its caption.
        QCOMPARE(ripristina->text(), QStringLiteral("Ripristina Backup (15/03/2013)"));
    }

    // The restore.

    void aBackupRoundTrip()
    {
        impostaCartella(cartellaBackup());
        clicca(QStringLiteral("Backup"));
        aggiungiDescrizione(PercorsoArchivio, QStringLiteral("dopo il backup"));
        elencaEScegli(QFileInfo(backupDiOggi()).fileName());
        // Guarded pointer, so the deletion of this window after the restore can be checked.
        QPointer<F_Configurazioni> vecchia = &finestra();
        m_messaggi->mostrati.clear();
        m_messaggi->rispondi(Messaggi::Risposta::Si);
        // Lowercase "si" is accepted at the typed confirmation.
        m_messaggi->digita(QStringLiteral("si"));
        clicca(QStringLiteral("RipristinaDb"));
        // One message names the archive replaced, kept in the program folder.
        const QStringList copie = QDir(cartellaProgramma()).entryList(QDir::Files);
        QCOMPARE(copie.size(), 1);
        const QString copia = cartellaProgramma() + QLatin1Char('/') + copie.first();
        QCOMPARE(m_messaggi->mostrati,
                 (QStringList{AvvertenzaRipristino, RipristinoEffettuato + copia}));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Informazione);
        // The kept copy is the archive as it stood before the restore, so it has both
        // descriptions, while the restored archive has only "primo".
        QCOMPARE(descrizioniSalvate(copia),
                 (QStringList{QStringLiteral("primo"), QStringLiteral("dopo il backup")}));
        QCOMPARE(descrizioniSalvate(PercorsoArchivio), QStringList{QStringLiteral("primo")});
        // The journal runs on the restored archive; this window is loaded again, hidden.
        QCOMPARE(m_ricariche, 1);
        // Flushes the deferred deletion before checking that the old window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(vecchia.isNull());
        QVERIFY(F_Configurazioni::caricata());
        QVERIFY(!F_Configurazioni::caricata()->isVisible());
    }

    void eachQuestionAnsweredNoStops_data()
    {
        // Columns follow the order of the questions: avvertenza answers the warning, digitato is
        // the text typed at the confirmation, and altroArchivio answers the question about a
        // backup of a different archive.
        QTest::addColumn<QString>("copia");
        QTest::addColumn<bool>("avvertenza");
        QTest::addColumn<QVariant>("digitato"); // invalid: cancelled
        QTest::addColumn<bool>("altroArchivio");
        QTest::addColumn<QStringList>("mostrati");
        const QString altro = QStringLiteral(
            "Il backup selezionato \"150313-Ditta.mdb\" è stato fatto dall'archivio "
            "\"Ditta.mdb\", non dall'archivio aperto \"Archivio.mdb\". Ripristinarlo al posto "
            "di \"Archivio.mdb\"?");
        QTest::newRow("warning") << "150313-Archivio.mdb" << false << QVariant() << true
                                 << QStringList{AvvertenzaRipristino};
        // A bare "s" does not count as confirmation.
        QTest::newRow("typed s") << "150313-Archivio.mdb" << true << QVariant(QStringLiteral("s"))
                                 << true << QStringList{AvvertenzaRipristino};
        QTest::newRow("typing cancelled") << "150313-Archivio.mdb" << true << QVariant() << true
                                          << QStringList{AvvertenzaRipristino};
        // A backup whose name carries another archive's name adds a third question; answering No
        // stops there.
        QTest::newRow("another archive's backup")
            << "150313-Ditta.mdb" << true << QVariant(QStringLiteral("Si")) << false
            << QStringList{AvvertenzaRipristino, altro};
    }

    void eachQuestionAnsweredNoStops()
    {
        QFETCH(QString, copia);
        QFETCH(bool, avvertenza);
        QFETCH(QVariant, digitato);
        QFETCH(bool, altroArchivio);
        QFETCH(QStringList, mostrati);
        backupDelGiorno(copia);
        aggiungiDescrizione(PercorsoArchivio, QStringLiteral("dopo il backup"));
        const QByteArray prima = leggiFile(PercorsoArchivio);
        elencaEScegli(copia);
        // All three answers are queued in every row; rows that stop early never reach the later
        // questions.
        m_messaggi->rispondi(avvertenza ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        m_messaggi->digita(digitato.isValid() ? std::optional(digitato.toString()) : std::nullopt);
        m_messaggi->rispondi(altroArchivio ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        clicca(QStringLiteral("RipristinaDb"));
        QCOMPARE(m_messaggi->mostrati, mostrati);
        // Stopping at any question leaves the archive bytes unchanged and never runs the reload
        // hook.
        QCOMPARE(leggiFile(PercorsoArchivio), prima);
        QCOMPARE(m_ricariche, 0);
    }

    void aRefusedRestoreSaysWhyAndLeavesTheArchive_data()
    {
        QTest::addColumn<QString>("caso");
        // Each row makes the restore fail a different way after the backup has been listed and
        // selected.
        QTest::newRow("text file named .mdb") << "testo";
        QTest::newRow("deleted after listing") << "eliminato";
        QTest::newRow("archive held by another copy") << "tenuto";
        QTest::newRow("failure at the rename") << "guasto";
        QTest::newRow("damaged movements page") << "danneggiato";
        QTest::newRow("lock file that cannot be opened") << "blocco";
    }

    void aRefusedRestoreSaysWhyAndLeavesTheArchive()
    {
        QFETCH(QString, caso);
        const QString copia = backupDelGiorno(QStringLiteral("150313-Archivio.mdb"));
        aggiungiDescrizione(PercorsoArchivio, QStringLiteral("dopo il backup"));
        elencaEScegli(QFileInfo(copia).fileName());
        // Left unset except in "tenuto", where it keeps the archive open during the restore; it is
        // closed before the archive bytes are compared.
        db::Database altro;
        if (caso == QLatin1String("testo"))
            scriviFile(copia, "solo testo\n");
        else if (caso == QLatin1String("eliminato"))
            QFile::remove(copia);
        else if (caso == QLatin1String("tenuto"))
            altro = db::Database::apri(PercorsoArchivio);
        else if (caso == QLatin1String("danneggiato"))
            QVERIFY(danneggiaPaginaMovimenti(copia));
        else if (caso == QLatin1String("blocco"))
            QVERIFY(QFile::remove(sidecar()) && QDir().mkdir(sidecar()));
        else
            Ripristino::impostaGuasto([](PassoRipristino passo) {
                // The injected fault throws only at the Sostituzione step; all other steps run
                // normally.
                if (passo == PassoRipristino::Sostituzione)
                    throw ErroreDb::di(NumeroErrore::ErroreDiscoORete);
            });
        // Read after the setup, so every case is compared with the archive exactly as it stood
        // before the press.
        const QByteArray prima = leggiFile(PercorsoArchivio);
        confermaRipristino();
        clicca(QStringLiteral("RipristinaDb"));
        const QString detto = m_messaggi->mostrati.last();
        // A held archive gets the exact busy message; every other case starts with
        // RipristinoNonEffettuato.
        if (caso == QLatin1String("tenuto"))
            QCOMPARE(detto, Occupato);
        else
            QVERIFY2(detto.startsWith(RipristinoNonEffettuato), qPrintable(detto));
        // The reason is named: no restart would mend these.
        if (caso == QLatin1String("danneggiato"))
            QVERIFY2(detto.contains(QStringLiteral("La copia di backup è danneggiata")),
                     qPrintable(detto));
        if (caso == QLatin1String("blocco"))
            QVERIFY2(detto.contains(sidecar()), qPrintable(detto));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        if (altro.impostato())
            altro.chiudi();
        QCOMPARE(leggiFile(PercorsoArchivio), prima);
        QCOMPARE(m_ricariche, 0);
        // Unlike a successful restore, which reloads the window hidden, a refusal leaves this
        // window on show.
        QVERIFY(finestra().isVisible());
    }
};

CONTABRIO_QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
