/*
 * Tests the password prompt (F_Pass) and the access check that ControllaAccesso and
 * F_Configurazioni::istanza run before the archive is used. Before each test, init resets the
 * process state, unloads the configuration window and gives the test a fresh archive of its own.
 * The helpers write a password into the Configurazioni table and read the stored one back.
 * RispostaAlPrompt polls from a zero-interval timer and acts on the prompt from inside the modal
 * loop the code under test starts. MessaggiScriptati records the messages shown, and with
 * TerminazioneOsservata in scope each test catches ProgrammaTerminato to see whether the program
 * would end.
 */
#include "settings/F_Configurazioni.h"
#include "shared/ArchivioScelto.h"
#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/Password.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "shared/ui/F_Pass.h"
#include "support/ArchivioTemporaneo.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/StatoDelProcesso.h"
#include "support/TerminazioneOsservata.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The right password: rows hash it and type it, while its all-lowercase form serves as the wrong
// one, which checks that the comparison is case-sensitive.
const QString PasswordGiusta = QStringLiteral("Segreta1");

// What RispostaAlPrompt does to the prompt; Nessuna closes it just as Chiudi does, so a prompt
// that was not expected still ends its modal loop.
enum class Azione { Nessuna, Giusta, Sbagliata, Annulla, Chiudi };

// The prompt's text box, found by its object name; findChild gives nullptr when no child has that
// name.
QLineEdit *casella(F_Pass &f)
{
    return f.findChild<QLineEdit *>(QStringLiteral("Password"));
}

// Return confirms the entry, as ilPromptConfrontaIlTestoDigitato shows with both Enter keys.
void digita(F_Pass &f, const QString &testo)
{
    QTest::keyClicks(casella(f), testo);
    QTest::keyClick(casella(f), Qt::Key_Return);
}

// Acts on the password prompt from inside its own modal loop, once it shows. Nothing is done,
// and nothing waits, when no prompt comes.
class RispostaAlPrompt {
public:
    // An interval of 0 makes the timer fire on every pass of whatever event loop runs, including
    // the prompt's modal one, so the lambda can act after the prompt is shown.
    explicit RispostaAlPrompt(Azione azione)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, azione] {
            // Null both when no modal widget is active and when it is some other window, such as a
            // message box, so only an F_Pass is acted on.
            auto *prompt = qobject_cast<F_Pass *>(QApplication::activeModalWidget());
            if (!prompt)
                return;
            // Stopped before acting, so each object acts on at most one prompt even if the action
            // runs event loops of its own.
            m_timer.stop();
            apparso = true;
            switch (azione) {
            case Azione::Giusta:
                digita(*prompt, PasswordGiusta);
                break;
            case Azione::Sbagliata:
                digita(*prompt, QStringLiteral("segreta1"));
                break;
            case Azione::Annulla:
                // Command2 is the prompt's cancel button: annullaNonMostraMessaggi expects
                // Esito::Annullato after clicking it.
                QTest::mouseClick(prompt->findChild<QPushButton *>(QStringLiteral("Command2")),
                                  Qt::LeftButton);
                break;
            case Azione::Chiudi:
            case Azione::Nessuna:
                prompt->close();
                break;
            }
        });
        m_timer.start();
    }

    // Set once a prompt was found; the tests compare it with whether a prompt was expected.
    bool apparso = false;

private:
    // Owned by the object, so polling stops when the RispostaAlPrompt goes out of scope.
    QTimer m_timer;
};

// Adds a Configurazioni row holding the given value, which may be a hash, clear text, an empty
// string or a null QString.
void impostaPassword(const QString &percorso, const QVariant &password)
{
    db::Database::apri(percorso).esegui(
        QStringLiteral("INSERT INTO Configurazioni (Password) VALUES (?)"), {password});
}

// Reads the Password of the first row by Indice, which is the row impostaPassword wrote into a
// fresh archive.
QString passwordMemorizzata(const QString &percorso)
{
    db::Database archivio = db::Database::apri(percorso);
    return archivio
        .apriRecordset(QStringLiteral("SELECT Password FROM Configurazioni ORDER BY Indice"))
        .campo(QStringLiteral("Password"))
        .toString();
}

} // namespace

