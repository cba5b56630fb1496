// What a screen reader hears from every window: every control it can reach has a name, the name
// is what the screen shows (a window's title, a control's caption), even after the program
// changed them at run time, and a button whose caption is one sign says what it does.

#include "app/AvvioSelezione.h"
#include "journal/F_Contabrio.h"
#include "settings/F_Configurazioni.h"
#include "shared/ArchivioScelto.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "support/ArchivioTemporaneo.h"
#include "support/CaseDiProva.h"
#include "support/Controlli.h"
#include "support/FinestreDelProgramma.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/StatoDelProcesso.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// The roles of what a user reaches and reads, our frames and containers included.
bool daNominare(QAccessible::Role ruolo)
{
    switch (ruolo) {
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::Client:
    case QAccessible::Grouping:
    case QAccessible::Border:
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::StaticText:
    case QAccessible::Graphic:
    case QAccessible::ProgressBar:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// The walk does not enter a table or a list: the name of a cell, a header or an item is the data
// it shows, which Qt reads from the model (empty where the data is), and the view's scroll bars
// are Qt's own parts of it.
bool conElementi(QAccessible::Role ruolo)
{
    return ruolo == QAccessible::Table || ruolo == QAccessible::List || ruolo == QAccessible::Tree;
}

// A scroll area's viewport and scroll bar frames: Qt's own parts of the area, which carries the
// name.
bool parteDiAreaScorrevole(const QWidget &w)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(w.parentWidget());
    return area && (&w == area->viewport() || &w == area->horizontalScrollBar()->parentWidget() ||
                    &w == area->verticalScrollBar()->parentWidget());
}

// What the screen shows as the control's caption, or nothing for a control without one (a box
// holding the user's data, a picture, a container, a window with a blank title).
QString didascaliaMostrata(const QWidget &w)
{
    if (w.isWindow())
        return w.windowTitle().trimmed();
    if (const auto *l = qobject_cast<const QLabel *>(&w))
        return l->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(&w))
        return b->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(&w))
        return g->title();
    return {};
}

// What a screen reader hears of a window's shown controls.
struct Ascolto {
    QStringList difetti;   // each control heard without a name, or with a name it does not show
    QSet<QString> sentiti; // the names of the controls checked
    // The window's title is a running clock: the window keeps a name of its own.
    bool titoloOrologio = false;
    // The buttons of one sign, by what a listener hears of them: caption and description.
    QHash<QString, QStringList> segni;

    void ascolta(QAccessibleInterface &nodo)
    {
        if (nodo.state().invisible)
            return;
        const auto *w = qobject_cast<const QWidget *>(nodo.object());
        if (w && daNominare(nodo.role()) && !parteDiAreaScorrevole(*w))
            controlla(*w, nodo.text(QAccessible::Name), nodo.text(QAccessible::Description));
        if (conElementi(nodo.role()))
            return;
        for (int i = 0; i < nodo.childCount(); ++i)
            if (QAccessibleInterface *figlio = nodo.child(i))
                ascolta(*figlio);
    }

    void controlla(const QWidget &w, const QString &nome, const QString &descrizione)
    {
        sentiti.insert(w.objectName());
        const QString chi = QStringLiteral("%1 (%2)").arg(
            w.objectName(), QString::fromLatin1(w.metaObject()->className()));
        const QString didascalia =
            w.isWindow() && titoloOrologio ? QString() : didascaliaMostrata(w);
        if (nome.isEmpty())
            difetti.append(chi + QStringLiteral(" has no name"));
        else if (!didascalia.isEmpty() && nome != didascalia)
            difetti.append(chi +
                           QStringLiteral(" reads \"%1\" but shows \"%2\"").arg(nome, didascalia));
        else if (didascalia.isEmpty() && qobject_cast<const QLabel *>(&w) && nome != w.objectName())
            difetti.append(chi + QStringLiteral(" reads \"%1\" but shows nothing").arg(nome));
        // "C", "»", "+": one sign tells a listener nothing of what the button does.
        if (!qobject_cast<const QAbstractButton *>(&w) || didascalia.size() != 1)
            return;
        if (descrizione.isEmpty())
            difetti.append(
                chi +
                QStringLiteral(" shows \"%1\" and says nothing of what it does").arg(didascalia));
        else
            segni[didascalia + QStringLiteral(": ") + descrizione].append(w.objectName());
    }

