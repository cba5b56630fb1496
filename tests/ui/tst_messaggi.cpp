// The program's real message boxes, as the user meets them: their title has room beside the
// desktop's own buttons, however short the message.

#include "shared/Messaggi.h"
#include "support/MainDiProva.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// What a box looked like while it was shown, before its first button closed it.
struct BoxVisto {
    QString titolo;
    QSize dimensione;
};

std::optional<BoxVisto> mostraEChiudi(const QString &testo, Messaggi::Pulsanti pulsanti,
                                      const QString &titolo)
{
    std::optional<BoxVisto> visto;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        visto = BoxVisto{box->windowTitle(), box->size()};
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    MsgBox(testo, pulsanti, Messaggi::Icona::Nessuna, titolo);
    return visto;
}

} // namespace

class TestMessaggi : public QObject {
    Q_OBJECT

private slots:
    void ilTitoloHaSpazioAccantoAiPulsantiDellaFinestra_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("pulsanti");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("titoloMostrato");
        QTest::newRow("short text, the program's title")
            << "Registrazione Avvenuta" << int(Messaggi::Pulsanti::OK) << QString() << "Contabrio";
        QTest::newRow("one letter") << "?" << int(Messaggi::Pulsanti::OK) << "Contabrio"
                                    << "Contabrio";
        QTest::newRow("question") << "Continuare?" << int(Messaggi::Pulsanti::SiNo) << QString()
                                  << "Contabrio";
        QTest::newRow("own long title")
            << "Fatto" << int(Messaggi::Pulsanti::OK) << "Gestione delle liste di ricerca"
            << "Gestione delle liste di ricerca";
    }
    void ilTitoloHaSpazioAccantoAiPulsantiDellaFinestra()
    {
        QFETCH(QString, testo);
        QFETCH(int, pulsanti);
        QFETCH(QString, titolo);
        QFETCH(QString, titoloMostrato);
        const auto visto = mostraEChiudi(testo, Messaggi::Pulsanti(pulsanti), titolo);
        QVERIFY(visto);
        QCOMPARE(visto->titolo, titoloMostrato);
        // A desktop's title bar: the title in bold, a little larger than the text, beside the
        // window's icon and its minimise, maximise and close buttons, some 30 pixels each.
        QFont carattere = QApplication::font();
        carattere.setBold(true);
        carattere.setPointSizeF(carattere.pointSizeF() * 1.2);
        const int serve = QFontMetrics(carattere).horizontalAdvance(titoloMostrato) + 4 * 30;
        QVERIFY2(visto->dimensione.width() >= serve,
                 qPrintable(QStringLiteral("%1 < %2").arg(visto->dimensione.width()).arg(serve)));
    }

    // The room for the title does not stop a long text from wrapping within the screen.
    void unTestoLungoVaACapoNelloSchermo()
    {
        const QString lungo = QStringLiteral("Impossibile registrare le intestazioni delle colonne "
                                             "per la stampa: ")
                                  .repeated(6);
        const auto visto = mostraEChiudi(lungo, Messaggi::Pulsanti::OK, QString());
        QVERIFY(visto);
        QVERIFY(visto->dimensione.width() <=
                QApplication::primaryScreen()->availableGeometry().width());
        QVERIFY(visto->dimensione.height() > 3 * QFontMetrics(QApplication::font()).height());
    }
};

CONTABRIO_QTEST_MAIN(TestMessaggi)
#include "tst_messaggi.moc"