class TestAccesso : public QObject {
    Q_OBJECT

private slots:
    // The counter gives each test its own file, Archivio1.mdb, then Archivio2.mdb and so on.
    // ScegliArchivio sets PercorsoArchivio before creaArchivioCompleto uses it, and unloading the
    // configuration window makes the next istanza() load it again and run its check.
    void init()
    {
        AzzeraStatoDelProcesso();
        F_Configurazioni::scarica();
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio%1.mdb").arg(++n)));
        creaArchivioCompleto(PercorsoArchivio);
    }

    // Rows cover a hashed and an old clear-text password, both Enter keys and a case mismatch;
    // passwordDopo is the clear text the stored value must still match afterwards.
    void ilPromptConfrontaIlTestoDigitato_data()
    {
        QTest::addColumn<QString>("memorizzata");
        QTest::addColumn<QString>("digitata");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<bool>("consentito");
        QTest::addColumn<QString>("passwordDopo"); // what the archive then holds

        // Hashed once and shared by the three hash rows, so they all compare against the same
        // stored value.
        const QString hash = Password::hash(PasswordGiusta);
        QTest::newRow("hash, Enter")
            << hash << PasswordGiusta << int(Qt::Key_Return) << true << PasswordGiusta;
        QTest::newRow("hash, keypad Enter")
            << hash << PasswordGiusta << int(Qt::Key_Enter) << true << PasswordGiusta;
        QTest::newRow("hash, other letter case")
            << hash << QStringLiteral("segreta1") << int(Qt::Key_Return) << false << PasswordGiusta;
        QTest::newRow("old clear text, same text")
            << QStringLiteral("Vecchia") << QStringLiteral("Vecchia") << int(Qt::Key_Return) << true
            << QStringLiteral("Vecchia");
        QTest::newRow("old clear text, other letter case")
            << QStringLiteral("Vecchia") << QStringLiteral("vecchia") << int(Qt::Key_Return)
            << false << QStringLiteral("Vecchia");
    }