    // Two buttons of one sign that read alike cannot be told apart by a listener.
    void confrontaSegni()
    {
        for (auto i = segni.cbegin(); i != segni.cend(); ++i)
            if (i.value().size() > 1)
                difetti.append(QStringLiteral("%1 all read \"%2\"")
                                   .arg(i.value().join(QStringLiteral(", ")), i.key()));
    }
};

Ascolto ascolta(QWidget &finestra, bool titoloOrologio = false)
{
    Ascolto a;
    a.titoloOrologio = titoloOrologio;
    if (QAccessibleInterface *radice = QAccessible::queryAccessibleInterface(&finestra)) {
        a.ascolta(*radice);
        a.confrontaSegni();
    } else
        a.difetti.append(QStringLiteral("the window has no accessible interface"));
    return a;
}

// A few controls of each window, deep in its tree, that the walk must reach.
const char *const DelLanciatore[] = {
    "AvvioSelezione", "CartellaArchivi",      "Nome", "OK", "Percorso",
    "LabelBackup",    "SalvataggioAutomatico"};
const char *const DelGiornale[] = {"F_Contabrio", "RigheArt", "Descrizione", "Tipo",
                                   "ll_saldo",    "Inverti",  "tvn",         "Disconnetti"};

// Fails the test with every control heard wrong, and when the walk missed controls it must reach.
#define NESSUN_DIFETTO(finestra, raggiunti)                                                        \
    do {                                                                                           \
        const Ascolto a = ascolta(finestra);                                                       \
        QVERIFY2(a.difetti.isEmpty(), qPrintable(a.difetti.join(u'\n')));                          \
        for (const char *nome : raggiunti)                                                         \
            QVERIFY2(a.sentiti.contains(QLatin1String(nome)), nome);                               \
    } while (false)

QString nomeLetto(QObject &o)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&o);
    return i ? i->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessibilita : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CaseDiProva> m_case;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    std::unique_ptr<AvvioSelezione> m_avvio;

    template <typename T = QWidget> T *delAvvio(const QString &nome)
    {
        return trovaControllo<T>(*m_avvio, nome);
    }

    // The launcher on a folder of two archives, the first one chosen; its settings name the
    // amount fields, which the journal shows as captions.
    void avvia()
    {
        const QString cartella = m_case->casa(QStringLiteral("Conti"));
        QDir().mkpath(cartella);
        creaArchivioCompleto(cartella + QStringLiteral("/Secondo.mdb"));
        creaArchivioCompleto(cartella + QStringLiteral("/Primo.mdb"));
        ScegliArchivio(cartella + QStringLiteral("/Primo.mdb"));
        ScriviVariabile(Chiavi::NomeDeiCampi_Dare, QStringLiteral("Uscite"));
        ScriviVariabile(Chiavi::NomeDeiCampi_Avere, QStringLiteral("Entrate"));
        ScriviVariabile(Chiavi::NomeDeiCampi_Tipo, QStringLiteral("Conto"));
        m_case->ricorda(cartella, QStringLiteral("Primo.mdb"));
        m_avvio = std::make_unique<AvvioSelezione>(m_case->programma());
        m_avvio->show();
        QVERIFY(QTest::qWaitForWindowActive(m_avvio.get()));
    }

