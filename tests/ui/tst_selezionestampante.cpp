/*
 * Drives the printer selection window against a temporary archive and a fixed list of three
 * installed printers, checking what reaches the prnDocs column of Configurazioni and the shared
 * printer globals. init resets process state, creates a fresh archive and installs the printer
 * list and scripted messages. Each case then seeds a stored name with memorizza, opens the window
 * with apri and acts through the prnDocs combo box. In these cases a pick from the open list, by
 * mouse or keyboard, stores the name, Delete and Backspace store an empty one, and typing, arrows,
 * Enter and the wheel store nothing.
 */
#include "settings/F_SelezioneStampante.h"
#include "shared/ArchivioScelto.h"
#include "shared/Configurazione.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Controlli.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/StatoDelProcesso.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// The order here is the order the list shows, and scegli finds an entry's row by its place here,
// e.g. Ufficio is row 1.
const QStringList Installate{"PDF", "Ufficio", "Magazzino"};

// A table with no row gives the marker text instead of the field, so a missing row tells apart
// from a stored empty name.
QVariant memorizzata(const QString &percorso)
{
    db::Database a = db::Database::apri(percorso);
    db::Recordset rs = a.apriRecordset(QStringLiteral("SELECT prnDocs FROM Configurazioni"));
    const QVariant v = rs.vuoto() ? QVariant(QStringLiteral("<nessuna riga>"))
                                  : rs.campo(QStringLiteral("prnDocs"));
    a.chiudi();
    return v;
}

// Adds a configuration row; cases that need a stored name call this before apri.
void memorizza(const QString &percorso, const QString &nome)
{
    db::Database a = db::Database::apri(percorso);
    a.esegui(QStringLiteral("INSERT INTO Configurazioni (prnDocs, RagSociale) VALUES (?, 'Ditta')"),
             {nome});
    a.chiudi();
}

} // namespace

// The folder, the scripted messages and the window are owned here and torn down in cleanup, window
// first.
class TestSelezioneStampante : public QObject {
    Q_OBJECT

    std::unique_ptr<CartellaTemporanea> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    std::unique_ptr<F_SelezioneStampante> m_finestra;

    QComboBox *prnDocs()
    {
        // The box is looked up by name on each call, since each case builds its own window.
        return trovaControllo<QComboBox>(*m_finestra, QStringLiteral("prnDocs"));
    }

    void apri()
    {
        m_finestra = std::make_unique<F_SelezioneStampante>();
        m_finestra->show();
        // The window must be active so that key events sent to it reach its controls.
        QVERIFY(QTest::qWaitForWindowActive(m_finestra.get()));
    }

    // Opens the list and clicks the entry.
    void scegli(const QString &voce)
    {
        QComboBox &c = *prnDocs();
        // Opened as the arrow opens it; a synthetic click on the box would also release over the
        // list that opens under it.
        c.showPopup();
        QAbstractItemView &elenco = *c.view();
        QTRY_VERIFY(elenco.isVisible());
        // The list takes no release that comes as quickly as a double-click would.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The entry's row comes from its place in Installate, then its rectangle in the open list
        // is clicked at its centre.
        const QModelIndex i = c.model()->index(int(Installate.indexOf(voce)), 0);
        const QRect posto = elenco.visualRect(i);
        QTest::mouseClick(elenco.viewport(), Qt::LeftButton, {}, posto.center());
        // The list closing shows the click was taken as a pick.
        QTRY_VERIFY(!elenco.isVisible());
    }

private slots:
    void init()
    {
        // Shared process state is reset, so the printer globals start over in each case.
        AzzeraStatoDelProcesso();
        m_dir = std::make_unique<CartellaTemporanea>();
        ScegliArchivio(m_dir->percorso(QStringLiteral("Archivio.mdb")));
        // A full archive is created at the chosen path, which the checks below read as
        // PercorsoArchivio.
        creaArchivioCompleto(PercorsoArchivio);
        // The installed printers come from this list instead of the system.
        Stampanti::impostaElenco([] { return Installate; });
        m_messaggi = std::make_unique<MessaggiScriptati>();
    }
    void cleanup()
    {
        // The window goes before the messages and before the folder holding its archive is
        // removed; the printer list is emptied last.
        m_finestra.reset();
        m_messaggi.reset();
        m_dir.reset();
        Stampanti::impostaElenco({});
    }