    void ilPromptConfrontaIlTestoDigitato()
    {
        QFETCH(QString, memorizzata);
        QFETCH(QString, digitata);
        QFETCH(int, tasto);
        QFETCH(bool, consentito);
        QFETCH(QString, passwordDopo);
        impostaPassword(PercorsoArchivio, memorizzata);
        MessaggiScriptati messaggi;

        F_Pass prompt;
        prompt.show();
        QLineEdit *box = casella(prompt);
        QTest::keyClicks(box, digitata);
        // Each character shows as '#': typing 8 characters displays "########".
        QCOMPARE(box->displayText(), QString(digitata.size(), QLatin1Char('#')));
        // The keypad Enter is sent with KeypadModifier, as a real keypad key is, so that path is
        // tested too.
        QTest::keyClick(box, Qt::Key(tasto),
                        tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        QCOMPARE(prompt.esito(), consentito ? F_Pass::Esito::Consentito : F_Pass::Esito::Errata);
        QCOMPARE(AccessoConsentito, consentito);
        QCOMPARE(messaggi.mostrati,
                 consentito ? QStringList() : QStringList{QStringLiteral("PASSWORD ERRATA")});
        if (!consentito)
            QCOMPARE(messaggi.ultimo.icona, Messaggi::Icona::Critico);
        // Whatever the outcome, the prompt hides and clears what was typed.
        QVERIFY(!prompt.isVisible());
        QVERIFY(box->text().isEmpty());

        // A clear text that was accepted is now kept only as its hash.
        const QString dopo = passwordMemorizzata(PercorsoArchivio);
        // The stored value is in hash form after the test exactly when it was accepted or was a
        // hash already; a refused clear text, e.g. "Vecchia" typed as "vecchia", stays clear.
        QCOMPARE(Password::inFormaHash(dopo), consentito || Password::inFormaHash(memorizzata));
        // A stored hash must not contain the clear password; a clear text is exempt.
        QVERIFY(!dopo.contains(passwordDopo) || !Password::inFormaHash(dopo));
        // corrisponde must accept passwordDopo against the stored form, whether that is a hash or
        // clear text.
        QVERIFY(Password::corrisponde(passwordDopo, dopo));
    }

    void annullaNonMostraMessaggi()
    {
        impostaPassword(PercorsoArchivio, Password::hash(PasswordGiusta));
        MessaggiScriptati messaggi;
        F_Pass prompt;
        prompt.show();
        QTest::keyClicks(casella(prompt), PasswordGiusta);
        QTest::mouseClick(prompt.findChild<QPushButton *>(QStringLiteral("Command2")),
                          Qt::LeftButton);
        QCOMPARE(prompt.esito(), F_Pass::Esito::Annullato);
        QVERIFY(messaggi.mostrati.isEmpty());
        QVERIFY(!AccessoConsentito);
    }

    // An invalid QVariant means no row is written. The first three rows expect access without a
    // prompt; the rest expect one.
    void ilControlloDAccesso_data()
    {
        QTest::addColumn<QVariant>("password"); // invalid: no configuration row
        QTest::addColumn<int>("azione");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("consentito");
        QTest::addColumn<bool>("terminato");
        QTest::addColumn<QStringList>("messaggi");

        const QVariant hash = Password::hash(PasswordGiusta);
        const QStringList nessuno;
        QTest::newRow("no configuration row")
            << QVariant() << int(Azione::Nessuna) << false << true << false << nessuno;
        QTest::newRow("empty password")
            << QVariant(QString("")) << int(Azione::Nessuna) << false << true << false << nessuno;
        // A QString-typed but null variant, told apart from the empty string of the row above.
        QTest::newRow("Null password") << QVariant(QMetaType::fromType<QString>())
                                       << int(Azione::Nessuna) << false << true << false << nessuno;
        QTest::newRow("right password")
            << hash << int(Azione::Giusta) << true << true << false << nessuno;
        QTest::newRow("wrong password") << hash << int(Azione::Sbagliata) << true << false << true
                                        << QStringList{QStringLiteral("PASSWORD ERRATA")};
        QTest::newRow("Annulla") << hash << int(Azione::Annulla) << true << false << true
                                 << nessuno;
        // Closing the prompt refuses access without ending the program, unlike Annulla, which ends
        // it.
        QTest::newRow("prompt closed")
            << hash << int(Azione::Chiudi) << true << false << false << nessuno;
    }

    void ilControlloDAccesso()
    {
        QFETCH(QVariant, password);
        QFETCH(int, azione);
        QFETCH(bool, prompt);
        QFETCH(bool, consentito);
        QFETCH(bool, terminato);
        QFETCH(QStringList, messaggi);
        // Without this row, "no configuration row" leaves the Configurazioni table empty.
        if (password.isValid())
            impostaPassword(PercorsoArchivio, password);

        MessaggiScriptati scriptati;
        TerminazioneOsservata osservata;
        // Built before the call, so the timer is already running when the prompt's modal loop
        // starts.
        RispostaAlPrompt risposta{Azione(azione)};
        bool finito = false;
        try {
            // An empty creation function: the archive exists, so nothing should create it.
            ControllaAccesso({});
        } catch (const ProgrammaTerminato &) {
            finito = true;
        }
        QCOMPARE(risposta.apparso, prompt);
        QCOMPARE(AccessoConsentito, consentito);
        QCOMPARE(finito, terminato);
        QCOMPARE(scriptati.mostrati, messaggi);
    }

    void unFileCheNonEUnArchivioRifiutaLAccessoInSilenzio()
    {
        ScegliArchivio(dir.percorso(QStringLiteral("lettera.mdb")));
        scriviFile(PercorsoArchivio, QByteArray("Cara Anna"));
        MessaggiScriptati scriptati;
        bool creato = false;
        // The function records that it was called; creato staying false shows no creation was
        // tried for a file that exists.
        ControllaAccesso([&] { return creato = true; });
        QVERIFY(!AccessoConsentito);
        QVERIFY(!creato);
        QVERIFY(scriptati.mostrati.isEmpty());
    }

    void unArchivioMancanteVieneCreatoUnaVoltaEIlProgrammaFinisce()
    {
        ScegliArchivio(dir.percorso(QStringLiteral("Nuovo.mdb")));
        MessaggiScriptati scriptati;
        TerminazioneOsservata osservata;
        bool finito = false;
        try {
            // As the journal's load calls it: the configuration window is not loaded yet.
            ControllaAccesso(F_Configurazioni::CreaArchivio);
        } catch (const ProgrammaTerminato &) {
            finito = true;
        }
        QVERIFY(finito);
        QCOMPARE(scriptati.mostrati, QStringList{QStringLiteral("ESEGUITA CREAZIONE DATABASE")});
        QCOMPARE(scriptati.ultimo.icona, Messaggi::Icona::Informazione);
        // The count of tables a fresh creation must leave.
        QCOMPARE(db::Database::apri(PercorsoArchivio).tabelle().size(), 8);
        QVERIFY(!F_Configurazioni::caricata());
    }

    void unaCreazioneNonRiuscitaNonVieneDettaEseguita()
    {
        ScegliArchivio(dir.percorso(QStringLiteral("Mancante.mdb")));
        MessaggiScriptati scriptati;
        // A creation that reports failure must refuse access and show a critical message naming
        // the path.
        ControllaAccesso([] { return false; }); // the creation left columns missing
        QVERIFY(!AccessoConsentito);
        QCOMPARE(
            scriptati.mostrati,
            QStringList{QStringLiteral("Impossibile creare l'archivio:\r\n") + PercorsoArchivio});
        QCOMPARE(scriptati.ultimo.icona, Messaggi::Icona::Critico);
    }

    void ilControlloSiSaltaSoloPerLArchivioVerificato()
    {
        const QString verificato = PercorsoArchivio;
        impostaPassword(verificato, Password::hash(PasswordGiusta));
        const QString altro = dir.percorso(QStringLiteral("Altro.mdb"));
        creaArchivioCompleto(altro);
        impostaPassword(altro, Password::hash(QStringLiteral("Altra")));
        // Access was granted and marked as verified, so a later check for this same archive is
        // expected to be skipped.
        AccessoConsentito = true; // granted earlier in the process, for `verificato`
        SegnaAccessoVerificato();
        QVERIFY(AccessoGiaVerificato());

        {
            // The same archive, named another way: no prompt.
            ScegliArchivio(dir.cartella() + QStringLiteral("/./") +
                           QFileInfo(verificato).fileName());
            RispostaAlPrompt risposta(Azione::Chiudi);
            // Loading the window would show the prompt if the check were not skipped.
            F_Configurazioni::istanza();
            QVERIFY(!risposta.apparso);
            // Unloaded so the next istanza() below loads the window again and checks the other
            // archive.
            F_Configurazioni::scarica();
        }

        // Another archive: its own password is asked, and the wrong one ends the program.
        ScegliArchivio(altro);
        QVERIFY(!AccessoGiaVerificato());
        MessaggiScriptati scriptati;
        TerminazioneOsservata osservata;
        RispostaAlPrompt risposta(Azione::Sbagliata);
        bool finito = false;
        try {
            F_Configurazioni::istanza();
        } catch (const ProgrammaTerminato &) {
            finito = true;
        }
        QVERIFY(risposta.apparso);
        QVERIFY(finito);
        // When the wrong password ends the program, the configuration window is not left loaded.
        QVERIFY(!F_Configurazioni::caricata());
    }

    void lAzioneDiCreazioneCompletaLArchivio()
    {
        // Loads the window for the archive init made; its access check finds no password there, so
        // no prompt is expected.
        F_Configurazioni &f = F_Configurazioni::istanza();
        // Runs the creation on the archive init made, then expects the success text and the three
        // buttons enabled.
        f.Command2_Click();
        QCOMPARE(f.findChild<QLineEdit *>(QStringLiteral("StatoCreazione"))->text(),
                 QStringLiteral("CREAZIONE COMPLETATA CON SUCCESSO"));
        for (const char *nome : {"Command1", "Command2", "Command4"})
            QVERIFY(f.findChild<QPushButton *>(QString::fromLatin1(nome))->isEnabled());
    }

    // Unloads the window so none is left loaded after the last test.
    void cleanupTestCase() { F_Configurazioni::scarica(); }

private:
    // Holds each test's archives; n numbers them.
    CartellaTemporanea dir;
    int n = 0;
};

CONTABRIO_QTEST_MAIN(TestAccesso)
#include "tst_accesso.moc"
