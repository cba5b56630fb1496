// The launcher on real widgets, with a home folder and a program folder of its own per test.

#include "app/AvvioSelezione.h"
#include "app/F_CreazioneDB.h"
#include "archive/Compattazione.h"
#include "archive/NomeArchivio.h"
#include "archive/SchemaArchivio.h"
#include "journal/F_Contabrio.h"
#include "settings/F_Configurazioni.h"
#include "shared/ApriCartella.h"
#include "shared/ArchivioScelto.h"
#include "shared/Backup.h"
#include "shared/FileIni.h"
#include "shared/Globali.h"
#include "shared/Percorsi.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/CaseDiProva.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/TerminazioneOsservata.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

// Registers std::optional<QString> with the meta-type system so QTest can carry it as a data
// column in newArchiveName_data. The row named cancel passes an empty optional there.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Collects the row texts in display order so a test can compare the whole listing with one
// QStringList. An empty list gives an empty result.
QStringList voci(const QListWidget &elenco)
{
    QStringList testi;
    for (int i = 0; i < elenco.count(); ++i)
        testi.append(elenco.item(i)->text());
    return testi;
}

} // namespace

class TestAvvio : public QObject {
    Q_OBJECT

private:
    // Replaced by init for each test. casa and programma resolve paths inside its home and program
    // folders.
    std::unique_ptr<CaseDiProva> m_case;
    // The launcher under test. It is built by avvia, or directly in
    // aFailedCarryOverEndsTheFirstActivation, and destroyed in cleanup before the next init
    // replaces the folders it used.
    std::unique_ptr<AvvioSelezione> m_avvio;

    QString casa(const QString &relativo) const { return m_case->casa(relativo); }
    QString programma(const QString &nome) const { return m_case->programma(nome); }
    // The archive folder the launcher is expected to create at first start and to fall back to,
    // under the test home.
    QString predefinita() const { return casa(QStringLiteral("Documents/Archivi Contabrio")); }

    // Looks up a child of the launcher by object name and returns null when none matches. Callers
    // that dereference the result rely on the name existing.
    template <typename T> T *controllo(const QString &nome) const
    {
        return m_avvio->findChild<T *>(nome);
    }
    QLabel *nome() const { return controllo<QLabel>(QStringLiteral("Nome")); }
    QLabel *percorso() const { return controllo<QLabel>(QStringLiteral("Percorso")); }
    QLabel *messaggio() const { return controllo<QLabel>(QStringLiteral("Messaggio")); }
    QPushButton *ok() const { return controllo<QPushButton>(QStringLiteral("OK")); }
    QListWidget *elenco() const
    {
        return controllo<QListWidget>(QStringLiteral("CartellaArchivi"));
    }

    // Reads a key of the Database section of Contabrio.inf in the program folder, where the
    // launcher records the current folder and archive name.
    QString leggiInf(const QString &chiave) const
    {
        return LeggiValoreIni(programma(QStringLiteral("Contabrio.inf")),
                              QStringLiteral("Database"), chiave);
    }

    // A folder with two archives and a file that is none.
    QString cartellaConArchivi()
    {
        // The two archive names differ in case, B.MDB and a.mdb, so tests can check that sorting
        // and name lookup ignore case. notes.txt checks that files other than archives stay out of
        // the list.
        const QString cartella = casa(QStringLiteral("Conti"));
        QDir().mkpath(cartella);
        creaArchivioCompleto(cartella + QStringLiteral("/B.MDB"));
        creaArchivioCompleto(cartella + QStringLiteral("/a.mdb"));
        scriviFile(cartella + QStringLiteral("/notes.txt"), "appunti");
        return cartella;
    }

    // Builds the launcher on the test's program folder and waits until it is the active window.
    // The caption is set on activation, so checking it confirms that activation ran to its end.
    void avvia()
    {
        m_avvio = std::make_unique<AvvioSelezione>(m_case->programma());
        m_avvio->show();
        QVERIFY(QTest::qWaitForWindowActive(m_avvio.get()));
        QCOMPARE(m_avvio->windowTitle(), QStringLiteral("Contabrio ver.2.2.0"));
    }

private slots:
    // A fresh CaseDiProva per test, so files and settings written by one test are not seen by the
    // next.
    void init() { m_case = std::make_unique<CaseDiProva>(); }

    void cleanup()
    {
        // The launcher is destroyed while the folders it used still exist. The folder-opening hook
        // goes back to its default so the lambda in folderOpensOnlyWhenItExists, which captures a
        // local list by reference, is not called after that test.
        m_avvio.reset();
        Percorsi::impostaAperturaCartella({});
    }

