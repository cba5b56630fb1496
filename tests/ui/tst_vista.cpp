/*
 * Checks the journal window's filter bar, grid and entry row against the test archive. It covers
 * the bar's accessible names and layout, the rows and totals each filter gives, what the keyboard
 * changes without a refresh, loading a row into the entry row, the sort order and its stored
 * setting, and what the lists hold. init opens a fresh journal on creaArchivioDiProva.
 * m_finestra->aggiornamenti counts refreshes, so a test notes it before an action and compares it
 * after. The later tests hold the archive with BloccoScrittura or a Lavoratore process, and fire
 * single-shot timers while a refresh or a block read waits, to check that stale reads are dropped
 * and that the grid never waits inside a paint.
 */
#include "journal/F_Contabrio.h"
#include "journal/ImpostazioniGiornale.h"
#include "journal/ListeRicerca.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/PoliticaErrori.h"
#include "shared/TestiData.h"
#include "shared/db/Database.h"
#include "shared/ui/F_Calendario.h"
#include "shared/ui/Twips.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/Lavoratore.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/MovimentiSalvati.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using JournalDiProva = GiornaleContato;

// Paints the grid's cells as the view's own delegate does, and tells whether a paint is under
// way: the grid asks its model for a cell's texts and colours from here.
class PitturaOsservata final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Above zero only while paint runs; both counters are mutable because paint is const.
    mutable int dipingendo = 0;
    mutable int celleDipinte = 0;

    void paint(QPainter *pittore, const QStyleOptionViewItem &opzione,
               const QModelIndex &cella) const override
    {
        // The count goes up before the base paint and down after it, so any model call the base
        // paint makes sees dipingendo above zero.
        ++dipingendo;
        ++celleDipinte;
        QStyledItemDelegate::paint(pittore, opzione, cella);
        --dipingendo;
    }
};

// Counts the events an event loop delivers (timers, queued calls) that arrive while a paint of
// the grid is under way: a paint that waited with events running.
class CicliNellaPittura final : public QObject {
public:
    // Filters every event of the application for as long as it lives, and stops when it is
    // destroyed at the end of the test.
    explicit CicliNellaPittura(const PitturaOsservata &pittura)
        : m_pittura(pittura)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int eventi = 0;

protected:
    bool eventFilter(QObject *destinatario, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        // Only timer and queued-call events that arrive during a paint are counted. The filter
        // never blocks an event, since it returns the base result.
        if (m_pittura.dipingendo > 0 && (tipo == QEvent::Timer || tipo == QEvent::MetaCall))
            ++eventi;
        return QObject::eventFilter(destinatario, evento);
    }

private:
    // Held by reference: the delegate, owned by the grid, must outlive this filter.
    const PitturaOsservata &m_pittura;
};

// The visible movements of the test archive, newest first (see ArchivioDiProva.h).
const QStringList TuttiVisibili{"9", "8", "13", "11", "6", "5", "4", "10", "3", "2", "1"};

} // namespace

class TestVista : public ProvaGiornale<JournalDiProva> {
    Q_OBJECT

private:
    // Looked up by object name on every call.
    QComboBox *elenco(const QString &nome) { return controllo<QComboBox>(nome); }
    // Into a box as the user types: a click in it, everything selected, the new text.
    void digitaIn(const QString &nome, const QString &testo)
    {
        QWidget *c = controllo(nome);
        // For an editable combo the click goes to its line edit. The keys that follow go to
        // whatever has the focus after the click, so typing follows the control that actually took
        // it.
        if (auto *e = qobject_cast<QComboBox *>(c))
            c = e->lineEdit();
        QTest::mouseClick(c, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), testo);
    }

    // The grid's model is expected to be a ModelloGriglia; the result is dereferenced with no
    // check.
    ModelloGriglia &modello() { return *qobject_cast<ModelloGriglia *>(griglia()->model()); }
    // Every row painted once and its block read by the grid's queued steps, as scrolling through
    // the whole grid would leave them.
    void attendiTutteLeRighe()
    {
        // Asks for one cell in each block, stepping by RigheBlocco as a paint would ask, then
        // waits until no rows are requested and no read is running.
        for (int r = 0; r < modello().rowCount(); r += ModelloGriglia::RigheBlocco)
            modello().index(r, ModelloGriglia::ColDescrizione).data();
        QTRY_VERIFY(!modello().righeRichieste() && !modello().leggendo());
    }
    // Number of movements, expense, income, balance.
    QStringList totali()
    {
        return {casella(QStringLiteral("TotaleMovimenti"))->text(),
                casella(QStringLiteral("TotaleUscite"))->text(),
                casella(QStringLiteral("TotaleEntrate"))->text(),
                casella(QStringLiteral("Differenza"))->text()};
    }
    QStringList voci(const QString &nome)
    {
        QStringList v;
        for (int i = 0; i < elenco(nome)->count(); ++i)
            v.append(elenco(nome)->itemText(i));
        return v;
    }
    void scegliDallaLista(const QString &nome, const QString &voce)
    {
        // A pick as the user makes it: the popup opens, the entry is scrolled into view and its
        // centre is clicked. A voce missing from the list gives findText -1, an invalid index, and
        // the check fails.
        QComboBox *e = elenco(nome);
        e->showPopup();
        QAbstractItemView *lista = e->view();
        const QModelIndex indice = lista->model()->index(e->findText(voce), 0);
        QVERIFY(indice.isValid());
        lista->scrollTo(indice);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualRect(indice).center());
    }

