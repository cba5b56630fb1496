// The colours the windows are drawn in reach the screen: each is read back from the pixels a
// window paints, behind and around the text of its control.

#include "shared/ui/Twips.h"
#include "support/Controlli.h"
#include "support/MainDiProva.h"
#include "support/ProvaSulleFinestre.h"

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QtTest>

namespace {

// How many pixels of each colour `zona` of the picture holds.
QHash<QRgb, int> conteggio(const QImage &immagine, const QRegion &zona)
{
    QHash<QRgb, int> n;
    for (const QRect &r : zona)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++n[immagine.pixel(x, y) | 0xFF000000u];
    return n;
}

// Where a window shows itself: what none of its controls covers.
QRegion fondoFinestra(const QWidget &finestra)
{
    QRegion zona(finestra.rect());
    for (const QWidget *c : finestra.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && !c->isWindow())
            zona -= c->geometry();
    return zona;
}

// The colour most of the area is painted in: what stands behind its text.
QColor sfondo(const QHash<QRgb, int> &colori)
{
    QRgb piu = 0;
    int volte = -1;
    for (auto i = colori.cbegin(); i != colori.cend(); ++i)
        if (i.value() > volte) {
            piu = i.key();
            volte = i.value();
        }
    return QColor::fromRgb(piu);
}

} // namespace

class TestColori : public ProvaSulleFinestre {
    Q_OBJECT

private slots:
    void eachControlIsPaintedInItsColours_data()
    {
        QTest::addColumn<int>("finestra");
        QTest::addColumn<QString>("controllo"); // empty: the window itself
        QTest::addColumn<QColor>("atteso");
        QTest::addColumn<QColor>("testo"); // invalid: the control shows no text
        const auto riga = [](const char *nome, const char *finestra, const char *controllo,
                             unsigned int sfondoBgr, QColor testo = {}) {
            QTest::newRow(nome) << FinestreDelProgramma::indice(finestra)
                                << QString::fromLatin1(controllo) << coloreBgr(sfondoBgr) << testo;
        };
        riga("field settings banner", "field settings", "Label10", 0x00800000, Qt::white);
        riga("printer choice window", "printer choice", "", 0x00808080);
        riga("printer choice heading", "printer choice", "Label20", 0x00404040, Qt::white);
        riga("launcher window", "launcher", "", 0x00E6E1DF);
        riga("launcher folder heading", "launcher, settings open", "Label1", 0x007D4222, Qt::white);
        riga("launcher folder", "launcher, settings open", "Percorso", 0x0080FFFF);
        riga("configuration window", "configuration", "", 0x00C8D0D4);
        riga("about box", "about box", "", 0x00FFFFFF);
        riga("calendar date", "calendar", "Datasel", 0x00FFFFFF);
    }
    void eachControlIsPaintedInItsColours()
    {
        QFETCH(int, finestra);
        QFETCH(QString, controllo);
        QFETCH(QColor, atteso);
        QFETCH(QColor, testo);
        QWidget &f = m_finestre->apri(finestra);
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QImage immagine = f.grab().toImage();
        QRegion zona = fondoFinestra(f);
        if (!controllo.isEmpty()) {
            const QWidget *c = trovaControllo(f, controllo);
            zona = QRect(c->mapTo(&f, QPoint(0, 0)), c->size());
        }
        const QHash<QRgb, int> colori = conteggio(immagine, zona);
        QCOMPARE(sfondo(colori), atteso);
        if (testo.isValid())
            QVERIFY2(colori.value(testo.rgb()) > 0, "no pixel of the text's colour");
    }
};

CONTABRIO_QTEST_MAIN(TestColori)
#include "tst_colori.moc"