    void showsTheStoredNameAndTheListInTheSystemsOrder()
    {
        // A stored name that is not installed is still shown as text, with the three installed
        // printers in the list.
        memorizza(PercorsoArchivio, QStringLiteral("Non installata"));
        apri();
        QCOMPARE(prnDocs()->currentText(), QStringLiteral("Non installata"));
        QCOMPARE(prnDocs()->count(), 3);
        QCOMPARE(prnDocs()->itemText(2), QStringLiteral("Magazzino"));
        QCOMPARE(m_finestra->focusWidget()->objectName(), QStringLiteral("Fine"));
        QVERIFY(m_messaggi->mostrati.isEmpty());
    }

    void aPickIsStoredAndTheSharedPrinterFollows()
    {
        // A pick is stored in the archive and copied into NomeStampante and StampanteConfigurata,
        // and the printer counts as available.
        memorizza(PercorsoArchivio, QStringLiteral("PDF"));
        apri();
        scegli(QStringLiteral("Ufficio"));
        QCOMPARE(memorizzata(PercorsoArchivio).toString(), QStringLiteral("Ufficio"));
        QCOMPARE(NomeStampante, QStringLiteral("Ufficio"));
        QCOMPARE(StampanteConfigurata, QStringLiteral("Ufficio"));
        QVERIFY(StampanteDisponibile);
    }

    void theFirstPickOfAnEmptyTableMakesTheRow()
    {
        apri();
        // With no stored row the box shows Stampante, and the first pick inserts the row.
        QCOMPARE(prnDocs()->currentText(), QStringLiteral("Stampante"));
        scegli(QStringLiteral("Magazzino"));
        QCOMPARE(memorizzata(PercorsoArchivio).toString(), QStringLiteral("Magazzino"));
    }

    void keysAndWheelStoreNothing_data()
    {
        QTest::addColumn<QString>("cosa");
        QTest::newRow("typing") << "typing";
        QTest::newRow("arrow down") << "down";
        QTest::newRow("arrow up") << "up";
        QTest::newRow("enter") << "enter";
        QTest::newRow("wheel") << "wheel";
    }
    void keysAndWheelStoreNothing()
    {
        QFETCH(QString, cosa);
        memorizza(PercorsoArchivio, QStringLiteral("Ufficio"));
        apri();
        // Each way of changing the text without the open list leaves the stored Ufficio, no entry
        // selected, the printer unavailable and the window open.
        QLineEdit &riga = *prnDocs()->lineEdit();
        riga.setFocus();
        if (cosa == QLatin1String("typing"))
            QTest::keyClicks(&riga, QStringLiteral("Mag"));
        else if (cosa == QLatin1String("down"))
            QTest::keyClick(&riga, Qt::Key_Down);
        else if (cosa == QLatin1String("up"))
            QTest::keyClick(&riga, Qt::Key_Up);
        else if (cosa == QLatin1String("enter"))
            QTest::keyClick(&riga, Qt::Key_Return);
        else {
            // One wheel notch down, -120, sent straight to the box.
            QWheelEvent rotella(QPointF(5, 5), prnDocs()->mapToGlobal(QPointF(5, 5)), {},
                                QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                false);
            QApplication::sendEvent(prnDocs(), &rotella);
        }
        QCOMPARE(memorizzata(PercorsoArchivio).toString(), QStringLiteral("Ufficio"));
        QCOMPARE(prnDocs()->currentIndex(), -1);
        QVERIFY(!StampanteDisponibile);
        QVERIFY(m_finestra->isVisible());
    }

