// The desktop's keys on the program's dialogs: Escape closes a window as its close button does,
// Return presses the about box's "Chiudi", and a key a control takes for itself stays its own.

#include "support/Controlli.h"
#include "support/MainDiProva.h"
#include "support/ProvaSulleFinestre.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

class TestTasti : public ProvaSulleFinestre {
    Q_OBJECT

private slots:
    void aKeyPressesTheWindowsButton_data()
    {
        QTest::addColumn<int>("finestra");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("pulsante");
        const auto riga = [](const char *nome, const char *finestra, Qt::Key tasto,
                             const char *pulsante) {
            QTest::newRow(nome) << FinestreDelProgramma::indice(finestra) << int(tasto)
                                << QString::fromLatin1(pulsante);
        };
        riga("about box, Escape", "about box", Qt::Key_Escape, "annulla");
        riga("about box, Return", "about box", Qt::Key_Return, "annulla");
        riga("about box, keypad Enter", "about box", Qt::Key_Enter, "annulla");
        riga("configuration, Escape", "configuration", Qt::Key_Escape, "Command1");
        riga("field settings, Escape", "field settings", Qt::Key_Escape, "Esci");
    }
    // Pressed on the control that has the focus, which leaves the key to its window.
    void aKeyPressesTheWindowsButton()
    {
        QFETCH(int, finestra);
        QFETCH(int, tasto);
        QFETCH(QString, pulsante);
        QPointer<QWidget> f = &m_finestre->apri(finestra);
        QVERIFY(QTest::qWaitForWindowActive(f));
        QSignalSpy premuto(trovaControllo<QAbstractButton>(*f, pulsante),
                           &QAbstractButton::clicked);
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY(fuoco && fuoco->window() == f);
        QTest::keyClick(fuoco, Qt::Key(tasto));
        QCOMPARE(premuto.count(), 1);
        QTRY_VERIFY(!f || !f->isVisible());
    }

    // Escape in an open list closes the list, and only the list.
    void escapeInAnOpenListClosesTheListOnly()
    {
        QWidget &f = m_finestre->parametri();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto *elenco = trovaControllo<QComboBox>(f, QStringLiteral("TipoRic"));
        elenco->setFocus();
        QTest::keyClick(elenco, Qt::Key_F4);
        QTRY_VERIFY(elenco->view()->isVisible());
        QTest::keyClick(elenco->view(), Qt::Key_Escape);
        QTRY_VERIFY(!elenco->view()->isVisible());
        QVERIFY(f.isVisible());
    }
};

CONTABRIO_QTEST_MAIN(TestTasti)
#include "tst_tasti.moc"
