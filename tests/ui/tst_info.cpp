// The launcher's update request and about box, and the configuration window's computer data
// panel, on real widgets.

#include "app/AvvioSelezione.h"
#include "app/Info.h"
#include "archive/RichiestaAggiornamento.h"
#include "settings/F_Configurazioni.h"
#include "shared/ArchivioScelto.h"
#include "shared/ControlloAccesso.h"
#include "shared/FileIni.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "support/AltroUtente.h"
#include "support/ArchivioTemporaneo.h"
#include "support/CaseDiProva.h"
#include "support/Controlli.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QUrl>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

// Takes the links the about box hands to the desktop while it lives.
class Desktop final : public QObject {
    Q_OBJECT

public:
    // Registers this object's "apri" slot as the handler for both schemes, so that any
    // QDesktopServices::openUrl call with a mailto or https link lands in aperti instead of
    // reaching a real mail program or browser. The slot is found by its name, so renaming apri or
    // changing its signature silently stops the capture.
    Desktop()
    {
        for (const QString &schema : schemi())
            QDesktopServices::setUrlHandler(schema, this, "apri");
    }
    // Removes the handlers again. Without this, a later openUrl would be routed to a destroyed
    // object, because each test builds its Desktop on the stack.
    ~Desktop() override
    {
        for (const QString &schema : schemi())
            QDesktopServices::unsetUrlHandler(schema);
    }
    // Every link received, in the order the about box handed it over; tests compare the whole
    // list, so order matters.
    QList<QUrl> aperti;

public slots:
    void apri(const QUrl &url) { aperti.append(url); }

private:
    // Constructor and destructor both take the schemes from here, so registering and unregistering
    // always cover the same two.
    static QStringList schemi() { return {QStringLiteral("mailto"), QStringLiteral("https")}; }
};

