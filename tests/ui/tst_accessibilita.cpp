// What a screen reader hears from the launcher and the journal: every control it can reach has a
// name, and the name is what the screen shows (a window's title, a control's caption), even
// after the program changed them at run time.

#include "archive/AvvioSelezione.h"
#include "journal/F_Contabrio.h"
#include "settings/F_Configurazioni.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "support/ArchivioTemporaneo.h"
#include "support/CaseDiProva.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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

// What the screen shows as the control's caption, or nothing for a control without one (a box
// holding the user's data, a picture, a container).
QString didascaliaMostrata(const QWidget &w)
{
    if (w.isWindow())
        return w.windowTitle();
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

    void ascolta(QAccessibleInterface &nodo)
    {
        if (nodo.state().invisible)
            return;
        const auto *w = qobject_cast<const QWidget *>(nodo.object());
        if (w && daNominare(nodo.role()))
            controlla(*w, nodo.text(QAccessible::Name));
        if (conElementi(nodo.role()))
            return;
        for (int i = 0; i < nodo.childCount(); ++i)
            if (QAccessibleInterface *figlio = nodo.child(i))
                ascolta(*figlio);
    }

    void controlla(const QWidget &w, const QString &nome)
    {
        sentiti.insert(w.objectName());
        const QString chi = QStringLiteral("%1 (%2)").arg(
            w.objectName(), QString::fromLatin1(w.metaObject()->className()));
        const QString didascalia = didascaliaMostrata(w);
        if (nome.isEmpty())
            difetti.append(chi + QStringLiteral(" has no name"));
        else if (!didascalia.isEmpty() && nome != didascalia)
            difetti.append(chi +
                           QStringLiteral(" reads \"%1\" but shows \"%2\"").arg(nome, didascalia));
        else if (didascalia.isEmpty() && qobject_cast<const QLabel *>(&w) && nome != w.objectName())
            difetti.append(chi + QStringLiteral(" reads \"%1\" but shows nothing").arg(nome));
    }
};

Ascolto ascolta(QWidget &finestra)
{
    Ascolto a;
    if (QAccessibleInterface *radice = QAccessible::queryAccessibleInterface(&finestra))
        a.ascolta(*radice);
    else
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
        PercorsoArchivio = cartella + QStringLiteral("/Primo.mdb");
        ScriviVariabile(Chiavi::NomeDeiCampi_Dare, QStringLiteral("Uscite"));
        ScriviVariabile(Chiavi::NomeDeiCampi_Avere, QStringLiteral("Entrate"));
        m_case->ricorda(cartella, QStringLiteral("Primo.mdb"));
        m_avvio = std::make_unique<AvvioSelezione>(m_case->programma());
        m_avvio->show();
        QVERIFY(QTest::qWaitForWindowActive(m_avvio.get()));
    }

private slots:
    void init()
    {
        PoliticaErrori::impostaContatore(0);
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
        PoliticaErrori::impostaContatore(0);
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
        QWidget *inverti = controlloDelGiornale(QStringLiteral("Inverti"));
        QTest::mouseClick(inverti, Qt::LeftButton, {}, QPoint(6, inverti->height() / 2));
        QCOMPARE(letto("ll_saldo"), QStringLiteral("Entrate - Uscite: "));
        NESSUN_DIFETTO(giornale, DelGiornale);
    }
};

CONTABRIO_QTEST_MAIN(TestAccessibilita)
#include "tst_accessibilita.moc"