    // With nothing remembered, first start must create the QBShared and default archive folders,
    // write the test.inf probe, and show an empty list with OK disabled and the error line hidden.
    void firstStartSetsUpTheInstallation()
    {
        avvia();
        QVERIFY(QFileInfo(casa(QStringLiteral("QBShared"))).isDir());
        QVERIFY(QFileInfo(predefinita()).isDir());
        // test.inf holding Test=OK in the program folder shows that the launcher could write
        // there.
        QCOMPARE(LeggiValoreIni(programma(QStringLiteral("test.inf")), QStringLiteral("Test"),
                                QStringLiteral("Test")),
                 QStringLiteral("OK"));
        // CartellaImpostazioni and CartellaArchiviPredefinita are process-wide globals that the
        // launcher sets while starting.
        QCOMPARE(CartellaImpostazioni, m_case->programma());
        QCOMPARE(CartellaArchiviPredefinita, predefinita());
        QCOMPARE(percorso()->text(), predefinita());
        QCOMPARE(nome()->text(), QString());
        QVERIFY(elenco()->count() == 0);
        QVERIFY(!ok()->isEnabled());
        QVERIFY(!messaggio()->isVisible());
        // With no archive chosen, Percorso.txt holds just the folder, with a trailing slash and a
        // newline.
        QCOMPARE(leggiFile(programma(QStringLiteral("Percorso.txt"))),
                 (predefinita() + QStringLiteral("/\n")).toUtf8());
    }

    void rememberedArchiveIsFoundIgnoringCase()
    {
        const QString cartella = cartellaConArchivi();
        // The remembered name is lower case while the file on disk is B.MDB, and the launcher must
        // still select it.
        m_case->ricorda(cartella, QStringLiteral("b.mdb"));
        avvia();
        // Sorting ignores case, so a.mdb comes before B.MDB, and notes.txt is left out.
        QCOMPARE(voci(*elenco()), QStringList({QStringLiteral("a.mdb"), QStringLiteral("B.MDB")}));
        QCOMPARE(elenco()->currentRow(), 1);
        QCOMPARE(nome()->text(), QStringLiteral("B.MDB"));
        QVERIFY(ok()->isEnabled());
        // The choice is mirrored in the PercorsoArchivio global, in Contabrio.inf with name and
        // folder as separate keys, and as the first line of Percorso.txt.
        QCOMPARE(PercorsoArchivio, cartella + QStringLiteral("/B.MDB"));
        QCOMPARE(leggiInf(QStringLiteral("Nome")), QStringLiteral("B.MDB"));
        QCOMPARE(leggiInf(QStringLiteral("Percorso")), cartella);
        QCOMPARE(LeggiPrimoElementoTxt(), cartella + QStringLiteral("/B.MDB"));

        // A real mouse click on row 0, so the selection goes through the same signals as a user's.
        // It must rewrite both the inf file and Percorso.txt.
        QTest::mouseClick(elenco()->viewport(), Qt::LeftButton, {},
                          elenco()->visualItemRect(elenco()->item(0)).center());
        QCOMPARE(nome()->text(), QStringLiteral("a.mdb"));
        QCOMPARE(leggiInf(QStringLiteral("Nome")), QStringLiteral("a.mdb"));
        QCOMPARE(LeggiPrimoElementoTxt(), cartella + QStringLiteral("/a.mdb"));
    }

