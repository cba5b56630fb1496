// Tab stops only on controls the user can see: walked with the Tab key through every window and
// state, each stop lies inside its window's area.

#include "app/AvvioSelezione.h"
#include "support/Controlli.h"
#include "support/MainDiProva.h"
#include "support/ProvaSulleFinestre.h"

#include <QtTest>

namespace {

// Each control Tab stops on, in order, once round the window. Tab may stay a while on one
// control (a grid moves from cell to cell) before it moves on.
struct Giro {
    QList<QWidget *> fermate;
    QString difetto; // why the walk could not go round
};

Giro giroConTab(QWidget &finestra)
{
    Giro g;
    QWidget *primo = QApplication::focusWidget();
    if (!primo || primo->window() != &finestra) {
        g.difetto = QStringLiteral("no control of the window has the focus");
        return g;
    }
    g.fermate.append(primo);
    constexpr int MassimoTasti = 3000;
    constexpr int MassimoSulloStesso = 500;
    int sulloStesso = 0;
    for (int i = 0; i < MassimoTasti; ++i) {
        QWidget *prima = QApplication::focusWidget();
        QTest::keyClick(prima, Qt::Key_Tab);
        QWidget *ora = QApplication::focusWidget();
        if (!ora || ora->window() != &finestra) {
            g.difetto = QStringLiteral("Tab left the window");
            return g;
        }
        if (ora == prima) {
            if (++sulloStesso > MassimoSulloStesso) {
                g.difetto = QStringLiteral("Tab stays in ") + ora->objectName();
                return g;
            }
            continue;
        }
        sulloStesso = 0;
        if (ora == primo)
            return g;
        g.fermate.append(ora);
    }
    g.difetto = QStringLiteral("Tab never came back to where it started");
    return g;
}

// Seen: shown, with its middle inside its window.
bool inVista(const QWidget &c)
{
    const QWidget &finestra = *c.window();
    const QRect posto(c.mapTo(&finestra, QPoint(0, 0)), c.size());
    return c.isVisible() && finestra.rect().contains(posto.center());
}

QStringList nomi(const QList<QWidget *> &controlli)
{
    QStringList n;
    for (const QWidget *c : controlli)
        n.append(c->objectName());
    return n;
}

} // namespace

class TestTabulazione : public ProvaSulleFinestre {
    Q_OBJECT

private slots:
    void everyTabStopIsInView_data() { FinestreDelProgramma::righe(); }
    void everyTabStopIsInView()
    {
        QFETCH(int, finestra);
        QWidget &f = m_finestre->apri(finestra);
        if (!f.isVisible())
            QSKIP("the window is never shown");
        const QList<QWidget *> candidati = f.findChildren<QWidget *>();
        const bool conFermate = std::any_of(candidati.cbegin(), candidati.cend(), [](QWidget *c) {
            return c->focusPolicy() & Qt::TabFocus;
        });
        if (!conFermate)
            QSKIP("the window has no control Tab stops on");
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const Giro g = giroConTab(f);
        QVERIFY2(g.difetto.isEmpty(), qPrintable(g.difetto));
        QStringList nascoste;
        for (const QWidget *c : g.fermate)
            if (!inVista(*c))
                nascoste.append(c->objectName());
        QVERIFY2(nascoste.isEmpty(),
                 qPrintable(QStringLiteral("out of view: ") + nascoste.join(QStringLiteral(", "))));
    }

    // The launcher's settings panel takes Tab while it is open, and gives it up when it closes.
    void theLaunchersPanelTakesTabOnlyWhileOpen()
    {
        auto &avvio = static_cast<AvvioSelezione &>(m_finestre->avvio());
        QVERIFY(QTest::qWaitForWindowActive(&avvio));
        const auto raggiunti = [&avvio] { return nomi(giroConTab(avvio).fermate); };
        QVERIFY(!raggiunti().contains(QStringLiteral("Backup")));
        clic(avvio, QStringLiteral("Impostazioni"));
        QVERIFY(raggiunti().contains(QStringLiteral("Backup")));
        clic(avvio, QStringLiteral("Impostazioni"));
        QVERIFY(!raggiunti().contains(QStringLiteral("Backup")));
    }
};

CONTABRIO_QTEST_MAIN(TestTabulazione)
#include "tst_tabulazione.moc"
