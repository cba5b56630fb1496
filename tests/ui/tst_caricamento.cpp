/*
 * Qt Test cases for how the journal window F_Contabrio loads and ends: settings restored at load
 * and read at activation, field captions reaching labels and grid headers, a missing archive being
 * created, and the paths that end the program, disconnect it or open the configuration window.
 * Each test starts from init, which builds an archive holding three movements of the current year,
 * and ends in cleanup. Settings are written with scriviImpostazioni before carica(), so the window
 * finds them while it loads. Termination is checked inside a TerminazioneOsservata scope, where
 * the end of the program surfaces as a ProgrammaTerminato exception. Busy-archive cases hold an
 * exclusive write lock while a click's procedure retries.
 */
#include "journal/F_Contabrio.h"
#include "journal/ImpostazioniGiornale.h"
#include "settings/F_Configurazioni.h"
#include "shared/ArchivioScelto.h"
#include "shared/ControlloAccesso.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Password.h"
#include "shared/PoliticaErrori.h"
#include "shared/RitornoAvvio.h"
#include "shared/db/Database.h"
#include "shared/ui/F_Pass.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"
#include "support/TerminazioneOsservata.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Three movements of this year, which the journal shows at load: two visible, one hidden.
//  # Data        Nascosto
//  1 <year>-01-10  no
//  2 <year>-02-20  no
//  3 <year>-03-05  yes
void creaArchivioDellAnno(const QString &percorso)
{
    // The archive is created first and then reopened, so the three rows are added to a complete
    // schema rather than to an empty file.
    creaArchivioCompleto(percorso);
    const int anno = QDate::currentDate().year();
    db::Database archivio = db::Database::apri(percorso);
    const auto aggiungi = [&](const QString &data, bool nascosto) {
        // Hidden is stored as -1 for yes and 0 for no, the same convention the settings rows below
        // use for a set flag. The date is the current year joined to "-01-10" and so on, giving
        // "<year>-01-10".
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Dare, "
                                       "Avere, Nascosto) VALUES (?, 'Prova', 10, 0, ?)"),
                        {QString::number(anno) + data, nascosto ? -1 : 0});
    };
    aggiungi(QStringLiteral("-01-10"), false);
    aggiungi(QStringLiteral("-02-20"), false);
    aggiungi(QStringLiteral("-03-05"), true);
}

// Only the hash reaches the archive, in a new Configurazioni row, so the journal must check the
// password the user types against that hash.
void impostaPassword(const QString &percorso, const QString &password)
{
    db::Database::apri(percorso).esegui(
        QStringLiteral("INSERT INTO Configurazioni (Password) VALUES (?)"),
        {Password::hash(password)});
}

// Settings given as "key=value".
void scriviImpostazioni(const QStringList &impostazioni)
{
    // Each entry is split at its first '=', so a value may contain spaces or further '=' signs:
    // "F_Contabrio_TipoGrafico=Linee 3D" gives key "F_Contabrio_TipoGrafico" and value "Linee 3D".
    for (const QString &i : impostazioni) {
        const auto uguale = i.indexOf(QLatin1Char('='));
        // Without any '=', indexOf returns -1; left(-1) and mid(0) then both return the whole
        // entry.
        ScriviVariabile(i.left(uguale), i.mid(uguale + 1));
    }
}

// Closes the password prompt, once it shows, from inside its own modal loop; nothing is done,
// and nothing waits, when no prompt comes.
class ChiusuraDelPrompt {
public:
    // A zero-interval timer fires on every pass of whichever event loop is running, including the
    // nested loop of a modal dialog. It keeps polling until an F_Pass becomes the active modal
    // widget.
    ChiusuraDelPrompt()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *prompt = qobject_cast<F_Pass *>(QApplication::activeModalWidget());
            if (!prompt)
                return;
            // Stopping first means only the first prompt is closed and counted; any later modal
            // widget is left alone.
            m_timer.stop();
            apparso = true;
            // Closing without a password is the user's refusal, which the caller expects to end
            // the program.
            prompt->close();
        });
        m_timer.start();
    }
    // Read by the test after the call returns, to tell a closed prompt from a path that never
    // asked.
    bool apparso = false;

private:
    // Held by value, so polling stops when the object leaves the test's scope.
    QTimer m_timer;
};

// topLevelWidgets also lists hidden windows, so a journal that is only hidden still counts until
// it has been deleted.
int giornaliAperti()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<F_Contabrio *>(w) ? 1 : 0;
    return n;
}