// Each test gets a fresh test case folder, scripted message boxes and a shown launcher from init;
// cleanup tears them down and restores the real updater start so that no test leaks state into the
// next.
class TestInfo : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CaseDiProva> m_case;
    std::unique_ptr<AvvioSelezione> m_avvio;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    QStringList m_avvii; // the updater copies started in place of the real start
    // The bytes read through each start's file descriptor, appended alongside m_avvii whenever the
    // descriptor could be opened; tests compare them with Download.exe to see which file the
    // descriptor really pointed at.
    QList<QByteArray> m_byteAvviati;

    // Path inside the QBShared folder under the test case's home, where the update request and the
    // updater's copy are written.
    QString condivisa(const QString &nome) const
    {
        return m_case->casa(QStringLiteral("QBShared/") + nome);
    }
    QString programma(const QString &nome) const { return m_case->programma(nome); }
    // Looks up a launcher button by its object name; the tests click it like a user would.
    QPushButton *pulsanteAvvio(const QString &nome) const
    {
        return trovaControllo<QPushButton>(*m_avvio, nome);
    }

    // An updater that notes each start, with its arguments, beside itself.
    void installaAggiornatore(const QByteArray &extra = {})
    {
        // The script appends "argument count:arguments" to avvii.txt on each run, so a start with
        // no arguments leaves exactly "0:" on one line; extra is appended after that echo line.
        const QString traccia = programma(QStringLiteral("avvii.txt"));
        scriviFile(programma(QStringLiteral("Download.exe")),
                   "#!/bin/sh\necho \"$#:$*\" >> '" + QFile::encodeName(traccia) + "'\n" + extra);
        // Owner-only read, write and execute: the script must be executable to run, and nobody
        // else may alter it.
        QFile::setPermissions(programma(QStringLiteral("Download.exe")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }

    // From here on the updater's starts are only written down, with the bytes of the file
    // each would start: those behind its descriptor.
    void contaAvvii(const std::function<void()> &primaDellAvvio = {})
    {
        // Replaces the real start with a recorder that receives the opened descriptor and the
        // copy's path and always reports success. primaDellAvvio runs first, so a test can change
        // the file on disk before its bytes are read back through the descriptor.
        RichiestaAggiornamento::impostaAvvio([this, primaDellAvvio](int fd, const QString &copia) {
            if (primaDellAvvio)
                primaDellAvvio();
            m_avvii.append(copia);
            QFile avviato;
            // DontCloseHandle leaves the descriptor open, because it still belongs to
            // RichiestaAggiornamento after the callback returns.
            if (avviato.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                m_byteAvviati.append(avviato.readAll());
            return true;
        });
    }

    // The answer must be scripted before the click, because the question box is answered during
    // the click itself.
    void chiediAggiornamento(Messaggi::Risposta risposta)
    {
        m_messaggi->rispondi(risposta);
        QTest::mouseClick(pulsanteAvvio(QStringLiteral("AggiornamentoOnLine")), Qt::LeftButton);
    }

private slots:
    // The launcher must be shown and active before a test starts clicking its buttons.
    void init()
    {
        m_case = std::make_unique<CaseDiProva>();
        m_messaggi = std::make_unique<MessaggiScriptati>();
        m_avvio = std::make_unique<AvvioSelezione>(m_case->programma());
        m_avvio->show();
        QVERIFY(QTest::qWaitForWindowActive(m_avvio.get()));
    }

    // Closes any about box and unloads the configuration window first, then puts the real updater
    // start back, clears the recorded starts, and only then destroys the launcher and the scripted
    // messages.
    void cleanup()
    {
        delete Info::aperta();
        F_Configurazioni::scarica();
        RichiestaAggiornamento::impostaAvvio({});
        m_avvii.clear();
        m_byteAvviati.clear();
        m_avvio.reset();
        m_messaggi.reset();
    }

    // Answering No shows only the question, with a question icon, and leaves no request file
    // behind.
    void noWritesNothing()
    {
        chiediAggiornamento(Messaggi::Risposta::No);
        QCOMPARE(
            m_messaggi->mostrati,
            QStringList{QStringLiteral("Controllare su internet la presenza di aggiornamenti?")});
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Domanda);
        QVERIFY(!QFileInfo::exists(condivisa(QStringLiteral("Programma.inf"))));
    }

    void withoutUpdaterTheRequestIsWrittenAndReported()
    {
        // A stale file with an unrelated section shows that the request replaces the file rather
        // than merging into it.
        scriviFile(condivisa(QStringLiteral("Programma.inf")), "[Vecchio]\nChiave=1\n");
        chiediAggiornamento(Messaggi::Risposta::Si);
        QCOMPARE(m_messaggi->mostrati.last(), QStringLiteral("Funzione non disponibile"));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Avviso);
        // A fresh file, its keys in the updater's order.
        const QList<QByteArray> righe =
            leggiFile(condivisa(QStringLiteral("Programma.inf"))).trimmed().split('\n');
        // One section header plus the four keys Programma, Versione, RagioneSociale and Percorso,
        // in this order.
        QCOMPARE(righe.size(), 5);
        QCOMPARE(righe[0].trimmed(), QByteArray("[Programma]"));
        QCOMPARE(righe[1].trimmed(), QByteArray("Programma=Contabrio"));
        QCOMPARE(righe[2].trimmed(), QByteArray("Versione=2.2.0"));
        QVERIFY(righe[3].startsWith("RagioneSociale="));
        QCOMPARE(righe[4].trimmed(), "Percorso=" + QFile::encodeName(CartellaProgramma));
        QCOMPARE(CartellaProgramma, m_case->programma());
        // With no updater present, no copy of it is made in the shared folder.
        QVERIFY(!QFileInfo::exists(condivisa(QStringLiteral("Downloadtmp.exe"))));
    }

    // An old copy already present is replaced by a fresh byte-for-byte copy of Download.exe,
    // started exactly once. The single message, the question, shows that no warning followed, and
    // the copy must be writable neither by its group nor by others.
    void theUpdaterStartsOnceFromAFreshCopy()
    {
        installaAggiornatore();
        scriviFile(condivisa(QStringLiteral("Downloadtmp.exe")), "una copia vecchia");
        contaAvvii();
        chiediAggiornamento(Messaggi::Risposta::Si);
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QCOMPARE(m_avvii, QStringList{condivisa(QStringLiteral("Downloadtmp.exe"))});
        QCOMPARE(leggiFile(condivisa(QStringLiteral("Downloadtmp.exe"))),
                 leggiFile(programma(QStringLiteral("Download.exe"))));
        QCOMPARE(QFileInfo(condivisa(QStringLiteral("Downloadtmp.exe"))).permissions() &
                     (QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(m_avvio->isVisible());
    }

    void aPlantedLinkIsNotFollowed()
    {
        installaAggiornatore();
        const QString bersaglio = m_case->casa(QStringLiteral("altrui.txt"));
        scriviFile(bersaglio, "dati altrui");
        QVERIFY(QFile::link(bersaglio, condivisa(QStringLiteral("Downloadtmp.exe"))));
        chiediAggiornamento(Messaggi::Risposta::Si);
        // Here the real start runs, so its trace is polled until it appears; "0:" means one run
        // with no arguments. The linked file keeps its content, and the copy ends up as an
        // ordinary file instead of a link.
        QTRY_COMPARE(leggiFile(programma(QStringLiteral("avvii.txt"))), QByteArray("0:\n"));
        QCOMPARE(leggiFile(bersaglio), QByteArray("dati altrui"));
        QVERIFY(!QFileInfo(condivisa(QStringLiteral("Downloadtmp.exe"))).isSymLink());
    }

    void theSharedFolderIsMadeForTheUserAlone()
    {
        // The shared folder is created with mode 0700; Qt reports the user bits as well because
        // the current user owns it.
        QCOMPARE(QFileInfo(m_case->casa(QStringLiteral("QBShared"))).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    }

    // Another user who may write in the shared folder could put a program of theirs in the
    // copy's place between its check and its start: such a folder is refused, with a word.
    void onlyAFolderOfTheUserAloneStartsTheUpdater_data()
    {
        // Each row pairs folder mode bits, whether the folder is handed to another owner, and the
        // expected refusal. For example, 0755 passes because others may only read and enter, 0730
        // fails on its group write bit alone, and 01777 fails even with the sticky bit set.
        QTest::addColumn<int>("permessi");
        QTest::addColumn<bool>("altroUtente");
        QTest::addColumn<QString>("motivo"); // empty: the updater starts
        const QString scrivibile = QStringLiteral("può essere modificata da altri utenti");
        QTest::newRow("0700") << 0700 << false << QString();
        QTest::newRow("0755") << 0755 << false << QString();
        QTest::newRow("0777") << 0777 << false << scrivibile;
        QTest::newRow("0770 group") << 0770 << false << scrivibile;
        QTest::newRow("0730 group writes only") << 0730 << false << scrivibile;
        QTest::newRow("1777 like /tmp") << 01777 << false << scrivibile;
        QTest::newRow("another user's, 0700")
            << 0700 << true << QStringLiteral("appartiene a un altro utente");
    }
    void onlyAFolderOfTheUserAloneStartsTheUpdater()
    {
        QFETCH(int, permessi);
        QFETCH(bool, altroUtente);
        QFETCH(QString, motivo);
        installaAggiornatore();
        const QString cartella = m_case->casa(QStringLiteral("QBShared"));
        // Giving the folder to Nessuno needs privileges the test may not have; without them the
        // row is skipped rather than failed.
        if (altroUtente && ::chown(QFile::encodeName(cartella).constData(), Nessuno, Nessuno) != 0)
            QSKIP("no folder of another user can be made here");
        // The mode is applied after any change of owner, so both conditions hold when the request
        // is made.
        QVERIFY(impostaPermessi(cartella, mode_t(permessi)));
        contaAvvii();

        chiediAggiornamento(Messaggi::Risposta::Si);

        // An empty reason means the folder is acceptable: one message, one start of the copy, and
        // a request file written.
        if (motivo.isEmpty()) {
            QCOMPARE(m_messaggi->mostrati.size(), 1);
            QCOMPARE(m_avvii, QStringList{condivisa(QStringLiteral("Downloadtmp.exe"))});
            QVERIFY(QFileInfo::exists(condivisa(QStringLiteral("Programma.inf"))));
            return;
        }
        // Two messages: the question and the refusal. The refusal text must match
        // TestoCartellaNonPrivata for the state this row sets up. Nothing is started, and neither
        // the request file nor the copy is left in the folder.
        QCOMPARE(m_messaggi->mostrati.size(), 2);
        QCOMPARE(m_messaggi->mostrati.last(),
                 RichiestaAggiornamento::TestoCartellaNonPrivata(
                     cartella, altroUtente
                                   ? RichiestaAggiornamento::StatoCartella::DiAltroUtente
                                   : RichiestaAggiornamento::StatoCartella::ScrivibileDaAltri));
        QVERIFY(m_messaggi->mostrati.last().contains(motivo));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Avviso);
        QCOMPARE(m_avvii, QStringList());
        QVERIFY(!QFileInfo::exists(condivisa(QStringLiteral("Programma.inf"))));
        QVERIFY(!QFileInfo::exists(condivisa(QStringLiteral("Downloadtmp.exe"))));
    }

    // The copy that starts is the one checked, even when another file takes its name between
    // the check and the start.
    void theCheckedCopyIsTheOneThatStarts()
    {
        installaAggiornatore();
        const QString intruso = m_case->casa(QStringLiteral("intruso.sh"));
        scriviFile(intruso, "#!/bin/sh\necho intruso\n");
        const QString copia = condivisa(QStringLiteral("Downloadtmp.exe"));
        // Just before the recorder reads the descriptor, an unrelated script is renamed over the
        // copy's path.
        contaAvvii([&] {
            QVERIFY(std::rename(QFile::encodeName(intruso).constData(),
                                QFile::encodeName(copia).constData()) == 0);
        });
        chiediAggiornamento(Messaggi::Risposta::Si);
        // The path started is still the copy's, and the file on disk at that name is now the other
        // script. Yet the bytes read through the descriptor are Download.exe's, so the start
        // follows the opened file and not the name.
        QCOMPARE(m_avvii, QStringList{copia});
        QCOMPARE(leggiFile(copia), QByteArray("#!/bin/sh\necho intruso\n"));
        QCOMPARE(m_byteAvviati,
                 QList<QByteArray>{leggiFile(programma(QStringLiteral("Download.exe")))});
    }

    void noStartWhenTheRequestCannotBeWritten()
    {
        // Replacing the folder with a plain file makes both the request and the copy impossible to
        // write; the updater must then not start at all.
        installaAggiornatore();
        // The shared folder is a file: nothing can be written in it.
        QDir(m_case->casa(QStringLiteral("QBShared"))).removeRecursively();
        scriviFile(m_case->casa(QStringLiteral("QBShared")), "non una cartella");
        contaAvvii();
        chiediAggiornamento(Messaggi::Risposta::Si);
        QCOMPARE(m_avvii, QStringList());
    }

    // The about box is a single modeless top-level window with a fixed 600×282 size and an
    // accessible name equal to its title. A second click reuses the same box instead of opening
    // another, and "annulla" closes it; Info::aperta is polled because it may clear only after the
    // close has been processed.
    void theAboutBoxIsOneModelessWindow()
    {
        QTest::mouseClick(pulsanteAvvio(QStringLiteral("MostraInfo")), Qt::LeftButton);
        Info *scatola = Info::aperta();
        QVERIFY(scatola);
        QVERIFY(scatola->isVisible());
        QVERIFY(!scatola->isModal());
        QCOMPARE(scatola->parentWidget(), nullptr);
        QCOMPARE(scatola->windowTitle(), QStringLiteral("info «Contabrio»"));
        QCOMPARE(scatola->accessibleName(), scatola->windowTitle());
        QCOMPARE(scatola->size(), QSize(600, 282));
        QTest::mouseClick(pulsanteAvvio(QStringLiteral("MostraInfo")), Qt::LeftButton);
        QCOMPARE(Info::aperta(), scatola);
        QTest::mouseClick(trovaControllo<QPushButton>(*scatola, QStringLiteral("annulla")),
                          Qt::LeftButton);
        QTRY_VERIFY(!Info::aperta());
    }

    // Both highlight labels start hidden. Hovering a link area shows only its own highlight, and
    // moving onto a bare point of the box hides both.
    void theHighlightsFollowTheMouse()
    {
        Info &scatola = Info::mostra();
        QVERIFY(QTest::qWaitForWindowExposed(&scatola));
        auto *posta = trovaControllo<QLabel>(scatola, QStringLiteral("info_email"));
        auto *web = trovaControllo<QLabel>(scatola, QStringLiteral("info_web"));
        QVERIFY(posta->isHidden() && web->isHidden());
        // The mouse moving over a control, as the window system reports it to the control.
        const auto muovi = [](QWidget &dove, QPoint punto) {
            QMouseEvent mossa(QEvent::MouseMove, punto, dove.mapToGlobal(punto), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&dove, &mossa);
        };
        const auto sopra = [&](const char *nome) {
            QWidget *area = trovaControllo(scatola, QLatin1String(nome));
            muovi(*area, area->rect().center());
        };
        sopra("VisibileInfo");
        QTRY_VERIFY(posta->isVisible() && web->isHidden());
        sopra("VisibileWWW");
        QTRY_VERIFY(web->isVisible() && posta->isHidden());
        muovi(scatola, QPoint(5, 5));
        QTRY_VERIFY(posta->isHidden() && web->isHidden());
    }

    // Clicking the two link areas opens the producer's mailto address and then the site, in that
    // order, through the desktop handler.
    void theLinksGoToTheDesktop()
    {
        Desktop desktop;
        Info &scatola = Info::mostra();
        QTest::mouseClick(trovaControllo<QLabel>(scatola, QStringLiteral("VisibileInfo")),
                          Qt::LeftButton);
        QTest::mouseClick(trovaControllo<QLabel>(scatola, QStringLiteral("VisibileWWW")),
                          Qt::LeftButton);
        QCOMPARE(desktop.aperti,
                 (QList<QUrl>{QUrl(QStringLiteral("mailto:") + Info::PostaProduttore),
                              QUrl(Info::SitoProduttore)}));
    }

    // Tab goes from "Chiudi" to the two links, each highlighted while it has the focus; Return or
    // Space follows it, and the box stays open. A screen reader reads each as a link it can
    // follow.
    void theLinksWorkFromTheKeyboardAndTheScreenReader()
    {
        // The focus starts on "annulla". Each Tab shows the highlight of the link that receives
        // the focus and hides the other one; Return on the mail link and Space on the site link
        // each open one link.
        Desktop desktop;
        Info &scatola = Info::mostra();
        QVERIFY(QTest::qWaitForWindowActive(&scatola));
        QCOMPARE(nomeFuoco(), QStringLiteral("annulla"));
        auto *posta = trovaControllo<QLabel>(scatola, QStringLiteral("info_email"));
        auto *web = trovaControllo<QLabel>(scatola, QStringLiteral("info_web"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(nomeFuoco(), QStringLiteral("VisibileInfo"));
        QVERIFY(posta->isVisible() && web->isHidden());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(nomeFuoco(), QStringLiteral("VisibileWWW"));
        QVERIFY(web->isVisible() && posta->isHidden());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(desktop.aperti,
                 (QList<QUrl>{QUrl(QStringLiteral("mailto:") + Info::PostaProduttore),
                              QUrl(Info::SitoProduttore)}));
        QVERIFY(scatola.isVisible());

        // The site area must be exposed to assistive tools as a link named with the site's address
        // and offering a press action.
        QAccessibleInterface *sito = QAccessible::queryAccessibleInterface(
            trovaControllo(scatola, QStringLiteral("VisibileWWW")));
        QVERIFY(sito);
        QCOMPARE(sito->role(), QAccessible::Link);
        QCOMPARE(sito->text(QAccessible::Name), Info::SitoProduttore);
        QVERIFY(sito->actionInterface());
        sito->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Three links: two from the keyboard and a third from the accessible press action, which
        // reopens the site.
        QCOMPARE(desktop.aperti.size(), 3);
        QCOMPARE(desktop.aperti.last(), QUrl(Info::SitoProduttore));
    }

    // An archive is chosen and fully created, and access is marked as granted and checked, before
    // the configuration window is built.
    void computerDataSwitchesAreStoredOnMouseRelease()
    {
        ScegliArchivio(m_case->casa(QStringLiteral("Dati.mdb")));
        creaArchivioCompleto(PercorsoArchivio);
        AccessoConsentito = true;
        SegnaAccessoVerificato();
        F_Configurazioni &finestra = F_Configurazioni::istanza();
        auto *nome = trovaControllo<QCheckBox>(finestra, QStringLiteral("MostraNome"));
        auto *pubblico = trovaControllo<QCheckBox>(finestra, QStringLiteral("MostraIpPubblico"));
        auto *risultatoNome = trovaControllo<QLabel>(finestra, QStringLiteral("lblnome"));
        QVERIFY(!nome->isChecked() && !pubblico->isChecked());

        // With every switch off, the button changes nothing.
        risultatoNome->setText(QStringLiteral("prima"));
        QTest::mouseClick(trovaControllo<QPushButton>(finestra, QStringLiteral("MostraDati")),
                          Qt::LeftButton);
        QCOMPARE(risultatoNome->text(), QStringLiteral("prima"));

        // A keyboard change stores nothing; a mouse release stores the state.
        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_Space);
        QVERIFY(nome->isChecked());
        // An empty value means nothing has been stored yet. The following click unchecks the box
        // that the keyboard had checked, so "0" is stored, and a second click stores "1".
        QCOMPARE(LeggiVariabile(Chiavi::F_Configurazioni_MostraNome), QString());
        QTest::mouseClick(nome, Qt::LeftButton);
        QCOMPARE(LeggiVariabile(Chiavi::F_Configurazioni_MostraNome), QStringLiteral("0"));
        QTest::mouseClick(nome, Qt::LeftButton);
        QCOMPARE(LeggiVariabile(Chiavi::F_Configurazioni_MostraNome), QStringLiteral("1"));
        QTest::mouseClick(pubblico, Qt::LeftButton);
        QCOMPARE(LeggiVariabile(Chiavi::F_Configurazioni_MostraIpPubblico), QStringLiteral("1"));

        // The name is this computer's; an unreachable page gives its failure text, as plain text.
        quint16 porta = 0;
        {
            QTcpServer chiuso;
            QVERIFY(chiuso.listen(QHostAddress::LocalHost));
            porta = chiuso.serverPort();
        }
        // The settings folder is pointed at the program folder so that Contabrio.inf there
        // supplies the page address read from Rete/SitoIpPubblico.
        CartellaImpostazioni = m_case->programma();
        ScriviValoreIni(programma(QStringLiteral("Contabrio.inf")), QStringLiteral("Rete"),
                        QStringLiteral("SitoIpPubblico"),
                        QStringLiteral("http://127.0.0.1:%1").arg(porta));
        QTest::mouseClick(trovaControllo<QPushButton>(finestra, QStringLiteral("MostraDati")),
                          Qt::LeftButton);
        // The name label shows this computer's host name; the public address label shows the
        // failure text in plain text format; the private address label stays empty because its
        // switch was never turned on.
        QCOMPARE(risultatoNome->text(), QSysInfo::machineHostName());
        auto *risultatoPubblico = trovaControllo<QLabel>(finestra, QStringLiteral("lblpubblico"));
        QCOMPARE(risultatoPubblico->text(), QStringLiteral("(impossibile accedere alla pagina)"));
        QCOMPARE(risultatoPubblico->textFormat(), Qt::PlainText);
        QCOMPARE(trovaControllo<QLabel>(finestra, QStringLiteral("lblprivato"))->text(), QString());
    }
};

CONTABRIO_QTEST_MAIN(TestInfo)
#include "tst_info.moc"