private slots:
    void init()
    {
        AzzeraStatoDelProcesso();
        m_case = std::make_unique<CaseDiProva>();
        m_messaggi = std::make_unique<MessaggiScriptati>();
    }
    void cleanup()
    {
        F_Contabrio::scarica();
        F_Configurazioni::scarica();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_avvio.reset();
        m_messaggi.reset();
        m_case.reset();
        AzzeraStatoDelProcesso();
    }

    void theLauncherReadsWhatItShows()
    {
        avvia();
        m_avvio->Impostazioni_Click();
        // Its activation changed its title.
        QVERIFY(m_avvio->windowTitle().startsWith(QStringLiteral("Contabrio ver.")));
        QCOMPARE(nomeLetto(*m_avvio), m_avvio->windowTitle());
        NESSUN_DIFETTO(*m_avvio, DelLanciatore);

        // Choosing another archive changes the name label.
        auto *elenco = delAvvio<QListWidget>(QStringLiteral("CartellaArchivi"));
        const QList<QListWidgetItem *> secondo =
            elenco->findItems(QStringLiteral("Secondo.mdb"), Qt::MatchExactly);
        QCOMPARE(secondo.size(), 1);
        QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {},
                          elenco->visualItemRect(secondo.first()).center());
        QCOMPARE(nomeLetto(*delAvvio(QStringLiteral("Nome"))), QStringLiteral("Secondo.mdb"));
        NESSUN_DIFETTO(*m_avvio, DelLanciatore);
    }

    // Every window and state the caption walk opens.
    void everyWindowReadsWhatItShows_data() { FinestreDelProgramma::righe(); }
    void everyWindowReadsWhatItShows()
    {
        QFETCH(int, finestra);
        FinestreDelProgramma finestre;
        QWidget &f = finestre.apri(finestra);
        if (!f.isVisible())
            QSKIP("the window is never shown");
        const Ascolto a = ascolta(f, FinestreDelProgramma::tutte().at(finestra).titoloOrologio);
        for (const QString &d : a.difetti)
            qWarning("%s", qPrintable(d));
        QVERIFY2(a.difetti.isEmpty(),
                 qPrintable(QStringLiteral("%1 controls heard wrong").arg(a.difetti.size())));
        QVERIFY(!a.sentiti.isEmpty());
    }

    // A year label of the chart reads the year it shows, and follows its "+" and "-".
    void theChartsYearsReadTheYearShown_data()
    {
        QTest::addColumn<bool>("confronto");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("piu");
        QTest::addColumn<QString>("meno");
        QTest::newRow("single year") << false << "Anno"
                                     << "Command4"
                                     << "Command5";
        QTest::newRow("comparison row 1") << true << "Anno1"
                                          << "Command9"
                                          << "Command8";
        QTest::newRow("comparison row 4") << true << "Anno4"
                                          << "Command14"
                                          << "Command15";
    }
    void theChartsYearsReadTheYearShown()
    {
        QFETCH(bool, confronto);
        QFETCH(QString, anno);
        QFETCH(QString, piu);
        QFETCH(QString, meno);
        FinestreDelProgramma finestre;
        QWidget &g = confronto ? finestre.confrontoAnni() : finestre.grafico();
        QLabel *etichetta = trovaControllo<QLabel>(g, anno);
        const int oggi = QDate::currentDate().year();
        QCOMPARE(nomeLetto(*etichetta), QString::number(oggi));
        // A screen reader reads a control by the text that labels it, when one does: a frame's
        // title labels what stands in the frame.
        for (const auto &[etichettante, relazione] :
             QAccessible::queryAccessibleInterface(etichetta)->relations(QAccessible::Label))
            QCOMPARE(etichettante->text(QAccessible::Name), QString::number(oggi));
        clic(g, piu);
        QCOMPARE(nomeLetto(*etichetta), QString::number(oggi + 1));
        clic(g, meno);
        clic(g, meno);
        QCOMPARE(nomeLetto(*etichetta), QString::number(oggi - 1));
        QCOMPARE(etichetta->text(), QString::number(oggi - 1));
    }

    // The about box's texts, once painted, are read as they show.
    void theAboutBoxReadsItsTexts()
    {
        FinestreDelProgramma finestre;
        QWidget &info = finestre.info();
        const char *const raggiunti[] = {"NomeProgramma",        "VersioneProgramma",
                                         "DescrizioneProgramma", "VisibileInfo",
                                         "VisibileWWW",          "annulla"};
        NESSUN_DIFETTO(info, raggiunti);
        QCOMPARE(nomeLetto(*trovaControllo(info, QStringLiteral("VersioneProgramma"))),
                 QStringLiteral("Versione 2.2.0"));
        QCOMPARE(nomeLetto(*trovaControllo(info, QStringLiteral("DescrizioneProgramma"))),
                 QStringLiteral("Prima nota di cassa"));
    }

    // The calendar's picture buttons read the text their tooltips show, and a day reads its date.
    void theCalendarsButtonsSayWhatTheyDo()
    {
        FinestreDelProgramma finestre;
        QWidget &c = finestre.calendario();
        QCOMPARE(nomeLetto(*trovaControllo(c, QStringLiteral("Command1"))),
                 QStringLiteral("CONFERMA"));
        QCOMPARE(nomeLetto(*trovaControllo(c, QStringLiteral("Command2"))),
                 QStringLiteral("ANNULLA"));
        // Typed over, then paged there and back: January 2021, which begins on a Friday, so its
        // first day is the fifth button.
        trovaControllo<QComboBox>(c, QStringLiteral("anno"))->setEditText(QStringLiteral("2021"));
        trovaControllo<QComboBox>(c, QStringLiteral("Mese"))
            ->setEditText(QStringLiteral("Gennaio"));
        clic(c, QStringLiteral("succ"));
        clic(c, QStringLiteral("prec"));
        QWidget *primo = trovaControllo(c, QStringLiteral("giorno(5)"));
        QCOMPARE(nomeLetto(*primo), QStringLiteral("1"));
        QCOMPARE(QAccessible::queryAccessibleInterface(primo)->text(QAccessible::Description),
                 QStringLiteral("1 Gennaio 2021"));
    }

    void theJournalReadsWhatItShows()
    {
        avvia();
        QTest::mouseClick(delAvvio<QPushButton>(QStringLiteral("OK")), Qt::LeftButton);
        F_Contabrio &giornale = giornaleCaricato();
        QVERIFY(QTest::qWaitForWindowActive(&giornale));
        QVERIFY(giornale.windowTitle().startsWith(QStringLiteral("Contabrio Ver.")));
        QCOMPARE(nomeLetto(giornale), giornale.windowTitle());
        NESSUN_DIFETTO(giornale, DelGiornale);

        // The totals' headings are the settings' field names; inverting the balance renames its
        // heading.
        const auto letto = [](const char *nome) {
            return nomeLetto(*controlloDelGiornale(QLatin1String(nome)));
        };
        QCOMPARE(letto("ll_dare"), QStringLiteral("Uscite"));
        QCOMPARE(letto("ll_avere"), QStringLiteral("Entrate"));
        QCOMPARE(letto("ll_saldo"), QStringLiteral("Uscite - Entrate: "));
        scegliOpzione(giornale, QStringLiteral("Inverti"));
        QCOMPARE(letto("ll_saldo"), QStringLiteral("Entrate - Uscite: "));
        NESSUN_DIFETTO(giornale, DelGiornale);

        // A clear button reads "C" and says which filter it clears, by the field's caption.
        QAccessibleInterface *cancella =
            QAccessible::queryAccessibleInterface(controlloDelGiornale(QStringLiteral("cl2")));
        QCOMPARE(cancella->text(QAccessible::Name), QStringLiteral("C"));
        QCOMPARE(cancella->text(QAccessible::Description), QStringLiteral("Cancella filtro Conto"));
    }
};

CONTABRIO_QTEST_MAIN(TestAccessibilita)
#include "tst_accessibilita.moc"