void eliminaScaricati()
{
    // Runs the deleteLater requests already queued, so unloaded windows are really gone before
    // giornaliAperti counts them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestCaricamento : public ProvaGiornale<> {
    Q_OBJECT

private:
    // Picks the text by widget type: a label's text, a combo's current entry, otherwise a line
    // edit's text.
    QString testo(const QString &nome)
    {
        QWidget *c = controllo(nome);
        if (auto *l = qobject_cast<QLabel *>(c))
            return l->text();
        if (auto *e = qobject_cast<QComboBox *>(c))
            return e->currentText();
        return qobject_cast<QLineEdit *>(c)->text();
    }
    // QAbstractButton covers both the check boxes and the radio buttons the tests read.
    bool scelta(const QString &nome) { return controllo<QAbstractButton>(nome)->isChecked(); }
    // value(0) gives an empty string when the grid has no rows, so the comparison fails cleanly
    // instead of asserting.
    QString primaChiaveGriglia() { return chiaviGriglia().value(0); }
    QString intestazione(int colonna)
    {
        return griglia()->model()->headerData(colonna, Qt::Horizontal).toString();
    }

    // Makes another window of the program active, then the journal again.
    void tornaDa(QWidget &altra)
    {
        // The journal must lose activation first; otherwise activating it again raises no new
        // activation, and the reread on activation is never exercised.
        altra.show();
        altra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&altra));
        giornale().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&giornale()));
    }

    // Buttons whose procedure waits on a busy archive; the retry policy lets the user's clicks
    // run meanwhile.
    static void righeProceduraInAttesa()
    {
        // The refresh column marks the buttons whose procedure refreshes the grid, the only ones
        // expected to report the locked record.
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("refresh") << "Cerca" << true;
        QTest::newRow("new movement") << "Command3" << false;
        QTest::newRow("order") << "Crescente" << true;
    }
    // Clicks `pulsante` while another copy holds the archive exclusively, with a few retries
    // left, and `durante` in the middle of its wait.
    void cliccaMentreAttende(const QString &pulsante, const std::function<void()> &durante)
    {
        // The exclusive lock makes the click's procedure meet a busy archive and retry. The lock
        // is released only when the function returns.
        BloccoScrittura altraCopia(PercorsoArchivio, BloccoScrittura::Modo::Esclusivo);
        QVERIFY(altraCopia.preso());
        {
            // The click's procedures run inside this one, so they share its few retries left
            // instead of each starting a budget of its own.
            PoliticaErrori::Procedura esterna;
            // Puts the retry counter five short of LimiteTentativi, so the wait ends after a few
            // attempts instead of a full budget.
            PoliticaErrori::impostaContatore(PoliticaErrori::LimiteTentativi - 5);
            // The zero timer can only fire when an event loop spins, which happens inside the
            // retry wait, so `durante` runs during the click rather than before it.
            QTimer::singleShot(0, durante);
            QTest::mouseClick(controllo(pulsante), Qt::LeftButton);
        }
        // Reset after the shared procedure scope closes, so the next test starts from a zero
        // counter.
        PoliticaErrori::impostaContatore(0);
    }

