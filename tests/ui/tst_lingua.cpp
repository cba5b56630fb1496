// Qt's own dialogs speak the program's language: the folder dialog of the journal's export.

#include "support/Controlli.h"
#include "support/MainDiProva.h"
#include "support/ProvaSulleFinestre.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

struct TestiDialogo {
    QString titolo;
    QStringList etichette;
    QStringList pulsanti;
};

// Reads the texts of the modal file dialog once it is open, then cancels it. Looked for while the
// click that opens it runs, and for no longer.
void leggiQuandoAperto(TestiDialogo &testi, int tentativi = 500)
{
    auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialogo || !dialogo->isVisible()) {
        if (tentativi > 0)
            QTimer::singleShot(10,
                               [&testi, tentativi] { leggiQuandoAperto(testi, tentativi - 1); });
        return;
    }
    testi.titolo = dialogo->windowTitle();
    for (const QLabel *l : dialogo->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            testi.etichette.append(l->text());
    for (const QAbstractButton *b :
         dialogo->findChild<QDialogButtonBox *>()->findChildren<QAbstractButton *>())
        testi.pulsanti.append(QString(b->text()).remove(QLatin1Char('&')));
    dialogo->reject();
}

} // namespace

class TestLingua : public ProvaSulleFinestre {
    Q_OBJECT

private slots:
    void theExportsFolderDialogSpeaksItalian()
    {
        QWidget &giornale = m_finestre->giornale();
        TestiDialogo testi;
        QTimer::singleShot(0, [&testi] { leggiQuandoAperto(testi); });
        clic(giornale, QStringLiteral("EsportaExcel"));
        QCOMPARE(testi.titolo, QStringLiteral("Seleziona una cartella:"));
        for (const char *etichetta : {"Cerca in:", "Cartella:"})
            QVERIFY2(testi.etichette.contains(QLatin1String(etichetta)),
                     qPrintable(testi.etichette.join(u'|')));
        testi.pulsanti.sort();
        QCOMPARE(testi.pulsanti,
                 (QStringList{QStringLiteral("Annulla"), QStringLiteral("Scegli")}));
    }
};

CONTABRIO_QTEST_MAIN(TestLingua)
#include "tst_lingua.moc"
