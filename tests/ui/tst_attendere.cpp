/*
 * Checks the waiting notice that GestisciErrore loads for the codes 3260 and 3051. The tests cover
 * its window and label styling, that it unloads by itself within three seconds, that it comes back
 * at the next such error, and that it is not shown once PoliticaErrori's counter is set to 100.
 * init calls AzzeraStatoDelProcesso before each test, and Attendere::caricata reports the loaded
 * notice, or null when none is loaded.
 */
#include "shared/PoliticaErrori.h"
#include "shared/ui/Attendere.h"
#include "support/MainDiProva.h"
#include "support/StatoDelProcesso.h"

#include <QLabel>
#include <QtTest>

class TestAttendere : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AzzeraStatoDelProcesso(); }

    void aBusyErrorShowsTheNotice()
    {
        // GestisciErrore is expected to return true when it shows the notice, and false once the
        // counter is at its limit.
        QVERIFY(GestisciErrore(3260, QString()));
        Attendere *avviso = Attendere::caricata();
        QVERIFY(avviso);
        QVERIFY(avviso->isVisible());
        QCOMPARE(avviso->windowTitle(), QStringLiteral("Avviso dal Database"));
        QCOMPARE(avviso->size(), QSize(399, 54));
        QCOMPARE(avviso->pos(), QPoint(283, 249));
        QCOMPARE(avviso->palette().color(QPalette::Window), QColor(192, 192, 255));
        auto *testo = avviso->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(testo);
        QCOMPARE(testo->text(), QStringLiteral("Attendere... Database Occupato"));
        QCOMPARE(testo->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(testo->font().bold());
        QCOMPARE(testo->font().pointSize(), 18);
    }

    void theNoticeClosesItselfAndComesBackAtTheNextBusyError()
    {
        QVERIFY(GestisciErrore(3260, QString()));
        QVERIFY(Attendere::caricata());
        // QTRY keeps the event loop running, so the notice's own closing can happen. It must be
        // unloaded within 3000 ms before a second error is raised.
        QTRY_VERIFY_WITH_TIMEOUT(Attendere::caricata() == nullptr, 3000);
        QVERIFY(GestisciErrore(3051, QString()));
        QVERIFY(Attendere::caricata() && Attendere::caricata()->isVisible());
    }

    void noNoticeOnceTheCounterHasReachedItsLimit()
    {
        // Any notice still loaded by earlier work must be gone first; otherwise the null check
        // below would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(Attendere::caricata() == nullptr, 3000);
        PoliticaErrori::impostaContatore(100);
        QVERIFY(!GestisciErrore(3260, QString()));
        QVERIFY(Attendere::caricata() == nullptr);
    }
};

CONTABRIO_QTEST_MAIN(TestAttendere)
#include "tst_attendere.moc"