    // The yellow error line stays clear of the buttons beside it and goes on over more lines,
    // also inside a path too long for one.
    void theErrorLineWrapsClearOfTheButtons_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("nonArchivio");
        QTest::addColumn<bool>("suPiuRighe");
        // A missing folder gives a short error that is expected to fit on one line.
        QTest::newRow("missing folder") << "non/esiste" << false << false;
        // A file named c.mdb that is not an archive makes the error include its whole path. With
        // no blanks in the path, the label has to wrap without word breaks.
        QTest::newRow("no archive, long path")
            << "Archivi_della_contabilita_di_esercizio_duemilaventiquattro/"
               "sottocartella_con_un_nome_molto_lungo_e_senza_spazi"
            << true << true;
        QTest::newRow("no archive, long path with blanks")
            << "Archivi della contabilita/di esercizio del duemilaventiquattro/e altro ancora"
            << true << true;
    }
    void theErrorLineWrapsClearOfTheButtons()
    {
        QFETCH(QString, cartella);
        QFETCH(bool, nonArchivio);
        QFETCH(bool, suPiuRighe);
        const QString percorso = casa(cartella);
        // Only the rows for a file that is not an archive create the folder and the fake c.mdb.
        // The first row leaves the remembered folder missing.
        if (nonArchivio) {
            QDir().mkpath(percorso);
            scriviFile(percorso + QStringLiteral("/c.mdb"), "non un archivio");
        }
        m_case->ricorda(percorso, QStringLiteral("c.mdb"));
        avvia();
        QLabel *riga = messaggio();
        QVERIFY(riga->isVisible());
        QVERIFY(!riga->text().isEmpty());
        // The accessible name must follow the text, so assistive tools read the same error that is
        // shown.
        QCOMPARE(riga->accessibleName(), riga->text());
        if (nonArchivio)
            QVERIFY(riga->text().contains(percorso));

        // The label must lie wholly inside Picture1 and overlap none of the five buttons around
        // it. The failing button's name is passed as the failure message.
        const QWidget *picture = controllo<QWidget>(QStringLiteral("Picture1"));
        QVERIFY(picture->rect().contains(riga->geometry()));
        for (const char *nome :
             {"AggiornamentoOnLine", "MostraInfo", "OK", "annulla", "Impostazioni"}) {
            const QWidget *p = controllo<QWidget>(QString::fromLatin1(nome));
            QVERIFY2(!riga->geometry().intersects(p->geometry()), nome);
        }
        // Every line of the text has its room.
        QVERIFY(riga->height() >= riga->heightForWidth(riga->width()));
        // The line count is the height divided by the line spacing. For example, a label 40 pixels
        // high with 17-pixel spacing counts 2 lines, which means it wrapped.
        const int righe = riga->height() / riga->fontMetrics().lineSpacing();
        QCOMPARE(righe > 1, suPiuRighe);
    }

    // A remembered name with no file on disk falls back to the first listed archive, and the inf
    // file is updated to that name.
    void missingRememberedFileChoosesTheFirst()
    {
        const QString cartella = cartellaConArchivi();
        m_case->ricorda(cartella, QStringLiteral("sparito.mdb"));
        avvia();
        QCOMPARE(nome()->text(), QStringLiteral("a.mdb"));
        QCOMPARE(elenco()->currentRow(), 0);
        QCOMPARE(leggiInf(QStringLiteral("Nome")), QStringLiteral("a.mdb"));
    }

    void missingFolderShowsTheErrorAndKeepsOkDisabled()
    {
        m_case->ricorda(casa(QStringLiteral("non/esiste")), QStringLiteral("a.mdb"));
        avvia();
        // The whole text is compared, including the number in brackets.
        QCOMPARE(messaggio()->text(), QStringLiteral("Impossibile trovare il percorso (76)"));
        QVERIFY(messaggio()->isVisible());
        QCOMPARE(nome()->text(), QString());
        QVERIFY(!ok()->isEnabled());
        QCOMPARE(elenco()->count(), 0);

        // A later listing of a good folder clears the error, but OK still needs a name.
        MessaggiScriptati messaggi;
        // Resetting to the default folder, which is empty after first start, clears the error. OK
        // stays disabled because no archive name is chosen yet.
        m_avvio->ReImpostaPercorso_Click();
        QCOMPARE(percorso()->text(), predefinita());
        QCOMPARE(messaggio()->text(), QString());
        QVERIFY(!ok()->isEnabled());
        QCOMPARE(leggiInf(QStringLiteral("Percorso")), predefinita());
    }

    void folderResetAsksOnlyWhenTheFolderDiffers()
    {
        avvia();
        MessaggiScriptati messaggi;
        // The launcher is already on the default folder, so the reset only reports that and
        // changes nothing.
        m_avvio->ReImpostaPercorso_Click();
        QCOMPARE(messaggi.mostrati,
                 QStringList{QStringLiteral("Il percorso predefinito è già quello impostato")});

        // The folder chooser is replaced for one call to return the Conti folder with its two
        // archives. It is then restored so later code gets the default chooser.
        Percorsi::impostaSceltaCartella(
            [this](QWidget *, const QString &, const QString &) { return cartellaConArchivi(); });
        m_avvio->SelezionaPercorso_Click();
        Percorsi::impostaSceltaCartella({});
        QCOMPARE(percorso()->text(), casa(QStringLiteral("Conti")));
        QCOMPARE(nome()->text(), QStringLiteral("a.mdb"));

        messaggi.mostrati.clear();
        // Answering No to the confirmation must leave the Conti folder in place.
        messaggi.rispondi(Messaggi::Risposta::No);
        m_avvio->ReImpostaPercorso_Click();
        // The question separates its lines with \r\r, as the launcher writes it, and ends with the
        // default folder.
        QCOMPARE(messaggi.mostrati, QStringList{QStringLiteral("Reimpostare il percorso della "
                                                               "cartella archivi in :\r\r") +
                                                predefinita()});
        QCOMPARE(percorso()->text(), casa(QStringLiteral("Conti")));
    }

    void newArchiveName_data()
    {
        // The text typed in the input box, or an empty optional when the box is cancelled.
        QTest::addColumn<std::optional<QString>>("risposta");
        // The messages expected in the order they are shown.
        QTest::addColumn<QStringList>("messaggi");
        // The file expected to be made, or empty when nothing may be written.
        QTest::addColumn<QString>("creato");
        // The archive name expected to be selected afterwards.
        QTest::addColumn<QString>("scelto");

        const QString fatto = QStringLiteral("Operazione Effettuata");
        const QString esistente =
            QStringLiteral("Archivio già esistente.\rUsare un nome differente");
        auto r = [](const char *t) { return std::optional<QString>(QString::fromUtf8(t)); };
        // Letters, digits, blanks and brackets are accepted, and the .mdb extension is appended.
        QTest::newRow("letters digits blanks brackets")
            << r("Cassa 2024 (bis)") << QStringList{fatto} << QStringLiteral("Cassa 2024 (bis).mdb")
            << QStringLiteral("Cassa 2024 (bis).mdb");
        // Blanks around the name are trimmed before it is checked and used.
        QTest::newRow("blanks around are dropped")
            << r("  Banca  ") << QStringList{fatto} << QStringLiteral("Banca.mdb")
            << QStringLiteral("Banca.mdb");
        // A refused character is named in the message. For ../fuori that is the dot, since it
        // comes before the slash.
        QTest::newRow("dot") << r("nome.mdb")
                             << QStringList{QStringLiteral("Il Carattere . non è ammesso")}
                             << QString() << QStringLiteral("a.mdb");
        QTest::newRow("accented letter")
            << r("Caffè") << QStringList{QStringLiteral("Il Carattere è non è ammesso")}
            << QString() << QStringLiteral("a.mdb");
        QTest::newRow("slash") << r("../fuori")
                               << QStringList{QStringLiteral("Il Carattere . non è ammesso")}
                               << QString() << QStringLiteral("a.mdb");
        // A name of blanks only, or with no letter or digit, is dropped with no message and no
        // file.
        QTest::newRow("blanks only")
            << r("   ") << QStringList() << QString() << QStringLiteral("a.mdb");
        QTest::newRow("no letter or digit")
            << r("(_-)") << QStringList() << QString() << QStringLiteral("a.mdb");
        // When the box is cancelled, nothing is shown and a.mdb stays selected.
        QTest::newRow("cancel") << std::optional<QString>() << QStringList() << QString()
                                << QStringLiteral("a.mdb");
        // No room left for the archive's "-journal", lock, backup and temporary names.
        const QString piuLungo(LunghezzaMassimaNomeArchivio, QLatin1Char('c'));
        // One character over LunghezzaMassimaNomeArchivio is refused, with the limit stated in the
        // message. A name of exactly that length, in the next row, is accepted.
        QTest::newRow("too long")
            << std::optional<QString>(piuLungo + QLatin1Char('c'))
            << QStringList{QStringLiteral(
                               "Il nome dell'archivio è troppo lungo: al massimo %1 caratteri")
                               .arg(LunghezzaMassimaNomeArchivio)}
            << QString() << QStringLiteral("a.mdb");
        QTest::newRow("longest") << std::optional<QString>(piuLungo) << QStringList{fatto}
                                 << piuLungo + QStringLiteral(".mdb")
                                 << piuLungo + QStringLiteral(".mdb");
        // B collides with the existing B.MDB even though the case differs. The launcher reports it
        // and moves the selection to B.MDB.
        QTest::newRow("existing in another case")
            << r("B") << QStringList{esistente} << QString() << QStringLiteral("B.MDB");
    }

    void newArchiveName()
    {
        QFETCH(std::optional<QString>, risposta);
        QFETCH(QStringList, messaggi);
        QFETCH(QString, creato);
        QFETCH(QString, scelto);

        const QString cartella = cartellaConArchivi();
        m_case->ricorda(cartella, QStringLiteral("a.mdb"));
        avvia();
        // The folder's files before the click, used to prove that a refused or cancelled name
        // writes nothing.
        const QStringList prima = QDir(cartella).entryList(QDir::Files);
        MessaggiScriptati script;
        script.digita(risposta);
        m_avvio->CreaNuovoArchivio_Click();

        // The input prompt is shown exactly once, whatever the answer.
        QCOMPARE(script.richieste,
                 QStringList{QStringLiteral("Indicare il nome dell'archivio da creare")});
        QCOMPARE(script.mostrati, messaggi);
        QCOMPARE(nome()->text(), scelto);
        // PercorsoArchivio follows the selection whether it moved to a new archive, an existing
        // one or stayed on a.mdb.
        QCOMPARE(PercorsoArchivio, cartella + QLatin1Char('/') + scelto);
        const QStringList dopo =
            QDir(cartella).entryList({QStringLiteral("*mdb"), QStringLiteral("*MDB")}, QDir::Files);
        if (creato.isEmpty()) {
            QCOMPARE(QDir(cartella).entryList(QDir::Files), prima);
            return;
        }
        QVERIFY(dopo.contains(creato));
        QCOMPARE(elenco()->currentItem()->text(), creato);
        QCOMPARE(leggiInf(QStringLiteral("Nome")), creato);
        QVERIFY(ok()->isEnabled());
        // The new file must be a real archive, so counting its TabellaGenerica rows has to give
        // more than zero.
        db::Database archivio = db::Database::apri(cartella + QLatin1Char('/') + creato);
        QVERIFY(archivio.apriRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM TabellaGenerica"))
                    .campo(QStringLiteral("n"))
                    .toInt() > 0);
        archivio.chiudi();
        // Nothing was made in the default folder, so the schema step did not fall back there.
        QVERIFY(!QFileInfo::exists(predefinita() + QStringLiteral("/Archivio.mdb")));
    }

    void newArchiveInAMissingFolderIsReportedAndWritesNothingElse()
    {
        const QString cartella = cartellaConArchivi();
        m_case->ricorda(cartella, QStringLiteral("a.mdb"));
        avvia();
        // The folder is removed after the launcher has listed it, so the creation fails at the
        // file system.
        QVERIFY(QDir(cartella).removeRecursively());
        MessaggiScriptati script;
        script.digita(QStringLiteral("Nuovo"));
        m_avvio->CreaNuovoArchivio_Click();
        QCOMPARE(script.mostrati.size(), 1);
        QVERIFY2(
            script.mostrati.first().startsWith(QStringLiteral("Impossibile creare l'archivio")),
            qPrintable(script.mostrati.first()));
        // Exactly one message is shown, it is critical, and there is no success notice. Nothing
        // may appear at the old path or in the default folder.
        QCOMPARE(script.ultimo.icona, Messaggi::Icona::Critico);
        QVERIFY(!script.mostrati.contains(QStringLiteral("Operazione Effettuata")));
        QVERIFY(!QFileInfo::exists(cartella));
        QCOMPARE(QDir(predefinita()).entryList(QDir::Files), QStringList());
        QVERIFY(!ok()->isEnabled());
    }

    // The disk fills up at every point of the making of a new archive in turn (a limit on the
    // size of the files this process writes): the archive is either whole and announced, or
    // reported and gone. Never announced half made, never the program ended.
    void aNewArchiveOnAFullDiskIsWholeOrReported()
    {
        const QString cartella = cartellaConArchivi();
        m_case->ricorda(cartella, QStringLiteral("a.mdb"));
        avvia();
        // SIGXFSZ is ignored so that a write over the file-size limit fails with an error instead
        // of ending the test process. The previous handler is put back after the loop.
        const auto segnalePrima = std::signal(SIGXFSZ, SIG_IGN);
        rlimit prima{};
        // The original limits are saved so each step changes only the soft limit and then restores
        // it.
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &prima), 0);
        int fatti = 0;
        int rifiutati = 0;
        // There are 25 tries, from 4 KB to 100 KB in 4 KB steps. For example, kb = 8 sets rlim_cur
        // to 8 * 1024 = 8192 bytes.
        for (int kb = 4; kb <= 100; kb += 4) {
            const QString nome = QStringLiteral("Nuovo%1").arg(kb);
            const QString file = cartella + QLatin1Char('/') + nome + QStringLiteral(".mdb");
            MessaggiScriptati script;
            script.digita(nome);
            rlimit limite = prima;
            limite.rlim_cur = rlim_t(kb) * 1024;
            // The limit applies only around the click, so the checks that follow run without it.
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
            m_avvio->CreaNuovoArchivio_Click();
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &prima), 0);

            QVERIFY(!script.mostrati.isEmpty());
            // The outcome is judged by the last message. A made archive must have every schema
            // column, one Configurazioni row and 12 Variabili rows.
            if (script.mostrati.last() == QStringLiteral("Operazione Effettuata")) {
                ++fatti;
                QCOMPARE(ColonneMancanti(file), QStringList());
                db::Database archivio = db::Database::apri(file);
                QCOMPARE(archivio.apriRecordset(QStringLiteral("SELECT * FROM Configurazioni"))
                             .conteggio(),
                         1);
                QCOMPARE(
                    archivio.apriRecordset(QStringLiteral("SELECT * FROM Variabili")).conteggio(),
                    12);
            } else {
                ++rifiutati;
                QVERIFY2(script.mostrati.last().startsWith(
                             QStringLiteral("Impossibile creare l'archivio")),
                         qPrintable(script.mostrati.join(QStringLiteral(" | "))));
                // A refused archive leaves no file behind under its name.
                QVERIFY2(!QFileInfo::exists(file), qPrintable(nome));
            }
        }
        std::signal(SIGXFSZ, segnalePrima);
        // Both ends were reached: the smallest disks refuse, the largest make the archive.
        QVERIFY(rifiutati > 0);
        QVERIFY(fatti > 0);
    }

    void aFailedCarryOverEndsTheFirstActivation()
    {
        // The old installation's archive is the one in use, but it cannot be copied.
        const QString vecchio = casa(QStringLiteral("Program Files/Contabrio/Archivio.mdb"));
        // The remembered archive lies under Program Files/Contabrio and holds plain text rather
        // than an archive, so it cannot be carried over.
        QDir().mkpath(QFileInfo(vecchio).absolutePath());
        scriviFile(vecchio, "non un archivio");
        m_case->ricorda(QFileInfo(vecchio).absolutePath(), QStringLiteral("Archivio.mdb"));
        // Built directly rather than through avvia, because here the caption is expected to stay
        // Avvio after activation.
        m_avvio = std::make_unique<AvvioSelezione>(m_case->programma());
        m_avvio->show();
        QVERIFY(QTest::qWaitForWindowActive(m_avvio.get()));

        QCOMPARE(m_avvio->windowTitle(), QStringLiteral("Avvio"));
        // The old file is left untouched and no copy appears in the default folder.
        QCOMPARE(leggiFile(vecchio), QByteArray("non un archivio"));
        QVERIFY(!QFileInfo::exists(predefinita() + QStringLiteral("/Archivio.mdb")));

        // A later activation sets the caption; the carry-over is not tried again.
        m_avvio->Form_Activate();
        // A second activation finishes normally and sets the versioned caption.
        QCOMPARE(m_avvio->windowTitle(), QStringLiteral("Contabrio ver.2.2.0"));
    }

    void okShowsTheJournalAndDisconnettiBringsTheLauncherBack()
    {
        const QString cartella = cartellaConArchivi();
        m_case->ricorda(cartella, QStringLiteral("a.mdb"));
        avvia();
        // The settings panel is opened first, so the height check after returning shows that OK
        // closed it.
        m_avvio->Impostazioni_Click();
        QTest::mouseClick(ok(), Qt::LeftButton);
        // A QPointer, so it turns null once the journal window is deleted after Disconnetti.
        QPointer<F_Contabrio> giornale = F_Contabrio::caricata();
        QVERIFY(giornale);
        QVERIFY(giornale->isVisible());
        QVERIFY(!m_avvio->isVisible());
        QCOMPARE(PercorsoArchivio, cartella + QStringLiteral("/a.mdb"));
        QVERIFY(QTest::qWaitForWindowActive(giornale.data()));

        // The refresh never changes the archive under the open journal.
        QFile::remove(cartella + QStringLiteral("/a.mdb"));
        // The refresh timer's handler runs with the chosen file deleted, and it must leave
        // PercorsoArchivio as it was.
        m_avvio->TimerRefresh_Timer();
        QCOMPARE(PercorsoArchivio, cartella + QStringLiteral("/a.mdb"));

        // The caption is changed to Avvio so the check after returning proves that activation set
        // it again.
        m_avvio->setWindowTitle(QStringLiteral("Avvio"));
        QTest::mouseClick(giornale->findChild<QPushButton *>(QStringLiteral("Disconnetti")),
                          Qt::LeftButton);
        QVERIFY(m_avvio->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(m_avvio.get()));
        // QTRY waits for the deferred deletion of the journal window.
        QTRY_VERIFY(!giornale);
        QCOMPARE(m_avvio->windowTitle(), QStringLiteral("Contabrio ver.2.2.0"));
        // The panel was closed by OK; the choice is the one made before.
        QCOMPARE(m_avvio->height(), qRound(4650 / 15.0));
        QCOMPARE(nome()->text(), QStringLiteral("a.mdb"));
    }

    void enterInTheListRespectsOk()
    {
        avvia();
        QVERIFY(!ok()->isEnabled());
        // Return in the list must not open the journal while OK is disabled.
        QTest::keyClick(elenco(), Qt::Key_Return);
        QVERIFY(!F_Contabrio::caricata());
        QVERIFY(m_avvio->isVisible());
    }

    void cancelEndsTheProgram()
    {
        avvia();
        // With TerminazioneOsservata in scope, ending the program shows up as a ProgrammaTerminato
        // exception, which the test catches.
        TerminazioneOsservata osservata;
        bool terminato = false;
        try {
            m_avvio->annulla_Click();
        } catch (const ProgrammaTerminato &) {
            terminato = true;
        }
        QVERIFY(terminato);
    }

    void folderOpensOnlyWhenItExists()
    {
        QList<QUrl> aperti;
        // The hook records the URLs instead of opening a file manager, and returns true as if the
        // opening had succeeded.
        Percorsi::impostaAperturaCartella([&](const QUrl &u) {
            aperti.append(u);
            return true;
        });
        avvia();
        m_avvio->ApriCartellaArchivi_Click();
        QCOMPARE(aperti, QList<QUrl>{QUrl::fromLocalFile(predefinita())});
        // Opening the folder also starts the refresh timer.
        QVERIFY(controllo<QTimer>(QStringLiteral("TimerRefresh"))->isActive());
        // Once the folder is deleted, a second click must open nothing.
        QVERIFY(QDir(predefinita()).removeRecursively());
        m_avvio->ApriCartellaArchivi_Click();
        QCOMPARE(aperti.size(), 1);
    }

    void aSwitchReadThatChangesTheBoxIsWrittenBack()
    {
        const QString cartella = cartellaConArchivi();
        const QString a = cartella + QStringLiteral("/a.mdb");
        // A Configurazioni row with the switch on but no backup folder stored.
        db::Database::apri(a).esegui(
            QStringLiteral("INSERT INTO Configurazioni (SalvataggioAutomatico) VALUES (1)"));
        m_case->ricorda(cartella, QStringLiteral("a.mdb"));
        avvia();
        QVERIFY(controllo<QCheckBox>(QStringLiteral("SalvataggioAutomatico"))->isChecked());
        QCOMPARE(messaggio()->text(), QString());
        // The folder shown for the row without one is stored with the switch.
        db::Database archivio = db::Database::apri(a);
        // Still a single row: the folder is written with the switch rather than as another row.
        db::Recordset rs = archivio.apriRecordset(
            QStringLiteral("SELECT PercorsoBackup, SalvataggioAutomatico FROM Configurazioni"));
        QCOMPARE(rs.conteggio(), 1);
        QCOMPARE(rs.campo(QStringLiteral("PercorsoBackup")).toString(),
                 casa(QStringLiteral("BackupContabrio/")));
        QCOMPARE(rs.campo(QStringLiteral("SalvataggioAutomatico")).toInt(), 1);
    }

    void theBackupButtonWritesIntoTheConfigurationWindowsFolder()
    {
        const QString cartella = cartellaConArchivi();
        // The archive stores Copie as its backup folder.
        db::Database::apri(cartella + QStringLiteral("/a.mdb"))
            .esegui(QStringLiteral("INSERT INTO Configurazioni (PercorsoBackup) VALUES (?)"),
                    {casa(QStringLiteral("Copie"))});
        m_case->ricorda(cartella, QStringLiteral("a.mdb"));
        avvia();
        // Opens the settings panel, where the Backup button lives.
        m_avvio->ApriChiudiImpostazioni(true);
        // The backup file name depends on today's date and the archive name, and is computed the
        // same way the launcher computes it.
        const QString nome = NomeFileBackup(QDate::currentDate(), QStringLiteral("a.mdb"));
        MessaggiScriptati messaggi;
        auto *backup = controllo<QPushButton>(QStringLiteral("Backup"));
        QVERIFY(backup->isEnabled());
        // The configuration window is loaded for it: the folder the archive stores.
        QTest::mouseClick(backup, Qt::LeftButton);
        // The question and then the end notice, in that order.
        QCOMPARE(messaggi.mostrati,
                 (QStringList{QStringLiteral("ESEGUO IL SALVATAGGIO ARCHIVIO SU HARD DISK?"),
                              QStringLiteral("PROCEDURA TERMINATA")}));
        QVERIFY(QFileInfo::exists(casa(QStringLiteral("Copie/")) + nome));
        // The configuration window stays loaded but hidden after the backup.
        QVERIFY(F_Configurazioni::caricata());
        QVERIFY(!F_Configurazioni::caricata()->isVisible());

        // Already loaded: the folder its box holds, not the one this frame shows.
        F_Configurazioni::caricata()
            ->findChild<QPlainTextEdit *>(QStringLiteral("PercorsoBackup"))
            ->setPlainText(casa(QStringLiteral("Altrove")));
        // The second click uses the folder typed into the loaded window's box, not the one the
        // frame shows.
        QTest::mouseClick(backup, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(casa(QStringLiteral("Altrove/")) + nome));
        // Unloads the configuration window so it is not carried into later tests.
        F_Configurazioni::scarica();
    }

    void backupSettingsFollowTheChosenArchive()
    {
        const QString cartella = cartellaConArchivi();
        // a.mdb stores /copie as its folder and has the switch on.
        db::Database::apri(cartella + QStringLiteral("/a.mdb"))
            .esegui(QStringLiteral("INSERT INTO Configurazioni (PercorsoBackup, "
                                   "SalvataggioAutomatico) VALUES (?, ?)"),
                    {QStringLiteral("/copie"), 1});
        m_case->ricorda(cartella, QStringLiteral("a.mdb"));
        avvia();
        auto *automatico = controllo<QCheckBox>(QStringLiteral("SalvataggioAutomatico"));
        QCOMPARE(controllo<QLabel>(QStringLiteral("PercorsoBackup"))->text(),
                 QStringLiteral("/copie"));
        QVERIFY(automatico->isChecked());
        // The heading names the archive only when that archive has a configuration row.
        QCOMPARE(controllo<QLabel>(QStringLiteral("LabelBackup"))->text(),
                 QStringLiteral("PERCORSO CARTELLA DI BACKUP PER L'ARCHIVIO: a.mdb"));

        // B.MDB has no configuration row: the default folder, the generic heading, switch off.
        elenco()->setCurrentRow(1);
        // Choosing B.MDB reloads the backup fields from that archive.
        QCOMPARE(controllo<QLabel>(QStringLiteral("PercorsoBackup"))->text(),
                 casa(QStringLiteral("BackupContabrio/")));
        QCOMPARE(controllo<QLabel>(QStringLiteral("LabelBackup"))->text(),
                 QStringLiteral("PERCORSO CARTELLA BACKUP"));
        QVERIFY(!automatico->isChecked());
        // With the panel open, clicking the switch on B.MDB writes one row holding the default
        // folder and the switch.
        m_avvio->ApriChiudiImpostazioni(true);
        QTest::mouseClick(automatico, Qt::LeftButton);
        db::Database b = db::Database::apri(cartella + QStringLiteral("/B.MDB"));
        db::Recordset rs = b.apriRecordset(
            QStringLiteral("SELECT PercorsoBackup, SalvataggioAutomatico FROM Configurazioni"));
        QCOMPARE(rs.conteggio(), 1);
        QCOMPARE(rs.campo(QStringLiteral("PercorsoBackup")).toString(),
                 casa(QStringLiteral("BackupContabrio/")));
        QCOMPARE(rs.campo(QStringLiteral("SalvataggioAutomatico")).toInt(), 1);
        b.chiudi();

        // A file in the list that is no archive shows the engine's text and disables OK.
        scriviFile(cartella + QStringLiteral("/c.mdb"), "non un archivio");
        // Percorso_Change lists the folder again so c.mdb appears. Sorted without case, it is row
        // 2, after a.mdb and B.MDB.
        m_avvio->Percorso_Change();
        elenco()->setCurrentRow(2);
        QVERIFY(!messaggio()->text().isEmpty());
        QVERIFY(!ok()->isEnabled());
    }

    void compactionFromTheLauncher()
    {
        const QString cartella = cartellaConArchivi();
        m_case->ricorda(cartella, QStringLiteral("a.mdb"));
        avvia();
        MessaggiScriptati script;
        script.digita(QStringLiteral("confermo"));
        m_avvio->OttimizzaArchivio_Click();
        QCOMPARE(script.mostrati,
                 QStringList({QStringLiteral("CONFERMI L'OTTIMIZZAZIONE DEL DATABASE"),
                              QStringLiteral("Ottimizzazione conclusa")}));
        QCOMPARE(script.ultimo.icona, Messaggi::Icona::Informazione);
        // After compaction the archive still opens, with 8 tables.
        QCOMPARE(db::Database::apri(cartella + QStringLiteral("/a.mdb")).tabelle().size(), 8);

        // A name that names no file asks nothing.
        QFile::remove(cartella + QStringLiteral("/a.mdb"));
        QFile::remove(cartella + QStringLiteral("/B.MDB"));
        // With both archives deleted, the current name names no file, so the button must ask
        // nothing.
        script.richieste.clear();
        m_avvio->OttimizzaArchivio_Click();
        QCOMPARE(script.richieste, QStringList());
    }

    // The schema creator's fallback to the default archive is off while a new archive is made.
    void schemaRunForOneArchiveNeverFallsBackToTheDefault()
    {
        // The archive is chosen inside a folder that does not exist, so creating the schema there
        // must fail.
        const QString manca = casa(QStringLiteral("manca/Nuovo.mdb"));
        ScegliArchivio(manca);
        {
            // The guard lasts only for this block, turning the fallback off for this one
            // CreaDB_Click.
            const F_CreazioneDB::SenzaRipiegoPredefinito senzaRipiego;
            F_CreazioneDB::istanza().CreaDB_Click();
        }
        // The chosen path is kept, and neither the default archive nor the missing one exists
        // afterwards.
        QCOMPARE(PercorsoArchivio, manca);
        QVERIFY(!QFileInfo::exists(F_CreazioneDB::PercorsoArchivioPredefinito()));
        QVERIFY(!QFileInfo::exists(manca));
    }

private:
    // Returns the first line of Percorso.txt, trimmed, or an empty string when the file cannot be
    // opened.
    QString LeggiPrimoElementoTxt() const
    {
        QFile f(programma(QStringLiteral("Percorso.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
    }
};

CONTABRIO_QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