private slots:
    void init() { apriGiornale(creaArchivioDiProva); }
    void cleanup() { chiudiProva(); }

    void laBarraDeiFiltri_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("nomeAccessibile");
        QTest::addColumn<QString>("suggerimento");
        // What a screen reader hears the control do; the tooltip where that says it.
        QTest::addColumn<QString>("descrizione");
        // The four date boxes share one text as both tooltip and accessible description.
        const QString data = QStringLiteral("DOPPIO CLICK PER IMPOSTARE LA DATA");
        const QString cancella = QStringLiteral("CANCELLA SELEZIONE");
        QTest::newRow("SoloEntrate") << "SoloEntrate"
                                     << "Solo Entrate" << QString() << QString();
        QTest::newRow("SoloUscite") << "SoloUscite"
                                    << "Solo Uscite" << QString() << QString();
        for (const char *nome : {"DaData", "AData", "DaDataCom", "aDataCom"})
            QTest::newRow(nome) << nome << nome << data << data;
        // Each clear button says which filter it clears: "C" tells a listener nothing.
        const std::pair<const char *, const char *> cancellaFiltri[] = {
            {"CL", "Cancella filtro periodo"},
            {"cdata", "Cancella filtro Anno di Rif."},
            {"cl2", "Cancella filtro Tipo"},
            {"Command19", "Cancella filtro Soggetto"},
            {"Command20", "Cancella filtro Tipologia"},
            {"Command18", "Cancella filtro Data di competenza"},
            {"Command16", "Cancella tutti i filtri"},
        };
        // Every clear button is named "C" to a listener and carries its tooltip; the description
        // says which filter it clears.
        for (const auto &[nome, descrizione] : cancellaFiltri)
            QTest::newRow(nome) << nome << "C" << cancella << descrizione;
        QTest::newRow("Cerca") << "Cerca"
                               << "Cerca"
                               << "CERCA DA SELEZIONI EFFETTUATE"
                               << "CERCA DA SELEZIONI EFFETTUATE";
        QTest::newRow("Command21")
            << "Command21"
            << "Mostra inserimento veloce della data" << QString() << QString();
        // The row tag is the visible caption; the control's object name is Gennaio.
        QTest::newRow("Gen.") << "Gennaio"
                              << "Gen." << QString() << QString();
        QTest::newRow("4° Trimestre") << "QuartoTrimestre"
                                      << "4° Trimestre" << QString() << QString();
        QTest::newRow("L_tipo") << "L_tipo"
                                << "Tipo:" << QString() << QString();
        QTest::newRow("L_tipologia") << "L_tipologia"
                                     << "Tipologia:" << QString() << QString();
        QTest::newRow("Anno") << "LAnnoRif"
                              << "Anno di Rif." << QString() << QString();
        QTest::newRow("Text1") << "Text1"
                               << "N° Mov. :" << QString() << QString();
        QTest::newRow("Inverti") << "Inverti"
                                 << "Inv." << QString() << QString();
        QTest::newRow("ll_saldo") << "ll_saldo"
                                  << "SALDO" << QString() << QString();
        QTest::newRow("Crescente") << "Crescente"
                                   << "Crescente" << QString() << QString();
    }
    void laBarraDeiFiltri()
    {
        QFETCH(QString, nome);
        QFETCH(QString, nomeAccessibile);
        QFETCH(QString, suggerimento);
        QFETCH(QString, descrizione);
        QWidget *c = controllo(nome);
        QCOMPARE(c->accessibleName(), nomeAccessibile);
        QCOMPARE(c->toolTip(), suggerimento);
        QCOMPARE(c->accessibleDescription(), descrizione);
        // A button's text is its accessible name, except Cerca, which shows no text.
        if (auto *p = qobject_cast<QAbstractButton *>(c))
            QCOMPARE(p->text(), nome == QLatin1String("Cerca") ? QString() : nomeAccessibile);
    }

    void laDisposizioneDellaBarra()
    {
        // Sizes are given in twips and converted, so they follow the screen's scale.
        QCOMPARE(controllo(QStringLiteral("Gennaio"))->size(), QSize(twips(460), twips(315)));
        QCOMPARE(controllo(QStringLiteral("PrimoTrimestre"))->size(),
                 QSize(twips(1365), twips(330)));
        QCOMPARE(controllo(QStringLiteral("cl2"))->palette().color(QPalette::Button),
                 QColor(255, 192, 192));
        QCOMPARE(casella(QStringLiteral("DaData"))->palette().color(QPalette::Base),
                 QColor(192, 192, 255));
        QCOMPARE(casella(QStringLiteral("DaData"))->alignment(), Qt::AlignCenter);
        // The competence frame lies over the period buttons; its small button above the last one.
        auto *cornice = controllo(QStringLiteral("FDataDiCompetenza"));
        // The competence frame and its small button both start hidden.
        QVERIFY(cornice->isHidden());
        QVERIFY(controllo(QStringLiteral("FDataDiCompetenzaVisibile"))->isHidden());
        for (const char *pulsante : {"Gennaio", "Dicembre", "QuartoTrimestre"})
            QVERIFY(
                cornice->geometry().contains(controllo(QString::fromLatin1(pulsante))->geometry()));
        const QRect piccolo = controllo(QStringLiteral("FDataDiCompetenzaVisibile"))->geometry();
        QCOMPARE(piccolo.y(), 0);
        QCOMPARE(piccolo.left(), controllo(QStringLiteral("Dicembre"))->x());
        // The bar opens on the current year, its list newest first.
        const int anno = QDate::currentDate().year();
        QCOMPARE(elenco(QStringLiteral("AnnoRif"))->currentText(), QString::number(anno));
        QCOMPARE(voci(QStringLiteral("AnnoRif")), AnniRiferimento(anno));
        QVERIFY(controllo<QRadioButton>(QStringLiteral("Decrescente"))->isChecked());
        for (const char *totale :
             {"TotaleMovimenti", "Differenza", "TotaleUscite", "TotaleEntrate"})
            QVERIFY(casella(QString::fromLatin1(totale))->isReadOnly());
        QCOMPARE(casella(QStringLiteral("TotaleUscite"))->palette().color(QPalette::Base),
                 QColor(255, 128, 128));
    }

    void iFiltriScelgonoRigheETotali()
    {
        // One filter case: the action that applies it, the grid keys expected newest first, and
        // the totals as number, expense, income and balance.
        struct Caso {
            const char *nome;
            std::function<void()> azione;
            QStringList chiavi;
            QStringList totali;
        };
        const Caso casi[] = {
            {"anno di riferimento, normalizzato uscendo",
             [&] {
                 digitaIn(QStringLiteral("AnnoRif"), QStringLiteral("24"));
                 clic(QStringLiteral("Cerca"));
                 QCOMPARE(elenco(QStringLiteral("AnnoRif"))->currentText(), QStringLiteral("2024"));
             },
             {"8", "13", "11", "6", "5", "4", "10", "3", "2"},
             {"9", "€ 865,26", "€ 670,50", "€ 194,76"}},
            {"soggetto con apostrofo",
             [&] {
                 digitaIn(QStringLiteral("SoggettoRic"), QStringLiteral("l'Osteria"));
                 clic(QStringLiteral("Cerca"));
             },
             {"4"},
             {"1", "€ 80,25", "€ 0,00", "€ 80,25"}},
            {"soggetto accentato in altre maiuscole",
             [&] {
                 digitaIn(QStringLiteral("SoggettoRic"), QString::fromUtf8("ÈLITE"));
                 clic(QStringLiteral("Cerca"));
             },
             {"6", "5"},
             {"2", "€ -20,00", "€ 120,00", "€ -140,00"}},
            {"solo entrate nel 2024, con un clic",
             [&] {
                 digitaIn(QStringLiteral("AnnoRif"), QStringLiteral("2024"));
                 clic(QStringLiteral("SoloEntrate"));
             },
             {"5", "3"},
             {"2", "€ 0,00", "€ 370,50", "€ -370,50"}},
            {"solo uscite toglie solo entrate",
             [&] {
                 clic(QStringLiteral("SoloEntrate"));
                 clic(QStringLiteral("SoloUscite"));
                 QVERIFY(!controllo<QCheckBox>(QStringLiteral("SoloEntrate"))->isChecked());
             },
             {"8", "13", "11", "6", "4", "2"},
             {"6", "€ 565,26", "€ 0,00", "€ 565,26"}},
            {"febbraio dell'anno di riferimento",
             [&] {
                 digitaIn(QStringLiteral("AnnoRif"), QStringLiteral("2024"));
                 clic(QStringLiteral("Febbraio"));
                 // February's bounds are taken from the year box, and 2024 is a leap year, so the
                 // end is the 29th.
                 QCOMPARE(casella(QStringLiteral("DaData"))->text(), QStringLiteral("01/02/2024"));
                 QCOMPARE(casella(QStringLiteral("AData"))->text(), QStringLiteral("29/02/2024"));
             },
             {"5", "4"},
             {"2", "€ 80,25", "€ 120,00", "€ -39,75"}},
            {"conto scelto dalla lista",
             [&] {
                 // The lists are filled first so that BANCA is there to pick.
                 m_finestra->caricaCombo();
                 scegliDallaLista(QStringLiteral("TipoRic"), QStringLiteral("BANCA"));
             },
             {"13", "6", "5", "10", "2"},
             {"5", "€ 780,00", "€ 420,00", "€ 360,00"}},
            {"competenza fino a una data",
             [&] {
                 // The competence boxes are shown first; 310124 is read as 31/01/2024.
                 m_finestra->MostraFiltroCompetenza(true, false);
                 digitaIn(QStringLiteral("aDataCom"), QStringLiteral("310124"));
                 clic(QStringLiteral("Cerca"));
                 QCOMPARE(casella(QStringLiteral("aDataCom"))->text(),
                          QStringLiteral("31/01/2024"));
             },
             {"10", "2"},
             {"2", "€ 800,00", "€ 300,00", "€ 500,00"}},
        };
        for (const Caso &c : casi) {
            // Every case starts from Command16, which clears every filter, so the grid holds all
            // visible movements before the action. Each action must cause at least one refresh.
            clic(QStringLiteral("Command16")); // every year, nothing else
            QCOMPARE(chiaviGriglia(), TuttiVisibili);
            const int prima = m_finestra->aggiornamenti;
            c.azione();
            QVERIFY2(m_finestra->aggiornamenti > prima, c.nome);
            QVERIFY2(chiaviGriglia() == c.chiavi, c.nome);
            // On failure the message shows the actual totals, joined with bars.
            QVERIFY2(totali() == c.totali, qPrintable(totali().join(QLatin1Char('|'))));
        }
        // No case raises a message.
        QCOMPARE(m_messaggi->mostrati, QStringList());
    }

    void laTastieraNonAggiorna()
    {
        clic(QStringLiteral("Command16"));
        const int prima = m_finestra->aggiornamenti;
        auto *entrate = controllo<QCheckBox>(QStringLiteral("SoloEntrate"));
        auto *uscite = controllo<QCheckBox>(QStringLiteral("SoloUscite"));
        entrate->setFocus();
        // Space toggles each check box from the keyboard, but no refresh follows.
        QTest::keyClick(entrate, Qt::Key_Space);
        uscite->setFocus();
        QTest::keyClick(uscite, Qt::Key_Space);
        digitaIn(QStringLiteral("AnnoRif"), QStringLiteral("2024"));
        digitaIn(QStringLiteral("DaData"), QStringLiteral("200124"));
        // Leaving the box only normalises 200124 to 20/01/2024.
        clic(QStringLiteral("Descrizione")); // leaving a box normalises it, and no more
        QCOMPARE(casella(QStringLiteral("DaData"))->text(), QStringLiteral("20/01/2024"));
        QVERIFY(entrate->isChecked() && uscite->isChecked());
        QCOMPARE(m_finestra->aggiornamenti, prima);
        QCOMPARE(chiaviGriglia(), TuttiVisibili);

        clic(QStringLiteral("Cerca")); // both ticks: movements that carry both amounts
        // With both boxes ticked, only movement 10 carries both amounts.
        QCOMPARE(chiaviGriglia(), QStringList{"10"});
    }

    void lAnnoSvuotatoTornaUscendo()
    {
        // The year is cleared, and the grid shows every visible movement.
        clic(QStringLiteral("cdata"));
        QCOMPARE(elenco(QStringLiteral("AnnoRif"))->currentText(), QString());
        QCOMPARE(chiaviGriglia(), TuttiVisibili);
        const int prima = m_finestra->aggiornamenti;
        QTest::mouseClick(elenco(QStringLiteral("AnnoRif"))->lineEdit(), Qt::LeftButton);
        // Leaving the empty year box refills it with the current year, without a refresh.
        clic(QStringLiteral("Descrizione"));
        QCOMPARE(elenco(QStringLiteral("AnnoRif"))->currentText(),
                 QString::number(QDate::currentDate().year()));
        QCOMPARE(m_finestra->aggiornamenti, prima);
    }

    void ognunoCancellaLeSueCaselle_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QStringList>("caselle");
        QTest::newRow("CL") << "CL" << QStringList{"DaData", "AData"};
        QTest::newRow("cdata") << "cdata" << QStringList{"AnnoRif"};
        QTest::newRow("cl2") << "cl2" << QStringList{"TipoRic"};
        QTest::newRow("Command19") << "Command19" << QStringList{"SoggettoRic"};
        QTest::newRow("Command20") << "Command20" << QStringList{"TipologiaContoRic"};
        QTest::newRow("Command18") << "Command18" << QStringList{"DaDataCom", "aDataCom"};
    }
    void ognunoCancellaLeSueCaselle()
    {
        QFETCH(QString, pulsante);
        QFETCH(QStringList, caselle);
        // The competence boxes are shown so that Command18 has boxes to clear.
        m_finestra->MostraFiltroCompetenza(true, false);
        const QStringList tutte{"DaData",    "AData",       "AnnoRif",
                                "TipoRic",   "SoggettoRic", "TipologiaContoRic",
                                "DaDataCom", "aDataCom"};
        for (const QString &nome : tutte) {
            // Combos take the text as edit text and line edits as text; every box gets the same
            // date.
            if (auto *e = m_finestra->findChild<QComboBox *>(nome))
                e->setEditText(QStringLiteral("01/01/2024"));
            else
                casella(nome)->setText(QStringLiteral("01/01/2024"));
        }
        const int prima = m_finestra->aggiornamenti;
        clic(pulsante);
        // Each clear button causes exactly one refresh.
        QCOMPARE(m_finestra->aggiornamenti, prima + 1);
        for (const QString &nome : tutte) {
            const QString testo = m_finestra->findChild<QComboBox *>(nome)
                                      ? elenco(nome)->currentText()
                                      : casella(nome)->text();
            // A box is empty exactly when it belongs to the button that was clicked.
            QCOMPARE(testo.isEmpty(), caselle.contains(nome));
        }
        // Clearing the year text leaves the year list's seven entries in place.
        QCOMPARE(voci(QStringLiteral("AnnoRif")).size(), 7);
    }

    void cancellaTuttoSvuotaLaBarraELaRiga()
    {
        clic(QStringLiteral("cdata"));
        auto *entrate = controllo<QCheckBox>(QStringLiteral("SoloEntrate"));
        entrate->setChecked(true);
        digitaIn(QStringLiteral("TipoRic"), QStringLiteral("CASSA"));
        clic(QStringLiteral("Cerca"));
        // A loaded row must also be emptied by Command16.
        clicRiga(QStringLiteral("1"));
        QCOMPARE(m_finestra->RigaInserimento().indice, QStringLiteral("1"));
        clic(QStringLiteral("Command16"));
        QVERIFY(!entrate->isChecked());
        QCOMPARE(elenco(QStringLiteral("TipoRic"))->currentText(), QString());
        QCOMPARE(elenco(QStringLiteral("AnnoRif"))->currentText(), QString());
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
        QCOMPARE(m_finestra->RigaInserimento().descrizione, QString());
        QCOMPARE(chiaviGriglia(), TuttiVisibili);
    }

    void doppioClicSuUnaDataDelFiltro_data()
    {
        QTest::addColumn<QString>("chiusura");
        QTest::addColumn<bool>("confermata");
        QTest::newRow("conferma") << "Command1" << true;
        QTest::newRow("annulla") << "Command2" << false;
    }
    void doppioClicSuUnaDataDelFiltro()
    {
        QFETCH(QString, chiusura);
        QFETCH(bool, confermata);
        casella(QStringLiteral("AData"))->setText(QStringLiteral("01/01/2020"));
        const int prima = m_finestra->aggiornamenti;
        // chiudiCalendarioDi is given the box and the calendar button to close with. Command1
        // confirms today's date and refreshes once; Command2 leaves the old date and causes no
        // refresh.
        QVERIFY(chiudiCalendarioDi(*controllo(QStringLiteral("AData")), chiusura));
        QCOMPARE(casella(QStringLiteral("AData"))->text(),
                 confermata ? oggi() : QStringLiteral("01/01/2020"));
        QCOMPARE(m_finestra->aggiornamenti, prima + (confermata ? 1 : 0));
    }

    void ilFiltroDiCompetenzaSiRiduceESiRiapre()
    {
        auto *cornice = controllo(QStringLiteral("FDataDiCompetenza"));
        auto *piccolo = controllo(QStringLiteral("FDataDiCompetenzaVisibile"));
        m_finestra->MostraFiltroCompetenza(true, false);
        casella(QStringLiteral("aDataCom"))->setText(QStringLiteral("31/01/2024"));
        clic(QStringLiteral("cdata"));
        casella(QStringLiteral("aDataCom"))->setText(QStringLiteral("31/01/2024"));
        const int prima = m_finestra->aggiornamenti;

        // Command21 collapses the frame: the small button shows and takes the focus, the collapsed
        // state is stored as true, and no refresh runs.
        clic(QStringLiteral("Command21"));
        QVERIFY(cornice->isHidden() && piccolo->isVisible());
        QCOMPARE(nomeFuoco(), QStringLiteral("FDataDiCompetenzaVisibile"));
        QVERIFY(LeggiVariabileBooleana(Chiavi::F_FDataDiCompetenzaVisibile));
        QCOMPARE(m_finestra->aggiornamenti, prima);
        clic(QStringLiteral("Cerca")); // the collapsed filter still holds
        // The result matches the competence case of iFiltriScelgonoRigheETotali: movements 10 and
        // 2.
        QCOMPARE(chiaviGriglia(), (QStringList{"10", "2"}));

        clic(QStringLiteral("FDataDiCompetenzaVisibile"));
        QVERIFY(cornice->isVisible() && piccolo->isHidden());
        QCOMPARE(nomeFuoco(), QStringLiteral("Command21"));
        // Reopening stores the collapsed state as "0" and moves the focus back to Command21.
        QCOMPARE(LeggiVariabile(Chiavi::F_FDataDiCompetenzaVisibile), QStringLiteral("0"));
    }

    void unClicSullaRigaLaCaricaNellaRigaDInserimento()
    {
        // The year is cleared so that movement 4 is in the grid.
        clic(QStringLiteral("cdata"));
        clicRiga(QStringLiteral("4"));
        const RigaMovimento r = m_finestra->RigaInserimento();
        QCOMPARE(r.indice, QStringLiteral("4"));
        QCOMPARE(r.data, QStringLiteral("10/02/2024"));
        QCOMPARE(r.descrizione, QStringLiteral("Cena"));
        QCOMPARE(r.tipo, QStringLiteral("CASSA"));
        QCOMPARE(r.soggetto, QStringLiteral("l'Osteria"));
        QCOMPARE(r.tipologiaConto, QStringLiteral("Spese"));
        QCOMPARE(r.dataCompetenza, QString());
        QCOMPARE(r.dare, QStringLiteral("80,25"));
        QCOMPARE(r.avere, QString());
        QCOMPARE(r.nascosto, QStringLiteral("0"));
        QVERIFY(controllo(QStringLiteral("Cancella"))->isEnabled());
        const QColor blu(192, 192, 255);
        // The loaded row is highlighted in light blue, checked in its first and eighth columns.
        QCOMPARE(cellaDi(QStringLiteral("4"), 1).data(Qt::BackgroundRole).value<QColor>(), blu);
        QCOMPARE(cellaDi(QStringLiteral("4"), 8).data(Qt::BackgroundRole).value<QColor>(), blu);

        // The arrow moves to the next row and loads it; the highlight follows.
        QTest::keyClick(griglia(), Qt::Key_Down);
        QCOMPARE(m_finestra->RigaInserimento().indice, QStringLiteral("10"));
        QVERIFY(!cellaDi(QStringLiteral("4"), 2).data(Qt::BackgroundRole).isValid());
        QCOMPARE(cellaDi(QStringLiteral("10"), 2).data(Qt::BackgroundRole).value<QColor>(), blu);

        // Esc empties the row and goes back to the date; a character only goes there.
        QTest::keyClick(griglia(), Qt::Key_Escape);
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
        QCOMPARE(nomeFuoco(), QStringLiteral("Data"));
        QVERIFY(!cellaDi(QStringLiteral("10"), 2).data(Qt::BackgroundRole).isValid());
        clicRiga(QStringLiteral("1"));
        // X moves the focus to Data, but the loaded movement 1 stays in the row.
        QTest::keyClick(griglia(), Qt::Key_X);
        QCOMPARE(nomeFuoco(), QStringLiteral("Data"));
        QCOMPARE(m_finestra->RigaInserimento().indice, QStringLiteral("1"));

        // Any refresh takes a loaded movement out of the row.
        clic(QStringLiteral("Cerca"));
        // The refresh empties the row and disables Cancella.
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
        QVERIFY(!controllo(QStringLiteral("Cancella"))->isEnabled());
    }

    void unTestoDigitatoInUnaListaRestaComeScritto_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("uscendo");
        // Each text begins an entry of its box's list.
        QTest::newRow("Tipo") << "Tipo"
                              << "BA"
                              << "BA";
        QTest::newRow("Soggetto") << "Soggetto"
                                  << "Ro"
                                  << "Ro";
        QTest::newRow("TipologiaConto") << "TipologiaConto"
                                        << "Ve"
                                        << "Ve";
        QTest::newRow("TipoRic") << "TipoRic"
                                 << "CA"
                                 << "CA";
        QTest::newRow("SoggettoRic") << "SoggettoRic"
                                     << "Bi"
                                     << "Bi";
        QTest::newRow("TipologiaContoRic") << "TipologiaContoRic"
                                           << "Af"
                                           << "Af";
        // The two-digit year is read as typed, not as the year of the list it begins.
        QTest::newRow("AnnoRif") << "AnnoRif"
                                 << "20"
                                 << "2020";
    }
    void unTestoDigitatoInUnaListaRestaComeScritto()
    {
        QFETCH(QString, nome);
        QFETCH(QString, digitato);
        QFETCH(QString, uscendo);
        // With every origin set to S+T the lists are refilled, so each typed prefix begins an
        // entry.
        m_finestra->OrigineComboTipo = QStringLiteral("S+T");
        m_finestra->OrigineComboSoggetto = QStringLiteral("S+T");
        m_finestra->OrigineComboTipologiaConto = QStringLiteral("S+T");
        m_finestra->caricaCombo();
        QComboBox *e = elenco(nome);
        const QStringList lista = voci(nome);
        QVERIFY(std::any_of(lista.cbegin(), lista.cend(),
                            [&](const QString &v) { return v.startsWith(digitato); }));
        digitaIn(nome, digitato);
        QCOMPARE(e->currentText(), digitato);
        // No completion is offered: nothing is selected after the typed prefix.
        QCOMPARE(e->lineEdit()->selectedText(), QString());
        clic(QStringLiteral("Descrizione"));
        QCOMPARE(e->currentText(), uscendo);
    }

    void unContoDigitatoVieneSalvatoComeScritto()
    {
        m_finestra->caricaCombo();
        QVERIFY(voci(QStringLiteral("Tipo")).contains(QStringLiteral("BANCA")));
        m_finestra->MostraRiga(rigaTipica());
        digitaIn(QStringLiteral("Tipo"), QStringLiteral("BA"));
        clic(QStringLiteral("Ins"));
        QCOMPARE(m_messaggi->mostrati, QStringList());
        const auto salvati = movimentiSalvati(m_percorso);
        // The archive's movements go up to 13, so the new one takes index 14. It keeps BA as
        // typed, although BANCA is in the list.
        QCOMPARE(salvati.back().indice, qint64(14));
        QCOMPARE(salvati.back().movimento.tipo, QStringLiteral("BA"));
    }

    void nuovoMovimentoToglieLEvidenziazioneDellaRigaCaricata()
    {
        clic(QStringLiteral("cdata"));
        clicRiga(QStringLiteral("4"));
        QCOMPARE(cellaDi(QStringLiteral("4"), 2).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(192, 192, 255));
        clic(QStringLiteral("Command3"));
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
        // Command3 removes the highlight from columns 1 to 8.
        for (int c = 1; c <= 8; ++c)
            QVERIFY2(!cellaDi(QStringLiteral("4"), c).data(Qt::BackgroundRole).isValid(),
                     qPrintable(QString::number(c)));
        // Column 9 keeps its own red background, which is not the highlight.
        QCOMPARE(cellaDi(QStringLiteral("4"), 9).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(255, 128, 128));
    }

    void lOrdineCambiaLaGrigliaEVieneRicordato()
    {
        aggiungiMovimentiInSerie(m_percorso, 30);
        clic(QStringLiteral("cdata"));
        const QStringList decrescente = chiaviGriglia();
        // The 11 visible movements plus the 30 added give 41 rows.
        QCOMPARE(decrescente.size(), 41);
        QStringList crescente = decrescente;
        std::reverse(crescente.begin(), crescente.end());
        auto *cresc = controllo<QRadioButton>(QStringLiteral("Crescente"));
        auto *decr = controllo<QRadioButton>(QStringLiteral("Decrescente"));

        clic(QStringLiteral("Crescente"));
        QVERIFY(cresc->isChecked());
        QCOMPARE(chiaviGriglia(), crescente);
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Crescente), QStringLiteral("-1"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Decrescente), QStringLiteral("0"));
        // The newest movements in view at the bottom: the last 22 rows, all of them.
        const QWidget *vista = griglia()->viewport();
        // In ascending order the view shows the last 22 rows, from 41 - 22 = 19 to 40.
        QCOMPARE(griglia()->rowAt(0), 41 - 22);
        QCOMPARE(griglia()->rowAt(vista->height() - 1), 40);

        // The keyboard changes the option but stores and refreshes nothing.
        const int prima = m_finestra->aggiornamenti;
        decr->setFocus();
        // Space checks Decrescente from the keyboard, but stores nothing and does not reorder the
        // grid.
        QTest::keyClick(decr, Qt::Key_Space);
        QVERIFY(decr->isChecked());
        QCOMPARE(m_finestra->aggiornamenti, prima);
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Crescente), QStringLiteral("-1"));
        QCOMPARE(chiaviGriglia(), crescente);

        // Crescente is checked again in code, so the click on Decrescente is a real change, as a
        // user's would be.
        cresc->setChecked(true);
        clic(QStringLiteral("Decrescente"));
        QCOMPARE(chiaviGriglia(), decrescente);
        QCOMPARE(griglia()->rowAt(0), 0);
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Decrescente), QStringLiteral("-1"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Crescente), QStringLiteral("0"));
    }

    void lOrdineSceltoMentreUnAggiornamentoAttendeMostraIRecenti()
    {
        aggiungiMovimentiInSerie(m_percorso, 30);
        clic(QStringLiteral("cdata"));
        QStringList crescente = chiaviGriglia();
        std::reverse(crescente.begin(), crescente.end());
        // The exclusive lock makes the refresh from Cerca wait on the archive.
        BloccoScrittura altroUtente(m_percorso, BloccoScrittura::Modo::Esclusivo);
        QVERIFY(altroUtente.preso());
        // Runs while the refresh waits for the archive.
        QTimer::singleShot(0, this, [&] {
            altroUtente.rilascia();
            clic(QStringLiteral("Crescente"));
        });
        clic(QStringLiteral("Cerca"));
        QCOMPARE(m_messaggi->mostrati, QStringList());
        QCOMPARE(chiaviGriglia(), crescente);
        QCOMPARE(griglia()->rowAt(0), 41 - 22);
    }

    void unSalvataggioAggiornaGrigliaTotaliEListe()
    {
        clic(QStringLiteral("cdata"));
        // The balance is 865,26 - 1.770,49 = -905,23.
        QCOMPARE(totali(), (QStringList{"11", "€ 865,26", "€ 1.770,49", "€ -905,23"}));
        clic(QStringLiteral("Crescente"));
        RigaMovimento r = rigaTipica(QStringLiteral("650,5"));
        r.soggetto = QStringLiteral("Nuovo fornitore");
        m_finestra->MostraRiga(r);
        clic(QStringLiteral("Ins"));

        QCOMPARE(m_messaggi->mostrati, QStringList());
        QCOMPARE(chiaviGriglia(),
                 (QStringList{"1", "2", "3", "10", "4", "5", "14", "6", "11", "13", "8", "9"}));
        // Adding 650,50 to expense: 865,26 + 650,50 = 1.515,76, and 1.515,76 - 1.770,49 = -254,73.
        QCOMPARE(totali(), (QStringList{"12", "€ 1.515,76", "€ 1.770,49", "€ -254,73"}));
        QVERIFY(voci(QStringLiteral("Soggetto")).contains(QStringLiteral("Nuovo fornitore")));
        QVERIFY(voci(QStringLiteral("SoggettoRic")).contains(QStringLiteral("Nuovo fornitore")));

        // The saved row loads back as the grid shows it, and an overwrite keeps the grid still.
        clicRiga(QStringLiteral("14"));
        QCOMPARE(m_finestra->RigaInserimento().dare, QStringLiteral("650,50"));
        // The overwrite question is answered yes in advance; the grid keeps its 12 rows, and that
        // question is the only message.
        m_messaggi->rispondi(Messaggi::Risposta::Si);
        clic(QStringLiteral("Ins"));
        QCOMPARE(chiaviGriglia().size(), 12);
        QCOMPARE(m_messaggi->mostrati, QStringList{TestoSovrascrittura});
    }

    void invertiIlSaldo()
    {
        // The captions name Dare and Avere, so the label reads "Dare - Avere: ".
        m_finestra->ImpostaNomiCampi(
            {"Data", "Descrizione", "Conto", "Soggetto", "Causale", "Data Com.", "Dare", "Avere"});
        QCOMPARE(casella(QStringLiteral("ll_saldo"))->text(), QStringLiteral("Dare - Avere: "));
        digitaIn(QStringLiteral("AnnoRif"), QStringLiteral("2024"));
        clic(QStringLiteral("Cerca"));
        QCOMPARE(totali().last(), QStringLiteral("€ 194,76"));
        const int prima = m_finestra->aggiornamenti;

        clic(QStringLiteral("Inverti"));
        // Inverti stores "1" and flips the shown balance and heading without a new query.
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Inverti), QStringLiteral("1"));
        QCOMPARE(casella(QStringLiteral("ll_saldo"))->text(), QStringLiteral("Avere - Dare: "));
        QCOMPARE(totali().last(), QStringLiteral("€ -194,76"));
        QCOMPARE(m_finestra->aggiornamenti, prima); // no new query

        // The keyboard stores nothing and leaves the heading; the next refresh follows the box.
        auto *inverti = controllo<QCheckBox>(QStringLiteral("Inverti"));
        inverti->setFocus();
        QTest::keyClick(inverti, Qt::Key_Space);
        // Space unticks the box but stores nothing. The next Cerca computes the balance from the
        // box as it stands, so 194,76 comes back.
        QVERIFY(!inverti->isChecked());
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Inverti), QStringLiteral("1"));
        QCOMPARE(casella(QStringLiteral("ll_saldo"))->text(), QStringLiteral("Avere - Dare: "));
        QCOMPARE(totali().last(), QStringLiteral("€ -194,76"));
        clic(QStringLiteral("Cerca"));
        QCOMPARE(totali().last(), QStringLiteral("€ 194,76"));

        // Typing into a total changes nothing.
        QTest::mouseClick(casella(QStringLiteral("Differenza")), Qt::LeftButton);
        // The totals are read-only, so the typed digits are dropped.
        QTest::keyClicks(casella(QStringLiteral("Differenza")), QStringLiteral("99"));
        QCOMPARE(totali().last(), QStringLiteral("€ 194,76"));
    }

    // A movement with amounts below the cent: the totals show them rounded, and the balance is
    // the difference of the totals as shown, not of the sums behind them (1,002).
    void ilSaldoVieneDaiTotaliComeMostrati()
    {
        db::Database archivio = db::Database::apri(m_percorso);
        // 2.006 shows as 2,01 and 1.004 as 1,00, so the shown balance is 1,01.
        archivio.esegui(QStringLiteral(
            "INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Soggetto, TipologiaConto, "
            "Dare, Avere) VALUES ('2024-03-05', 'Arrotondamento', 'CASSA', 'Millesimi', 'Varie', "
            "2.006, 1.004)"));
        archivio.chiudi();
        m_finestra->ImpostaNomiCampi(
            {"Data", "Descrizione", "Conto", "Soggetto", "Causale", "Data Com.", "Dare", "Avere"});
        digitaIn(QStringLiteral("AnnoRif"), QStringLiteral("2024"));
        digitaIn(QStringLiteral("SoggettoRic"), QStringLiteral("Millesimi"));
        clic(QStringLiteral("Cerca"));
        QCOMPARE(totali(), (QStringList{"1", "€ 2,01", "€ 1,00", "€ 1,01"}));
        QCOMPARE(casella(QStringLiteral("ll_saldo"))->text() + totali().last(),
                 QStringLiteral("Dare - Avere: € 1,01"));
        clic(QStringLiteral("Inverti"));
        QCOMPARE(casella(QStringLiteral("ll_saldo"))->text() + totali().last(),
                 QStringLiteral("Avere - Dare: € -1,01"));
    }

    void leListeSeguonoLaLoroOrigine()
    {
        // Each list has its own origin, so the three pairs of boxes are filled three ways.
        m_finestra->OrigineComboTipo = QStringLiteral("S+T");
        m_finestra->OrigineComboSoggetto = QStringLiteral("T");
        m_finestra->OrigineComboTipologiaConto = QStringLiteral("S");
        // Texts are set before the refill, so the check below can show that caricaCombo keeps
        // them.
        elenco(QStringLiteral("Tipo"))->setEditText(QStringLiteral("digitato"));
        elenco(QStringLiteral("SoggettoRic"))->setEditText(QStringLiteral("cercato"));
        m_finestra->caricaCombo();

        const QStringList tipo{"BANCA", "CASSA", SeparatoreLista, "BANCA", "CASSA"};
        const QStringList soggetto{"Rossi", "Fornitore X"};
        const QStringList tipologia{"Affitti", "Apertura", "Spese", "Vendite"};
        QCOMPARE(voci(QStringLiteral("Tipo")), tipo);
        QCOMPARE(voci(QStringLiteral("TipoRic")), tipo);
        QCOMPARE(voci(QStringLiteral("Soggetto")), soggetto);
        QCOMPARE(voci(QStringLiteral("SoggettoRic")), soggetto);
        QCOMPARE(voci(QStringLiteral("TipologiaConto")), tipologia);
        QCOMPARE(voci(QStringLiteral("TipologiaContoRic")), tipologia);
        // Each box keeps its text, also one the list does not hold.
        QCOMPARE(elenco(QStringLiteral("Tipo"))->currentText(), QStringLiteral("digitato"));
        QCOMPARE(elenco(QStringLiteral("SoggettoRic"))->currentText(), QStringLiteral("cercato"));
        QCOMPARE(elenco(QStringLiteral("TipoRic"))->currentText(), QString());

        m_finestra->caricaCombo(); // a refill replaces, never appends
        QCOMPARE(voci(QStringLiteral("Tipo")), tipo);
    }

    void unAggiornamentoChiestoDuranteUnAltroViene()
    {
        clic(QStringLiteral("cdata"));
        BloccoScrittura altroUtente(m_percorso, BloccoScrittura::Modo::Esclusivo);
        // The exclusive lock makes the refresh from Cerca wait.
        QVERIFY(altroUtente.preso());
        bool durante = false;
        // Runs while the refresh waits for the archive, as the user's next click would.
        QTimer::singleShot(0, this, [&] {
            durante = true;
            clic(QStringLiteral("SoloEntrate"));
            altroUtente.rilascia();
        });
        clic(QStringLiteral("Cerca"));
        QVERIFY(durante);
        QCOMPARE(chiaviGriglia(), (QStringList{"9", "5", "3", "1"}));
        QCOMPARE(totali().first(), QStringLiteral("4"));
    }

    // The grid reads its rows a block at a time; the first block is read by the refresh, the
    // rows from RigheBlocco on only once they were painted, by a step queued after the paint.
    void unaLetturaSuperataDaUnAggiornamentoVieneScartata_data()
    {
        QTest::addColumn<QString>("filtroPrima");
        QTest::addColumn<int>("righePrima");
        QTest::addColumn<QString>("durante");
        // The 11 visible movements plus the 300 added give 311 rows.
        QTest::newRow("l'ordine cambia") << QString() << 311 << "Crescente";
        // The block read before holds fewer rows than the same block after the refresh.
        QTest::newRow("il filtro si toglie") << "SoloEntrate" << 154 << "SoloEntrate";
    }
    void unaLetturaSuperataDaUnAggiornamentoVieneScartata()
    {
        QFETCH(QString, filtroPrima);
        QFETCH(int, righePrima);
        QFETCH(QString, durante);
        aggiungiMovimentiInSerie(m_percorso, 300);
        clic(QStringLiteral("cdata"));
        if (!filtroPrima.isEmpty())
            clic(filtroPrima);
        QCOMPARE(chiaviGriglia().size(), righePrima);
        // The scroll bar value sets row 132 as the top row in view.
        const int inVista = 132; // the first row in view: rows of the second block only
        griglia()->verticalScrollBar()->setValue(inVista);

        BloccoScrittura altroUtente(m_percorso, BloccoScrittura::Modo::Esclusivo);
        QVERIFY(altroUtente.preso());
        // A cell in view asked for as the view's paint asks for it: its block is read next.
        griglia()->model()->index(inVista, 2).data();
        bool cambiato = false;
        // Runs while the read of the block in view waits for the archive.
        QTimer::singleShot(0, this, [&] {
            cambiato = true;
            altroUtente.rilascia();
            clic(durante);
        });
        QTRY_VERIFY(cambiato);

        QHash<QString, QString> descrizioni;
        for (const MovimentoSalvato &m : movimentiSalvati(m_percorso))
            descrizioni.insert(QString::number(m.indice), m.movimento.descrizione);
        const QAbstractItemModel &m = *griglia()->model();
        // In both cases the grid ends with all 311 rows.
        QCOMPARE(m.rowCount(), 311);
        attendiTutteLeRighe();
        for (int r = 0; r < m.rowCount(); ++r) {
            const QString chiave = m.index(r, 0).data().toString();
            // Every row's description must match the saved movement with the same key; a block
            // read before the refresh would put the wrong texts on some rows.
            QVERIFY2(m.index(r, 2).data().toString() == descrizioni.value(chiave),
                     qPrintable(QStringLiteral("riga %1, movimento %2").arg(r).arg(chiave)));
        }
    }

    // Another copy of the program holds the archive while the user scrolls: the rows come into
    // view blank, the grid keeps painting and never waits inside a paint, and the rows show once
    // the archive is free.
    void unaGrigliaScorsaSullArchivioOccupatoNonAttendeDipingendo()
    {
        aggiungiMovimentiInSerie(m_percorso, 600);
        clic(QStringLiteral("cdata"));
        // Row 400 lies in a block the refresh did not read.
        const int inVista = 400; // in a block the refresh did not read
        const QString chiave = chiaviGriglia().at(inVista);
        QString descrizione;
        for (const MovimentoSalvato &m : movimentiSalvati(m_percorso))
            if (QString::number(m.indice) == chiave)
                descrizione = m.movimento.descrizione;
        QVERIFY(!descrizione.isEmpty());

        // The observing delegate replaces the grid's own and is owned by the grid.
        auto *pittura = new PitturaOsservata(griglia());
        griglia()->setItemDelegate(pittura);
        const CicliNellaPittura cicli(*pittura);

        // Another process holds the archive and writes "pronto" once it has it.
        Lavoratore altraCopia({QStringLiteral("esclusivo"), m_percorso});
        QCOMPARE(altraCopia.riga(), QStringLiteral("pronto"));

        // While the grid's read waits on the archive: paints, each showing the row blank, then
        // the other copy lets go.
        int pittureInAttesa = 0;
        bool bianca = true;
        QTimer ridisegno;
        ridisegno.setInterval(10);
        // Every 10 ms while the grid reads, the viewport is repainted synchronously. Only repaints
        // that painted cells count, and each must show the row blank. After five such paints the
        // other process is told to let go, without waiting for it.
        connect(&ridisegno, &QTimer::timeout, this, [&] {
            if (!modello().leggendo() || pittureInAttesa == 5)
                return;
            const int prima = pittura->celleDipinte;
            griglia()->viewport()->repaint();
            if (pittura->celleDipinte == prima)
                return;
            bianca = bianca && cellaDi(chiave, 2).data().toString().isEmpty();
            if (++pittureInAttesa == 5)
                altraCopia.rilasciaSenzaAttendere();
        });
        ridisegno.start();
        griglia()->verticalScrollBar()->setValue(inVista);
        griglia()->viewport()->repaint(); // as the scroll's paint comes
        // Waits up to 20 s for the row to show its saved description.
        QTRY_COMPARE_WITH_TIMEOUT(cellaDi(chiave, 2).data().toString(), descrizione, 20000);
        ridisegno.stop();

        QCOMPARE(pittureInAttesa, 5);
        QVERIFY(bianca);
        // No timer or queued call ran during a paint, so the grid never waited inside one.
        QCOMPARE(cicli.eventi, 0);
        QCOMPARE(m_messaggi->mostrati, QStringList());
        // The other process must end its hold cleanly.
        QVERIFY(altraCopia.rilascia());
    }

    void unaRigaNonLettaNonVaNellaRigaDInserimento_data()
    {
        QTest::addColumn<QString>("come");
        QTest::addColumn<bool>("caricataPrima");
        QTest::newRow("movimento cancellato da un'altra copia") << "cancellato" << true;
        QTest::newRow("lettura saltata con l'archivio occupato") << "saltata" << true;
        QTest::newRow("clic mentre si legge un altro blocco") << "durante" << false;
    }
    void unaRigaNonLettaNonVaNellaRigaDInserimento()
    {
        QFETCH(QString, come);
        QFETCH(bool, caricataPrima);
        aggiungiMovimentiInSerie(m_percorso, 300);
        clic(QStringLiteral("cdata"));
        const QStringList chiavi = chiaviGriglia();
        if (caricataPrima) {
            clicRiga(chiavi.first());
            QCOMPARE(m_finestra->RigaInserimento().indice, chiavi.first());
        }
        const auto testi = [](const RigaMovimento &r) {
            return QStringList{r.indice,   r.data,           r.descrizione,    r.tipo,
                               r.soggetto, r.tipologiaConto, r.dataCompetenza, r.dare,
                               r.avere,    r.nascosto};
        };
        // A loaded movement leaves the row; a row holding none keeps what it holds.
        const QStringList attesi =
            caricataPrima ? testi(RigaMovimento{}) : testi(m_finestra->RigaInserimento());
        QString cliccata;
        if (come == QLatin1String("cancellato")) {
            // Row 140 lies in a block not read yet. Its movement is deleted by a separate
            // connection before the click, so the read finds nothing.
            cliccata = chiavi.at(140); // in a block not read yet
            db::Database altraCopia = db::Database::apri(m_percorso);
            altraCopia.esegui(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice = ?"),
                              {cliccata.toInt()});
            altraCopia.chiudi();
            griglia()->scrollTo(cellaDi(cliccata, 2));
            clicRiga(cliccata);
        } else if (come == QLatin1String("saltata")) {
            cliccata = chiavi.at(140);
            griglia()->scrollTo(cellaDi(cliccata, 2));
            BloccoScrittura altroUtente(m_percorso, BloccoScrittura::Modo::Esclusivo);
            QVERIFY(altroUtente.preso());
            // The retry counter is set to its limit, so the read under the lock is not retried; it
            // is reset to 0 after the click.
            PoliticaErrori::impostaContatore(PoliticaErrori::LimiteTentativi); // no more retries
            clicRiga(cliccata);
            PoliticaErrori::impostaContatore(0);
        } else {
            // Rows 120 to 141 in view: the first block's are in memory, the others are read while
            // the click comes.
            griglia()->verticalScrollBar()->setValue(120);
            cliccata = chiavi.at(121);
            BloccoScrittura altroUtente(m_percorso, BloccoScrittura::Modo::Esclusivo);
            QVERIFY(altroUtente.preso());
            cellaDi(chiavi.at(130), 2).data(); // as the view's paint asks for it
            bool cliccato = false;
            // The click lands while the block read waits, and then the lock is released.
            QTimer::singleShot(0, this, [&] {
                cliccato = true;
                clicRiga(cliccata);
                altroUtente.rilascia();
            });
            QTRY_VERIFY(cliccato);
        }

        QCOMPARE(testi(m_finestra->RigaInserimento()), attesi);
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
        QVERIFY(!controllo(QStringLiteral("Cancella"))->isEnabled());
        // Neither the first row nor the clicked row keeps a highlight.
        for (const QString &chiave : {chiavi.first(), cliccata})
            QVERIFY(!cellaDi(chiave, 2).data(Qt::BackgroundRole).isValid());
        if (come != QLatin1String("durante")) // the row stays blank until the next refresh
            QCOMPARE(cellaDi(cliccata, 2).data().toString(), QString());
    }
};

CONTABRIO_QTEST_MAIN(TestVista)
#include "tst_vista.moc"