    void deleteAndBackspaceStoreTheEmptyName_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::newRow("delete") << int(Qt::Key_Delete);
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
    }
    void deleteAndBackspaceStoreTheEmptyName()
    {
        QFETCH(int, tasto);
        memorizza(PercorsoArchivio, QStringLiteral("Ufficio"));
        // The globals are set as if Ufficio were chosen, so the test shows one key clearing them
        // together with the stored name.
        NomeStampante = QStringLiteral("Ufficio");
        StampanteDisponibile = true;
        apri();
        prnDocs()->lineEdit()->setFocus();
        QTest::keyClick(prnDocs()->lineEdit(), Qt::Key(tasto));
        QCOMPARE(memorizzata(PercorsoArchivio).toString(), QString());
        QCOMPARE(prnDocs()->currentText(), QString());
        QCOMPARE(NomeStampante, QString());
        QVERIFY(!StampanteDisponibile);
    }

    // F4 and Alt+Down open the list as a click on its arrow does; a pick there is stored as a
    // pick with the mouse.
    void theListOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void theListOpensFromTheKeyboard()
    {
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        memorizza(PercorsoArchivio, QStringLiteral("PDF"));
        apri();
        QComboBox &c = *prnDocs();
        // Tab brings focus to the box before F4 or Alt+Down.
        QTest::keyClick(m_finestra.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto),
                        Qt::KeyboardModifiers(modificatori));
        QTRY_VERIFY(c.view()->isVisible());
        // Opening the list alone stores nothing.
        QCOMPARE(memorizzata(PercorsoArchivio).toString(), QStringLiteral("PDF"));
        // End moves to the last entry, Magazzino, and Return picks it.
        QTest::keyClick(c.view(), Qt::Key_End);
        QTest::keyClick(c.view(), Qt::Key_Return);
        QTRY_VERIFY(!c.view()->isVisible());
        QCOMPARE(memorizzata(PercorsoArchivio).toString(), QStringLiteral("Magazzino"));
        QCOMPARE(NomeStampante, QStringLiteral("Magazzino"));
    }

    // A title bar with no text and no button but the close box. The desktop puts the program's
    // name in an empty title, so the title is a blank; the window is read by its heading.
    void theWindowHasAnEmptyTitleAndOnlyACloseBox()
    {
        apri();
        // The trimmed title is empty but the title is not, so it holds only blank characters.
        QCOMPARE(m_finestra->windowTitle().trimmed(), QString());
        QVERIFY(!m_finestra->windowTitle().isEmpty());
        QCOMPARE(m_finestra->accessibleName(), QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA"));
        const Qt::WindowFlags flags = m_finestra->windowHandle()->flags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // The close box is set, and neither the minimize nor the maximize button.
        QCOMPARE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
                 Qt::WindowFlags());
    }

    void aMissingArchiveIsReportedAndTheWindowOpens()
    {
        // The archive path points at a file never created.
        ScegliArchivio(m_dir->percorso(QStringLiteral("Nessuno.mdb")));
        apri();
        // The missing archive gives one message, and the box still shows Stampante and the three
        // printers.
        QCOMPARE(m_messaggi->mostrati, QStringList{QStringLiteral("Eseguire creazione database")});
        QCOMPARE(prnDocs()->currentText(), QStringLiteral("Stampante"));
        QCOMPARE(prnDocs()->count(), 3);
    }

    void aChoiceThatCannotBeStoredIsReportedAndChangesNothing()
    {
        memorizza(PercorsoArchivio, QStringLiteral("PDF"));
        apri();
        // The archive is removed after the window has opened, so the pick cannot be stored.
        QFile::remove(PercorsoArchivio);
        scegli(QStringLiteral("Ufficio"));
        // A single critical message, and the shared printer name stays empty and unavailable.
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        QCOMPARE(NomeStampante, QString());
        QVERIFY(!StampanteDisponibile);
    }
};

CONTABRIO_QTEST_MAIN(TestSelezioneStampante)
#include "tst_selezionestampante.moc"