private slots:
    void init()
    {
        // Every test gets a fresh archive with the same three movements, so row keys and totals
        // are the same in each case.
        apriProva();
        creaArchivioDellAnno(PercorsoArchivio);
        memorizzaVersione(PercorsoArchivio);
    }
    void cleanup()
    {
        // The hook may capture locals of the finished test by reference; clearing it keeps a later
        // disconnect from calling into a dead frame.
        impostaRitornoAvvio({});
        chiudiProva();
    }

    void ilTitoloDellaFinestra()
    {
        // A path starting with a double backslash earns the "(Net)" suffix; the local test archive
        // at load gets the bare title.
        QCOMPARE(F_Contabrio::TitoloFinestra(QStringLiteral("\\\\server\\dati\\Archivio.mdb")),
                 QStringLiteral("Contabrio Ver.2.2.0 (Net)"));
        carica();
        QCOMPARE(giornale().windowTitle(), QStringLiteral("Contabrio Ver.2.2.0"));
        QVERIFY(m_messaggi->mostrati.isEmpty());
    }

    void iPulsantiPerUscire_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<QString>("suggerimento");
        // Each row gives the object name, the caption (which must also be the accessible name) and
        // the tooltip (which must also be the accessible description).
        QTest::newRow("Disconnetti") << "Disconnetti"
                                     << "Disconnetti"
                                     << "DISCONNETTI PER CAMBIARE ARCHIVIO";
        QTest::newRow("Fine") << "Fine"
                              << "Fine"
                              << "FINE SESSIONE";
        QTest::newRow("PParametri") << "PParametri"
                                    << "Parametri"
                                    << "PARAMETRI DI FUNZIONAMENTO";
        QTest::newRow("PConfigurazione") << "PConfigurazione"
                                         << "Config."
                                         << "CONFIGURAZIONE AZIENDA E PARAMETRI STAMPA";
    }
    void iPulsantiPerUscire()
    {
        QFETCH(QString, nome);
        QFETCH(QString, didascalia);
        QFETCH(QString, suggerimento);
        carica();
        auto *p = controllo<QPushButton>(nome);
        QVERIFY(p->isVisible());
        QVERIFY(p->isEnabled());
        QCOMPARE(p->text(), didascalia);
        QCOMPARE(p->accessibleName(), didascalia);
        QCOMPARE(p->toolTip(), suggerimento);
        QCOMPARE(p->accessibleDescription(), suggerimento);
        // Inside the window, clear of the other controls of its bar.
        const QRect posto(p->mapTo(&giornale(), QPoint(0, 0)), p->size());
        QVERIFY(giornale().rect().contains(posto));
        // Only direct siblings in the same bar that are visible are compared; the failure message
        // names the overlapping one.
        for (QWidget *altro :
             p->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (altro != p && altro->isVisibleTo(p->parentWidget()))
                QVERIFY2(!altro->geometry().intersects(p->geometry()),
                         qPrintable(altro->objectName()));
        }
    }

    // Order, balance sign, print and chart options, restored at load.
    void leOpzioniDelCaricamento_data()
    {
        QTest::addColumn<QStringList>("impostazioni");
        QTest::addColumn<bool>("crescente");
        QTest::addColumn<bool>("decrescente");
        QTest::addColumn<QString>("primaRiga");
        QTest::addColumn<bool>("inverti");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<QList<bool>>("stampa"); // ConAnteprima, Diretta, ConAnteprimaGr, DirettaGr
        QTest::addColumn<QString>("tipoGrafico");

        // Captions for Dare and Avere make the balance label readable, as "Uscite - Entrate: " or,
        // inverted, "Entrate - Uscite: ".
        const QStringList didascalie{"NomeDeiCampi_Dare=Uscite", "NomeDeiCampi_Avere=Entrate"};
        const QString diretto = QStringLiteral("Uscite - Entrate: ");
        const QString inverso = QStringLiteral("Entrate - Uscite: ");
        // An archive that never printed has neither print option selected.
        const QList<bool> anteprime{false, false, false, false};
        // Descending is the default. Movement 3 is hidden, so the newest visible row is movement
        // 2, hence first key "2"; ascending puts movement 1 first.
        QTest::newRow("nothing stored")
            << didascalie << false << true << "2" << false << diretto << anteprime << "Isogramma";
        QTest::newRow("oldest first")
            << didascalie + QStringList{"F_Contabrio_Crescente=-1", "F_Contabrio_Decrescente=0"}
            << true << false << "1" << false << diretto << anteprime << "Isogramma";
        // Both flags set, or neither, falls back to the descending default rather than to
        // ascending.
        QTest::newRow("both order flags")
            << didascalie + QStringList{"F_Contabrio_Crescente=-1", "F_Contabrio_Decrescente=-1"}
            << false << true << "2" << false << diretto << anteprime << "Isogramma";
        QTest::newRow("neither order flag")
            << didascalie + QStringList{"F_Contabrio_Crescente=0", "F_Contabrio_Decrescente=0"}
            << false << true << "2" << false << diretto << anteprime << "Isogramma";
        // Only the exact value 1 turns inversion on; "0", "abc" and "2" all leave it off.
        QTest::newRow("Inverti 1") << didascalie + QStringList{"F_Contabrio_Inverti=1"} << false
                                   << true << "2" << true << inverso << anteprime << "Isogramma";
        QTest::newRow("Inverti 0") << didascalie + QStringList{"F_Contabrio_Inverti=0"} << false
                                   << true << "2" << false << diretto << anteprime << "Isogramma";
        QTest::newRow("Inverti not a number")
            << didascalie + QStringList{"F_Contabrio_Inverti=abc"} << false << true << "2" << false
            << diretto << anteprime << "Isogramma";
        QTest::newRow("Inverti 2") << didascalie + QStringList{"F_Contabrio_Inverti=2"} << false
                                   << true << "2" << false << diretto << anteprime << "Isogramma";
        QTest::newRow("preview") << didascalie + QStringList{"F_Contabrio_ConAnteprima=-1",
                                                             "F_Contabrio_Diretta=0",
                                                             "F_Contabrio_ConAnteprimaGr=-1",
                                                             "F_Contabrio_DirettaGr=0"}
                                 << false << true << "2" << false << diretto
                                 << QList<bool>{true, false, true, false} << "Isogramma";
        QTest::newRow("direct print")
            << didascalie + QStringList{"F_Contabrio_ConAnteprima=0", "F_Contabrio_Diretta=-1",
                                        "F_Contabrio_ConAnteprimaGr=0", "F_Contabrio_DirettaGr=-1"}
            << false << true << "2" << false << diretto << QList<bool>{false, true, false, true}
            << "Isogramma";
        QTest::newRow("both print flags false")
            << didascalie + QStringList{"F_Contabrio_ConAnteprima=0", "F_Contabrio_Diretta=0",
                                        "F_Contabrio_ConAnteprimaGr=0", "F_Contabrio_DirettaGr=0"}
            << false << true << "2" << false << diretto << QList<bool>{false, false, false, false}
            << "Isogramma";
        // With both print flags true for a pair, the direct option wins: the expected list is
        // false, true, false, true.
        QTest::newRow("both print flags true")
            << didascalie + QStringList{"F_Contabrio_ConAnteprima=-1", "F_Contabrio_Diretta=-1",
                                        "F_Contabrio_ConAnteprimaGr=-1", "F_Contabrio_DirettaGr=-1"}
            << false << true << "2" << false << diretto << QList<bool>{false, true, false, true}
            << "Isogramma";
        // The stored chart name, space included, is shown as it is in the chart-type control.
        QTest::newRow("chart type")
            << didascalie + QStringList{"F_Contabrio_TipoGrafico=Linee 3D"} << false << true << "2"
            << false << diretto << anteprime << "Linee 3D";
    }
    void leOpzioniDelCaricamento()
    {
        QFETCH(QStringList, impostazioni);
        QFETCH(bool, crescente);
        QFETCH(bool, decrescente);
        QFETCH(QString, primaRiga);
        QFETCH(bool, inverti);
        QFETCH(QString, saldo);
        QFETCH(QList<bool>, stampa);
        QFETCH(QString, tipoGrafico);
        scriviImpostazioni(impostazioni);

        carica();
        QCOMPARE(scelta(QStringLiteral("Crescente")), crescente);
        QCOMPARE(scelta(QStringLiteral("Decrescente")), decrescente);
        QCOMPARE(primaChiaveGriglia(), primaRiga);
        QCOMPARE(scelta(QStringLiteral("Inverti")), inverti);
        QCOMPARE(testo(QStringLiteral("ll_saldo")), saldo);
        const QList<bool> opzioni{
            scelta(QStringLiteral("ConAnteprima")), scelta(QStringLiteral("Diretta")),
            scelta(QStringLiteral("ConAnteprimaGr")), scelta(QStringLiteral("DirettaGr"))};
        QCOMPARE(opzioni, stampa);
        QCOMPARE(testo(QStringLiteral("TipoGrafico")), tipoGrafico);
        // Restoring stores nothing back.
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Inverti).isEmpty(),
                 !impostazioni.join(QLatin1Char(',')).contains(QLatin1String("Inverti")));
        QVERIFY(m_messaggi->mostrati.isEmpty());
    }

    // Proposal sources, competence switches, suggestions and visibility, read at activation.
    void leImpostazioniDellAttivazione_data()
    {
        QTest::addColumn<QStringList>("impostazioni");
        QTest::addColumn<QStringList>("origini");
        QTest::addColumn<bool>("competenza");
        QTest::addColumn<bool>("cornice");
        QTest::addColumn<bool>("pulsantino");
        QTest::addColumn<bool>("proposta");
        QTest::addColumn<bool>("suggerimenti");
        QTest::addColumn<QString>("visibilita");
        QTest::addColumn<QString>("movimenti");

        // Each of the three combos defaults to "S" when nothing is stored or the value is not
        // recognised.
        const QStringList storico{"S", "S", "S"};
        QTest::newRow("nothing stored")
            << QStringList{} << storico << false << false << false << false << false << "Visibile"
            << "2";
        // Values are matched by exact upper case: "TABELLA" gives "T" and "STORICO+TABELLA" gives
        // "S+T", but "tabella" falls back to "S".
        QTest::newRow("sources") << QStringList{"NomeDeiCampi_Combo_Tipo=TABELLA",
                                                "NomeDeiCampi_Combo_Soggetto=tabella",
                                                "NomeDeiCampi_Combo_TipologiaConto=STORICO+TABELLA"}
                                 << QStringList{"T", "S", "S+T"} << false << false << false << false
                                 << false << "Visibile"
                                 << "2";
        QTest::newRow("history") << QStringList{"NomeDeiCampi_Combo_Tipo=STORICO"} << storico
                                 << false << false << false << false << false << "Visibile"
                                 << "2";
        // Frame flag 0 shows the competence frame and hides the small button; -1 collapses the
        // frame and shows the button instead.
        QTest::newRow("competence on, frame shown")
            << QStringList{"NomeDeiCampi_DataCompetenza_SN=S", "F_FDataDiCompetenzaVisibile=0",
                           "NomeDeiCampi_Proponi_DataCampetenza_SN=S"}
            << storico << true << true << false << true << false << "Visibile"
            << "2";
        QTest::newRow("competence on, frame collapsed")
            << QStringList{"NomeDeiCampi_DataCompetenza_SN=S", "F_FDataDiCompetenzaVisibile=-1",
                           "NomeDeiCampi_Proponi_DataCampetenza_SN=N"}
            << storico << true << false << true << false << false << "Visibile"
            << "2";
        // With competence off, neither the frame nor the button shows, yet the proposal flag is
        // still read from its own key.
        QTest::newRow("competence off")
            << QStringList{"NomeDeiCampi_DataCompetenza_SN=N", "F_FDataDiCompetenzaVisibile=-1",
                           "NomeDeiCampi_Proponi_DataCampetenza_SN=S"}
            << storico << false << false << false << true << false << "Visibile"
            << "2";
        // Lower-case "s" is not recognised, so competence stays off.
        QTest::newRow("competence lower case")
            << QStringList{"NomeDeiCampi_DataCompetenza_SN=s"} << storico << false << false << false
            << false << false << "Visibile"
            << "2";
        // Suggestions turn on only for 1; 2 leaves them off.
        QTest::newRow("suggestions 1") << QStringList{"Contabrio_Suggerimenti=1"} << storico
                                       << false << false << false << false << true << "Visibile"
                                       << "2";
        QTest::newRow("suggestions 2") << QStringList{"Contabrio_Suggerimenti=2"} << storico
                                       << false << false << false << false << false << "Visibile"
                                       << "2";
        // "T" shows all three movements and "N" only the hidden one; lower-case "t" is not
        // recognised and keeps "Visibile", with two movements.
        QTest::newRow("all movements") << QStringList{"F_Contabrio_VNT=T"} << storico << false
                                       << false << false << false << false << "Tutti"
                                       << "3";
        QTest::newRow("hidden movements") << QStringList{"F_Contabrio_VNT=N"} << storico << false
                                          << false << false << false << false << "Nascosto"
                                          << "1";
        QTest::newRow("visibility lower case")
            << QStringList{"F_Contabrio_VNT=t"} << storico << false << false << false << false
            << false << "Visibile"
            << "2";
    }
    void leImpostazioniDellAttivazione()
    {
        QFETCH(QStringList, impostazioni);
        QFETCH(QStringList, origini);
        QFETCH(bool, competenza);
        QFETCH(bool, cornice);
        QFETCH(bool, pulsantino);
        QFETCH(bool, proposta);
        QFETCH(bool, suggerimenti);
        QFETCH(QString, visibilita);
        QFETCH(QString, movimenti);
        scriviImpostazioni(impostazioni);
        // The opposite of what this archive holds, as left by an archive used before.
        DataCompetenzaAttiva = !competenza;
        PropostaDataCompetenza = !proposta;

        F_Contabrio &g = carica();
        QCOMPARE(
            (QStringList{g.OrigineComboTipo, g.OrigineComboSoggetto, g.OrigineComboTipologiaConto}),
            origini);
        QCOMPARE(DataCompetenzaAttiva, competenza);
        QCOMPARE(controllo(QStringLiteral("FDataDiCompetenza"))->isVisible(), cornice);
        QCOMPARE(controllo(QStringLiteral("FDataDiCompetenzaVisibile"))->isVisible(), pulsantino);
        QCOMPARE(controllo(QStringLiteral("DataCompetenza"))->isVisible(), competenza);
        QCOMPARE(PropostaDataCompetenza, proposta);
        QCOMPARE(g.SuggerimentiAttivi, suggerimenti);
        // Exactly one visibility radio button is checked: the one named in the row.
        for (const char *opzione : {"Visibile", "Nascosto", "Tutti"})
            QCOMPARE(scelta(QString::fromLatin1(opzione)), visibilita == QLatin1String(opzione));
        // The first refresh already follows what was read.
        QCOMPARE(testo(QStringLiteral("TotaleMovimenti")), movimenti);
        // A load that has just read everything leaves no reread pending for the next activation.
        QVERIFY(!ParametriDaRileggere);
    }

    void leDidascalieRaggiungonoLeEtichette()
    {
        // Inversion is on, so the balance caption puts the Avere caption first; competence is on,
        // so its caption is applied too.
        scriviImpostazioni({"NomeDeiCampi_Data=Giorno", "NomeDeiCampi_Descrizione=Causale",
                            "NomeDeiCampi_Tipo=Conto", "NomeDeiCampi_Soggetto=Cliente",
                            "NomeDeiCampi_TipologiaConto=Categoria",
                            "NomeDeiCampi_DataCompetenza=Competenza", "NomeDeiCampi_Dare=Spese",
                            "NomeDeiCampi_Avere=Incassi", "NomeDeiCampi_DataCompetenza_SN=S",
                            "F_Contabrio_Inverti=1"});
        carica();
        QCOMPARE(NomeCampoData, QStringLiteral("Giorno"));
        QCOMPARE(NomeCampoDescrizione, QStringLiteral("Causale"));
        // Labels of the combo fields get a trailing colon, the Dare and Avere labels get none, and
        // the balance label ends in ": ".
        const QList<std::pair<const char *, const char *>> attesi{
            {"L_tipo", "Conto:"},          {"L_soggetto", "Cliente:"},
            {"L_tipologia", "Categoria:"}, {"ll_dare", "Spese"},
            {"ll_avere", "Incassi"},       {"ll_saldo", "Incassi - Spese: "},
            {"LDataComp", "Competenza"},
        };
        for (const auto &[nome, atteso] : attesi)
            QCOMPARE(testo(QString::fromLatin1(nome)), QString::fromLatin1(atteso));
        QCOMPARE(controllo(QStringLiteral("L_tipo"))->accessibleName(), QStringLiteral("Conto:"));
        QStringList colonne;
        // Captions are searched among header columns 1 to 8 rather than at fixed positions, so
        // only their presence is checked.
        for (int c = 1; c <= 8; ++c)
            colonne.append(intestazione(c));
        QVERIFY2(colonne.contains(QStringLiteral("Giorno")), qPrintable(colonne.join(',')));
        QVERIFY2(colonne.contains(QStringLiteral("Incassi")), qPrintable(colonne.join(',')));
    }

    void unArchivioMancanteVieneCreatoEIlGiornaleSiRicarica()
    {
        // The configuration window verified this archive; the file went missing since.
        ScegliArchivio(m_dir->percorso(QStringLiteral("Nuovo.mdb")));
        AccessoConsentito = true;
        SegnaAccessoVerificato();

        F_Contabrio &g = carica();
        QCOMPARE(m_messaggi->mostrati, QStringList{QStringLiteral("ESEGUITA CREAZIONE DATABASE")});
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Informazione);
        // The archive created in its place holds 8 tables.
        QCOMPARE(db::Database::apri(PercorsoArchivio).tabelle().size(), 8);
        // After creating the archive the journal loads once more, yet exactly one journal window
        // exists afterwards.
        QCOMPARE(giornaliAperti(), 1);
        QVERIFY(g.isVisible());
        // The new archive has no movements, so the refreshed total reads 0.
        QCOMPARE(testo(QStringLiteral("TotaleMovimenti")), QStringLiteral("0"));
        // Creation clears the access mark, so the next check verifies the new archive again.
        QVERIFY(!AccessoGiaVerificato());
    }

    void unaCreazioneFallitaNonVieneDataPerFatta()
    {
        ScegliArchivio(m_dir->percorso(QStringLiteral("Nuovo.mdb")));
        AccessoConsentito = true;
        SegnaAccessoVerificato();
        // A folder where the archive's rollback journal must go: no table can be written there.
        QVERIFY(QDir(m_dir->cartella()).mkdir(QStringLiteral("Nuovo.mdb-journal")));

        carica();
        QVERIFY2(!m_messaggi->mostrati.contains(QStringLiteral("ESEGUITA CREAZIONE DATABASE")),
                 qPrintable(m_messaggi->mostrati.join('|')));
        QVERIFY(!m_messaggi->mostrati.isEmpty());
        // The first message puts the path after a CRLF.
        QCOMPARE(m_messaggi->mostrati.first(),
                 QStringLiteral("Impossibile creare l'archivio:\r\n") + PercorsoArchivio);
        // Loaded once, on what there is, instead of creating and loading again without end.
        QCOMPARE(giornaliAperti(), 1);
        QVERIFY(giornale().isVisible());
    }

    void ilGiornaleSuUnAltroArchivioNeChiedeLaPassword()
    {
        // Verified: the archive before; chosen now: another one, with a password of its own.
        AccessoConsentito = true;
        SegnaAccessoVerificato();
        ScegliArchivio(m_dir->percorso(QStringLiteral("Altro.mdb")));
        creaArchivioCompleto(PercorsoArchivio);
        memorizzaVersione(PercorsoArchivio);
        impostaPassword(PercorsoArchivio, QStringLiteral("Altra"));

        TerminazioneOsservata osservata;
        ChiusuraDelPrompt prompt;
        // The prompt appears for the new archive; closing it ends the program during load.
        QVERIFY_THROWS_EXCEPTION(ProgrammaTerminato, F_Contabrio::mostra());
        QVERIFY(prompt.apparso);
        QVERIFY(!F_Contabrio::caricata());
        QCOMPARE(giornaliAperti(), 0);
    }

    void unArchivioPiuNuovoTerminaIlProgrammaDuranteIlCaricamento()
    {
        // A version newer than the program's makes load stop with one critical message.
        db::Database::apri(PercorsoArchivio)
            .esegui(QStringLiteral("UPDATE TabellaVersione SET Versione = '9.9.9'"));
        TerminazioneOsservata osservata;
        QVERIFY_THROWS_EXCEPTION(ProgrammaTerminato, F_Contabrio::mostra());
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        // Ending during load leaves no registered journal and no journal window.
        QVERIFY(!F_Contabrio::caricata());
        QCOMPARE(giornaliAperti(), 0);
    }

    void fineEChiusuraTerminanoIlProgramma_data()
    {
        QTest::addColumn<bool>("conFine");
        QTest::newRow("Fine") << true;
        QTest::newRow("title-bar close") << false;
    }
    void fineEChiusuraTerminanoIlProgramma()
    {
        QFETCH(bool, conFine);
        carica();
        // The handlers are called as the button and the title bar call them: the end the test
        // observes never unwinds through Qt's own frames.
        TerminazioneOsservata osservata;
        // A default QCloseEvent passed straight to the handler stands in for the title bar's
        // close.
        QCloseEvent chiusura;
        if (conFine)
            QVERIFY_THROWS_EXCEPTION(ProgrammaTerminato, giornale().Fine_Click());
        else
            QVERIFY_THROWS_EXCEPTION(ProgrammaTerminato, giornale().closeEvent(&chiusura));
    }

    void disconnettiScaricaEMostraLAvvio()
    {
        int avvii = 0;
        bool giornaleNascosto = false;
        // Records how many times the start screen is shown and whether the journal was already
        // unloaded at that moment, proving unloading comes first.
        impostaRitornoAvvio([&] {
            ++avvii;
            giornaleNascosto = F_Contabrio::caricata() == nullptr;
        });
        carica();
        controllo<QPushButton>(QStringLiteral("Disconnetti"))->click();
        QCOMPARE(avvii, 1);
        QVERIFY(giornaleNascosto);
        // The unloaded window is deleted later, so pending deletes are run before counting.
        eliminaScaricati();
        QCOMPARE(giornaliAperti(), 0);
    }

    void disconnettiNonScaricaIlGiornaleMentreAttendeUnArchivioOccupato_data()
    {
        righeProceduraInAttesa();
    }
    void disconnettiNonScaricaIlGiornaleMentreAttendeUnArchivioOccupato()
    {
        QFETCH(QString, pulsante);
        QFETCH(bool, refresh);
        int avvii = 0;
        impostaRitornoAvvio([&] { ++avvii; });
        carica();
        // The lambda captures nothing: it looks the journal up again, and clicks nothing if none
        // is loaded.
        cliccaMentreAttende(pulsante, [] {
            if (auto *g = F_Contabrio::caricata())
                trovaControllo<QPushButton>(*g, QStringLiteral("Disconnetti"))->click();
        });
        eliminaScaricati();
        // The disconnect clicked during the wait neither showed the start screen nor unloaded the
        // journal.
        QCOMPARE(avvii, 0);
        QVERIFY(F_Contabrio::caricata());
        // A refresh that could not read the archive said so instead of showing an empty
        // journal.
        if (refresh)
            QVERIFY(m_messaggi->mostrati.contains(
                ErroreDb::di(NumeroErrore::RecordBloccato).descrizione()));
    }

    void chiudiLaConfigurazioneNonRicaricaIlGiornaleMentreAttende_data()
    {
        righeProceduraInAttesa();
    }
    void chiudiLaConfigurazioneNonRicaricaIlGiornaleMentreAttende()
    {
        QFETCH(QString, pulsante);
        carica();
        controllo<QPushButton>(QStringLiteral("PConfigurazione"))->click();
        // QPointer becomes null if the configuration window is deleted, so the lambda and the
        // final check can tell whether it survived.
        QPointer<F_Configurazioni> configurazione = F_Configurazioni::caricata();
        QVERIFY(configurazione);
        const QPointer<F_Contabrio> prima = &giornale();
        cliccaMentreAttende(pulsante, [configurazione] {
            // Clicked only while the window still exists, from inside the click's retry wait.
            if (configurazione)
                trovaControllo<QPushButton>(*configurazione, QStringLiteral("Command1"))->click();
        });
        eliminaScaricati();
        QVERIFY(prima);
        // The same journal instance is still loaded: nothing reloaded it while the procedure
        // waited.
        QCOMPARE(F_Contabrio::caricata(), prima.data());
        QVERIFY(configurazione);
    }

    void disconnettiSenzaAvvioTerminaIlProgramma()
    {
        carica();
        TerminazioneOsservata osservata;
        // cleanup cleared any start-screen hook and this test sets none, so disconnecting ends the
        // program.
        QVERIFY_THROWS_EXCEPTION(ProgrammaTerminato, giornale().Disconnetti_Click());
    }

    void configMostraLaConfigurazioneNonModale()
    {
        carica();
        controllo<QPushButton>(QStringLiteral("PConfigurazione"))->click();
        F_Configurazioni *configurazione = F_Configurazioni::caricata();
        QVERIFY(configurazione);
        QVERIFY(configurazione->isVisible());
        QVERIFY(!configurazione->isModal());
        // The wait for activation fails if the configuration window never becomes active.
        QVERIFY(QTest::qWaitForWindowActive(configurazione));
        // The journal stays usable meanwhile.
        QVERIFY(giornale().isEnabled());
        // No modal widget is active, so clicks still reach the journal.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void tornandoAlGiornaleSiRileggeSoloSeRichiesto()
    {
        scriviImpostazioni({"NomeDeiCampi_Tipo=Conto"});
        carica();
        QCOMPARE(testo(QStringLiteral("L_tipo")), QStringLiteral("Conto:"));
        auto *modello =
            giornale().findChild<QAbstractItemModel *>(QStringLiteral("ModelloRigheArt"));
        QVERIFY(modello);
        controllo<QPushButton>(QStringLiteral("PConfigurazione"))->click();
        F_Configurazioni &configurazione = *F_Configurazioni::caricata();

        // The new caption is stored while the journal is inactive; it shows only if activation
        // rereads the settings.
        ScriviVariabile(Chiavi::NomeDeiCampi_Tipo, QStringLiteral("Cassa"));
        {
            QSignalSpy ricostruzioni(modello, &QAbstractItemModel::modelReset);
            tornaDa(configurazione);
            // Without the reread flag, returning rebuilds nothing and keeps the old caption.
            QCOMPARE(ricostruzioni.count(), 0);
            QCOMPARE(testo(QStringLiteral("L_tipo")), QStringLiteral("Conto:"));
        }
        {
            // As the field-captions window leaves it when it closes.
            ParametriDaRileggere = true;
            QSignalSpy ricostruzioni(modello, &QAbstractItemModel::modelReset);
            tornaDa(configurazione);
            // With the flag set, returning rebuilds exactly once, shows the new caption and clears
            // the flag.
            QCOMPARE(ricostruzioni.count(), 1);
            QCOMPARE(testo(QStringLiteral("L_tipo")), QStringLiteral("Cassa:"));
            QVERIFY(!ParametriDaRileggere);
        }
    }
};

CONTABRIO_QTEST_MAIN(TestCaricamento)
#include "tst_caricamento.moc"
