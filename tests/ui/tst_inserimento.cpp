/*
 * Drives the journal window's movement-entry row with simulated keys and clicks, then checks what
 * was stored in the archive at m_percorso, which messages appeared, where focus went and what
 * colour the Ins button showed. TestInserimento builds on a fixture parameterised on
 * JournalOsservato, so m_finestra exposes counters of refresh and list-reload hooks next to the
 * saved rows. init opens the journal before each test and cleanup closes it, and every test
 * expects those counters to start at zero. Data-driven tests pair a `_data` method that declares
 * columns with a body that fetches them by the same names. Messages are scripted: m_messaggi
 * records each text shown and answers questions with a reply set beforehand.
 */
#include "journal/F_Contabrio.h"
#include "journal/ImpostazioniGiornale.h"
#include "shared/PoliticaErrori.h"
#include "shared/TestiData.h"
#include "shared/ui/F_Calendario.h"
#include "shared/ui/Twips.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/MovimentiSalvati.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Colours of the Ins button's Button role: grey at rest, light red after a refused save, green
// after a stored one; the tests wait with QTRY_COMPARE for grey to come back, so red and green are
// only transient.
const QColor grigio(212, 208, 200);
const QColor rossoChiaro(255, 128, 128);
const QColor verde(0, 255, 0);

// The journal with its refresh and list hooks counted, to tell a completed save from the rest.
class JournalOsservato final : public F_Contabrio {
public:
    // Counts finished Aggiorna_Click calls: a stored movement is expected to raise it by exactly
    // one, while a refused, declined or blocked save leaves it at zero.
    int aggiornamenti = 0;
    // Counts CaricaCombo_Click calls, which tells whether a save read the drop-down lists again.
    int ricaricheElenchi = 0;

protected:
    void Aggiorna_Click() override
    {
        // The base handler runs first, so the counter only rises once that call has returned.
        F_Contabrio::Aggiorna_Click();
        ++aggiornamenti;
    }
    void CaricaCombo_Click() override
    {
        F_Contabrio::CaricaCombo_Click();
        ++ricaricheElenchi;
    }
};

} // namespace

// Parameterised on JournalOsservato, so m_finestra has that type and its counters are readable;
// controllo, casella, clic, nomeFuoco, m_percorso and m_messaggi come from the base fixture.
class TestInserimento : public ProvaGiornale<JournalOsservato> {
    Q_OBJECT

private:
    QPushButton *ins() { return controllo<QPushButton>(QStringLiteral("Ins")); }
    // Reads the Button role, the role the colour checks compare against grigio, rossoChiaro and
    // verde.
    QColor coloreIns() { return ins()->palette().color(QPalette::Button); }

    // Keys go where the user's keyboard sends them: to the control that has the focus.
    static void digita(const QString &testo)
    {
        // Ctrl+A selects the box's current text first, so what is typed replaces it instead of
        // adding to it; when the text is empty, Delete clears that selection, since typing nothing
        // would leave the old content.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        if (testo.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        digitaTasti(QApplication::focusWidget(), testo);
    }
    // Goes to whatever holds focus at that moment, so the same call moves along the row or saves,
    // depending on where focus is.
    static void invio() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    // A whole movement typed along the row, Enter after each box; Enter in Avere saves.
    void digitaMovimento(const RigaMovimento &r)
    {
        // Clicking Data puts focus at the start of the row; from there the loop relies on each
        // Enter to move focus to the next visible box.
        clic(QStringLiteral("Data"));
        // Avere is left out of the list: it is typed after the loop without Enter, so the caller
        // can inspect the row before pressing Enter to save.
        const QList<std::pair<QString, QString>> passi = {
            {QStringLiteral("Data"), r.data},
            {QStringLiteral("Descrizione"), r.descrizione},
            {QStringLiteral("Tipo"), r.tipo},
            {QStringLiteral("Soggetto"), r.soggetto},
            {QStringLiteral("TipologiaConto"), r.tipologiaConto},
            {QStringLiteral("DataCompetenza"), r.dataCompetenza},
            {QStringLiteral("Dare"), r.dare},
        };
        for (const auto &[nome, testo] : passi) {
            // DataCompetenza stays hidden unless MostraDataCompetenza(true) was called, and focus
            // skips a hidden box, so checking focus on it would fail.
            if (controllo(nome)->isHidden())
                continue;
            // Focus is checked before each box is typed, so a broken tab order shows up here
            // instead of as text in the wrong field.
            QCOMPARE(nomeFuoco(), nome);
            digita(testo);
            invio();
        }
        QCOMPARE(nomeFuoco(), QStringLiteral("Avere"));
        digita(r.avere);
    }
    // The typical movement with its expense typed with a point, as many people type it.
    static RigaMovimento rigaTipica() { return ::rigaTipica(QStringLiteral("650.5")); }
    static Movimento movimentoTipico() { return ::movimentoTipico(650.5); }
    // Expected state after a save or Nuovo Movimento: every field is empty except Data, which
    // holds today's date fully selected with focus on it, and Cancella is disabled because no
    // stored movement is loaded.
    void verificaRigaVuotaDopoIlSalvataggio()
    {
        const RigaMovimento r = m_finestra->RigaInserimento();
        QVERIFY(r.indice.isEmpty() && r.descrizione.isEmpty() && r.tipo.isEmpty() &&
                r.soggetto.isEmpty() && r.tipologiaConto.isEmpty() && r.dare.isEmpty() &&
                r.avere.isEmpty() && r.nascosto.isEmpty());
        QCOMPARE(nomeFuoco(), QStringLiteral("Data"));
        QCOMPARE(r.data, oggi());
        QCOMPARE(casella(QStringLiteral("Data"))->selectedText(), oggi());
        QVERIFY(!controllo(QStringLiteral("Cancella"))->isEnabled());
    }
    // Writes a row straight into the archive without going through the window and returns its
    // indice; tests use it to load a row as a grid click would, or to add values the window's
    // lists have not read.
    qint64 salvaPerAltraVia(const RigaMovimento &r)
    {
        return SalvaMovimento(m_percorso, r, [] { return false; }).indice;
    }

private slots:
    // Every test starts from a fresh journal over an archive built by creaArchivioCompleto.
    void init() { apriGiornale(creaArchivioCompleto); }
    void cleanup() { chiudiProva(); }

    // Checks the fixed layout in twips converted to pixels, the resting look of Ins, the hidden
    // Indice and MNascosto boxes, Timer1 at 300 ms and not yet running, and Cancella disabled with
    // nothing loaded.
    void laFinestra()
    {
        QCOMPARE(m_finestra->objectName(), QStringLiteral("F_Contabrio"));
        QCOMPARE(m_finestra->windowTitle(), QStringLiteral("Contabrio"));
        QCOMPARE(m_finestra->size(), QSize(twips(15375), twips(11145)));
        QVERIFY(!(m_finestra->windowFlags() & Qt::WindowMaximizeButtonHint));

        auto *data = casella(QStringLiteral("Data"));
        QCOMPARE(data->toolTip(), QStringLiteral("DOPPIO CLICK PER IMPOSTARE LA DATA"));
        QCOMPARE(data->accessibleDescription(), data->toolTip());
        QCOMPARE(data->palette().color(QPalette::Base), QColor(Qt::white));
        for (const char *nome : {"Tipo", "Soggetto", "TipologiaConto"}) {
            auto *elenco = controllo<QComboBox>(QString::fromUtf8(nome));
            QVERIFY(elenco->isEditable());
            QCOMPARE(elenco->palette().color(QPalette::Base), QColor(192, 192, 255));
        }
        QCOMPARE(casella(QStringLiteral("Dare"))->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QCOMPARE(casella(QStringLiteral("Avere"))->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);

        QCOMPARE(ins()->text(), QStringLiteral("»"));
        QCOMPARE(ins()->height(), twips(380));
        QCOMPARE(ins()->font().pointSizeF(), 15.75);
        QCOMPARE(coloreIns(), grigio);
        QVERIFY(controllo(QStringLiteral("Indice"))->isHidden());
        QVERIFY(controllo(QStringLiteral("MNascosto"))->isHidden());
        QCOMPARE(m_finestra->findChild<QTimer *>(QStringLiteral("Timer1"))->interval(), 300);
        QVERIFY(!m_finestra->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());

        auto *nuovo = controllo<QPushButton>(QStringLiteral("Command3"));
        QCOMPARE(nuovo->text(), QStringLiteral("Nuovo Movimento"));
        QCOMPARE(nuovo->accessibleName(), QStringLiteral("Nuovo Movimento"));
        auto *cancella = controllo<QPushButton>(QStringLiteral("Cancella"));
        QCOMPARE(cancella->text(), QStringLiteral("Cancella Movimento"));
        QCOMPARE(cancella->accessibleDescription(),
                 QStringLiteral("CANCELLA MOVIMENTO SELEZIONATO"));
        QVERIFY(!cancella->isEnabled());
    }

    // Left edges and widths are given in twips as the form lays them out; the body converts them
    // with twips(), so the pixel values depend on that conversion.
    void controlliDellaRiga_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("sinistra");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<QString>("nomeAccessibile");
        QTest::newRow("Data") << "Data" << 90 << 1050 << "Data";
        QTest::newRow("Descrizione") << "Descrizione" << 1140 << 3645 << "Descrizione";
        QTest::newRow("Tipo") << "Tipo" << 4790 << 1845 << "Tipo";
        QTest::newRow("Soggetto") << "Soggetto" << 6630 << 2505 << "Soggetto";
        QTest::newRow("TipologiaConto") << "TipologiaConto" << 9120 << 2985 << "TipologiaConto";
        QTest::newRow("DataCompetenza") << "DataCompetenza" << 11050 << 1050 << "DataCompetenza";
        QTest::newRow("Dare") << "Dare" << 12110 << 1200 << "Dare";
        QTest::newRow("Avere") << "Avere" << 13300 << 1200 << "Avere";
        // The accessible name of Ins is its caption, not its object name.
        QTest::newRow("Ins") << "Ins" << 14520 << 585 << "»";
    }
    void controlliDellaRiga()
    {
        QFETCH(QString, nome);
        QFETCH(int, sinistra);
        QFETCH(int, larghezza);
        QFETCH(QString, nomeAccessibile);
        QWidget *c = controllo(nome);
        QCOMPARE(c->x(), twips(sinistra));
        QCOMPARE(c->width(), twips(larghezza));
        QCOMPARE(c->accessibleName(), nomeAccessibile);
        // Ins is left out of the top and font checks because its height and its 15.75 pt font
        // differ, and laFinestra checks those.
        if (nome != QLatin1String("Ins")) {
            QCOMPARE(c->y(), twips(240));
            QCOMPARE(c->font().family(), QStringLiteral("Arial"));
            QCOMPARE(c->font().pointSizeF(), 9.0);
            QVERIFY(c->font().bold());
        }
    }

    // Showing DataCompetenza narrows TipologiaConto by the competence box's 1050 twips (2985 −
    // 1050 = 1935) so the two do not overlap; hiding it gives back the full 2985.
    void laDataDiCompetenzaStringeLaTipologia()
    {
        auto *tipologia = controllo(QStringLiteral("TipologiaConto"));
        auto *competenza = controllo(QStringLiteral("DataCompetenza"));
        QVERIFY(competenza->isHidden());
        m_finestra->MostraDataCompetenza(true);
        QVERIFY(competenza->isVisible());
        QCOMPARE(tipologia->width(), twips(2985) - twips(1050));
        QVERIFY(tipologia->geometry().right() < competenza->geometry().left());
        m_finestra->MostraDataCompetenza(false);
        QVERIFY(competenza->isHidden());
        QCOMPARE(tipologia->width(), twips(2985));
    }

    // One case per way the competence column can end up: hidden, filled with six digits, or shown
    // but left empty with Avere also filled.
    void movimentoDigitato_data()
    {
        QTest::addColumn<bool>("competenzaAttiva");
        QTest::addColumn<QString>("competenza");
        QTest::addColumn<QString>("avere");
        QTest::addColumn<QDate>("competenzaSalvata");
        QTest::addColumn<double>("avereSalvato");
        QTest::newRow("senza data di competenza") << false << ""
                                                  << "" << QDate() << 0.0;
        // Six digits are read as two each for day, month and year, so the stored competence is a
        // valid QDate.
        QTest::newRow("con data di competenza in sei cifre") << true << "010224"
                                                             << "" << QDate(2024, 2, 1) << 0.0;
        // A competence box that is shown but empty stores a null QDate, and an amount in Avere is
        // stored next to the one in Dare.
        QTest::newRow("competenza lasciata vuota e due importi") << true << ""
                                                                 << "3.25" << QDate() << 3.25;
    }
    void movimentoDigitato()
    {
        QFETCH(bool, competenzaAttiva);
        QFETCH(QString, competenza);
        QFETCH(QString, avere);
        QFETCH(QDate, competenzaSalvata);
        QFETCH(double, avereSalvato);
        m_finestra->MostraDataCompetenza(competenzaAttiva);
        RigaMovimento r = rigaTipica();
        r.dataCompetenza = competenza;
        r.avere = avere;

        // digitaMovimento leaves focus in Avere; by then Dare has been left, so it already shows
        // the reformatted amount, and the following Enter saves.
        digitaMovimento(r);
        QCOMPARE(casella(QStringLiteral("Dare"))->text(), QStringLiteral("650,50"));
        invio();

        // A successful save shows no message at all.
        QCOMPARE(m_messaggi->mostrati, QStringList());
        const auto salvati = movimentiSalvati(m_percorso);
        QCOMPARE(salvati.size(), size_t(1));
        Movimento atteso = movimentoTipico();
        atteso.dataCompetenza = competenzaSalvata;
        atteso.avere = avereSalvato;
        QCOMPARE(salvati[0].movimento, atteso);
        verificaRigaVuotaDopoIlSalvataggio();
        // Green is checked at once because it fades: QTRY_COMPARE below waits for grey to return.
        QCOMPARE(coloreIns(), verde);
        QCOMPARE(m_finestra->aggiornamenti, 1);
        QCOMPARE(m_finestra->ricaricheElenchi, 1);
        QTRY_COMPARE(coloreIns(), grigio);
    }

    // Rows the save must refuse; the expected messages come in the order they are shown, and the
    // focus column names the box the user is sent back to.
    void rigaRifiutata_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<QString>("fuoco");
        // Leaving an empty Data fills it with today, so only Descrizione is missing: no message,
        // focus on Descrizione.
        QTest::newRow("riga vuota: la data è proposta, manca il resto")
            << ""
            << "" << QStringList() << "Descrizione";
        // A description made only of spaces counts as missing, the same as an empty one.
        QTest::newRow("solo spazi") << "05/03/2024"
                                    << "   " << QStringList() << "Descrizione";
        // An unreadable date produces two messages, the date one first and then the
        // mandatory-fields text, and focus returns to Data.
        QTest::newRow("data non valida")
            << "abc"
            << "Affitto"
            << QStringList{QStringLiteral("La data non è corretta"), TestoCampiObbligatori}
            << "Data";
        // A day the month does not have is refused in the same way as letters.
        QTest::newRow("giorno inesistente")
            << "31/02/2024"
            << "Affitto"
            << QStringList{QStringLiteral("La data non è corretta"), TestoCampiObbligatori}
            << "Data";
    }
    void rigaRifiutata()
    {
        QFETCH(QString, data);
        QFETCH(QString, descrizione);
        QFETCH(QStringList, messaggi);
        QFETCH(QString, fuoco);
        // Enter after the date moves focus to Descrizione; the save is then attempted by clicking
        // Ins rather than pressing Enter, so it starts from the Descrizione box.
        clic(QStringLiteral("Data"));
        digita(data);
        invio();
        digita(descrizione);
        clic(QStringLiteral("Ins"));

        QCOMPARE(m_messaggi->mostrati, messaggi);
        QCOMPARE(nomeFuoco(), fuoco);
        // The refused row turns Ins light red, keeps the typed description so nothing is lost, and
        // triggers no refresh.
        QCOMPARE(coloreIns(), rossoChiaro);
        QVERIFY(movimentiSalvati(m_percorso).empty());
        QCOMPARE(m_finestra->RigaInserimento().descrizione, descrizione);
        QCOMPARE(m_finestra->aggiornamenti, 0);
        QTRY_COMPARE(coloreIns(), grigio);
    }

    // The forgiving reader would store 1309, -1400, 0 and a number the grid cannot show.
    void importoRifiutato_data()
    {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("digitato");
        QTest::newRow("esponente grande") << "Dare"
                                          << "1e309";
        QTest::newRow("esponente negativo") << "Avere"
                                            << "1e-400";
        QTest::newRow("infinito") << "Dare"
                                  << "inf";
        QTest::newRow("tredici cifre") << "Avere"
                                       << "1000000000000";
        // Each of these the forgiving reader stored as another number, without a word.
        QTest::newRow("due virgole") << "Dare"
                                     << "1,250,00";
        QTest::newRow("lettere tra le cifre") << "Avere"
                                              << "12abc5";
        QTest::newRow("segno tra le cifre") << "Dare"
                                            << "5-5";
        QTest::newRow("punto dopo la virgola") << "Avere"
                                               << "1,234.56";
        QTest::newRow("punti che non separano migliaia") << "Dare"
                                                         << "1.2.3";
        QTest::newRow("solo lettere") << "Avere"
                                      << "abc";
    }
    // Amounts are only refused at save time: Data and Descrizione are made valid first, so the
    // single message and the return of focus can only come from the amount box.
    void importoRifiutato()
    {
        QFETCH(QString, casella);
        QFETCH(QString, digitato);
        clic(QStringLiteral("Data"));
        digita(QStringLiteral("05/03/2024"));
        invio();
        digita(QStringLiteral("Affitto"));
        clic(casella);
        digita(digitato);
        clic(QStringLiteral("Ins"));

        QCOMPARE(m_messaggi->mostrati, QStringList{TestoCampiObbligatori});
        QCOMPARE(nomeFuoco(), casella);
        QCOMPARE(coloreIns(), rossoChiaro);
        QVERIFY(movimentiSalvati(m_percorso).empty());
        // this->casella is needed because the fetched QString named casella hides the member
        // function; the refused text stays exactly as typed.
        QCOMPARE(this->casella(casella)->text(), digitato);
        QTRY_COMPARE(coloreIns(), grigio);
    }

    // Typed with real keys, saved with Enter in Avere: what is stored is what the user meant, to
    // the cent the box shows, and the totals add just that.
    void importoDigitatoRegistrato_data()
    {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<double>("registrato");
        QTest::addColumn<QString>("totale");
        // A point before three digits followed by a comma is a thousands separator: "1.250,00" is
        // stored as 1250, shown as "1250,00" and totalled as "€ 1.250,00".
        QTest::newRow("migliaia all'italiana") << "Dare"
                                               << "1.250,00"
                                               << "1250,00" << 1250.0 << "€ 1.250,00";
        QTest::newRow("punto delle migliaia") << "Avere"
                                              << "1.250"
                                              << "1250,00" << 1250.0 << "€ 1.250,00";
        // A point followed by only one digit is read as the decimal point, giving 12.5 and
        // "12,50".
        QTest::newRow("punto del tastierino") << "Dare"
                                              << "12.5"
                                              << "12,50" << 12.5 << "€ 12,50";
        QTest::newRow("virgola") << "Avere"
                                 << "1234,56"
                                 << "1234,56" << 1234.56 << "€ 1.234,56";
        // Extra decimals are cut to cents; "0,005" in the next case becomes 0,01, so a half cent
        // rounds up.
        QTest::newRow("troppi decimali") << "Dare"
                                         << "1,23456"
                                         << "1,23" << 1.23 << "€ 1,23";
        QTest::newRow("mezzo centesimo") << "Avere"
                                         << "0,005"
                                         << "0,01" << 0.01 << "€ 0,01";
        // A trailing minus makes the amount negative, and the total carries the sign after the
        // euro sign.
        QTest::newRow("segno dopo") << "Dare"
                                    << "12,5-"
                                    << "-12,50" << -12.5 << "€ -12,50";
        // A leading euro sign and space are accepted and dropped.
        QTest::newRow("euro") << "Avere"
                              << "€ 1.000,00"
                              << "1000,00" << 1000.0 << "€ 1.000,00";
    }
    void importoDigitatoRegistrato()
    {
        QFETCH(QString, casella);
        QFETCH(QString, digitato);
        QFETCH(QString, mostrato);
        QFETCH(double, registrato);
        QFETCH(QString, totale);
        // An empty amount for both boxes, so only the box under test gets a value and the other
        // must be stored as zero.
        RigaMovimento r = ::rigaTipica(QString());
        r.data = oggi(); // in the year the totals show at first
        (casella == QLatin1String("Dare") ? r.dare : r.avere) = digitato;
        digitaMovimento(r);
        // Only Dare can be checked before the save: Avere still has focus, and an amount is
        // reformatted only when its box is left.
        if (casella == QLatin1String("Dare"))
            QCOMPARE(this->casella(casella)->text(), mostrato);
        invio();

        QCOMPARE(m_messaggi->mostrati, QStringList());
        const auto salvati = movimentiSalvati(m_percorso);
        QCOMPARE(salvati.size(), size_t(1));
        const Movimento &m = salvati[0].movimento;
        QCOMPARE(casella == QLatin1String("Dare") ? m.dare : m.avere, registrato);
        QCOMPARE(casella == QLatin1String("Dare") ? m.avere : m.dare, 0.0);
        // Dare amounts add to TotaleUscite and Avere amounts to TotaleEntrate.
        const QString totaleMostrato = casella == QLatin1String("Dare")
                                           ? QStringLiteral("TotaleUscite")
                                           : QStringLiteral("TotaleEntrate");
        QCOMPARE(this->casella(totaleMostrato)->text(), totale);
    }

    void sovrascrittura_data()
    {
        QTest::addColumn<bool>("conferma");
        QTest::newRow("no") << false;
        QTest::newRow("sì") << true;
    }
    void sovrascrittura()
    {
        QFETCH(bool, conferma);
        RigaMovimento r = rigaTipica();
        r.dare = QStringLiteral("650,50"); // as the grid shows it
        // The movement is stored first through the archive, so the window then edits an existing
        // indice instead of inserting a new one.
        const qint64 indice = salvaPerAltraVia(r);
        r.indice = QString::number(indice);
        r.nascosto = QStringLiteral("0");
        m_finestra->MostraRiga(r); // as a click on its grid row loads it
        // Loading a row that has an indice enables Cancella.
        QVERIFY(controllo(QStringLiteral("Cancella"))->isEnabled());

        clic(QStringLiteral("Descrizione"));
        digita(QStringLiteral("Affitto magazzino"));
        // The reply must be set before the click, because the question is asked during it.
        m_messaggi->rispondi(conferma ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        clic(QStringLiteral("Ins"));

        // Either answer leaves a single stored movement under the same indice: confirming updates
        // it in place and never adds a second one.
        QCOMPARE(m_messaggi->mostrati, QStringList{TestoSovrascrittura});
        QCOMPARE(m_messaggi->ultimo.pulsanti, Messaggi::Pulsanti::SiNo);
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Domanda);
        const auto salvati = movimentiSalvati(m_percorso);
        QCOMPARE(salvati.size(), size_t(1));
        QCOMPARE(salvati[0].indice, indice);
        Movimento atteso = movimentoTipico();
        if (conferma) {
            atteso.descrizione = QStringLiteral("Affitto magazzino");
            QCOMPARE(salvati[0].movimento, atteso);
            verificaRigaVuotaDopoIlSalvataggio();
            QCOMPARE(coloreIns(), verde);
        } else {
            QCOMPARE(salvati[0].movimento, atteso);
            QCOMPARE(m_finestra->RigaInserimento().indice, QString::number(indice));
            QCOMPARE(m_finestra->RigaInserimento().descrizione,
                     QStringLiteral("Affitto magazzino"));
            QVERIFY(controllo(QStringLiteral("Cancella"))->isEnabled());
            QCOMPARE(coloreIns(), grigio);
            QCOMPARE(m_finestra->aggiornamenti, 0);
        }
    }

    void descrizioneComeDigitata_data()
    {
        QTest::addColumn<QString>("digitata");
        QTest::addColumn<QString>("salvata");
        // 150 a's followed by 150 b's, so the 200 characters kept show that the start is kept: all
        // the a's and 50 of the b's.
        const QString lunga = QString(150, QLatin1Char('a')) + QString(150, QLatin1Char('b'));
        QTest::newRow("300 caratteri, ne restano 200") << lunga << lunga.left(200);
        QTest::newRow("apostrofo") << "l'amico"
                                   << "l'amico";
        // Quotes, an ampersand and a percent sign must be stored literally, not escaped or
        // dropped.
        QTest::newRow("virgolette e segni") << "\"da Nino\" & C. 50%"
                                            << "\"da Nino\" & C. 50%";
    }
    void descrizioneComeDigitata()
    {
        QFETCH(QString, digitata);
        QFETCH(QString, salvata);
        RigaMovimento r = rigaTipica();
        r.descrizione = digitata;
        digitaMovimento(r);
        QCOMPARE(m_finestra->RigaInserimento().descrizione, digitata); // the box holds it all
        invio();
        const auto salvati = movimentiSalvati(m_percorso);
        QCOMPARE(salvati.size(), size_t(1));
        QCOMPARE(salvati[0].movimento.descrizione, salvata);
    }

    void salvataggioBloccatoNonPerdeNulla()
    {
        RigaMovimento r = rigaTipica();
        digitaMovimento(r);
        const RigaMovimento digitata = m_finestra->RigaInserimento();
        {
            // The inner block bounds altroUtente, so the later click on Ins runs after it has
            // gone.
            BloccoScrittura altroUtente(m_percorso);
            QVERIFY(altroUtente.preso());
            // The retries are used up, so the lock outlasts them at once.
            PoliticaErrori::impostaContatore(PoliticaErrori::LimiteTentativi);
            invio();
        }
        // Resetting the counter to zero gives later saves their full number of retries.
        PoliticaErrori::impostaContatore(0);

        // The message joins the not-registered text and the record-locked description with a
        // newline and is shown with the critical icon.
        QCOMPARE(m_messaggi->mostrati,
                 QStringList{TestoNonRegistrato + QLatin1Char('\n') +
                             ErroreDb::di(NumeroErrore::RecordBloccato).descrizione()});
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        QVERIFY(movimentiSalvati(m_percorso).empty());
        // Each typed field must still be in the row, so the user can simply try again.
        const RigaMovimento rimasta = m_finestra->RigaInserimento();
        QCOMPARE(rimasta.data, digitata.data);
        QCOMPARE(rimasta.descrizione, digitata.descrizione);
        QCOMPARE(rimasta.tipo, digitata.tipo);
        QCOMPARE(rimasta.soggetto, digitata.soggetto);
        QCOMPARE(rimasta.tipologiaConto, digitata.tipologiaConto);
        QCOMPARE(rimasta.dare, digitata.dare);
        QCOMPARE(coloreIns(), rossoChiaro);
        QCOMPARE(m_finestra->aggiornamenti, 0);

        clic(QStringLiteral("Ins")); // the other user is done: the same row saves now
        const auto salvati = movimentiSalvati(m_percorso);
        QCOMPARE(salvati.size(), size_t(1));
        QCOMPARE(salvati[0].movimento, movimentoTipico());
        QCOMPARE(m_finestra->aggiornamenti, 1);
    }

    void unSecondoInsDuranteLAttesaNonSalvaDueVolte()
    {
        digitaMovimento(rigaTipica());
        BloccoScrittura altroUtente(m_percorso);
        QVERIFY(altroUtente.preso());
        bool durante = false;
        // Runs while the first save waits for the lock, as the user's impatient clicks would.
        QTimer::singleShot(0, this, [&] {
            durante = true;
            altroUtente.rilascia();
            clic(QStringLiteral("Ins"));
            // Sent straight to Avere instead of the focus widget, as a second save request by
            // Enter.
            QTest::keyClick(casella(QStringLiteral("Avere")), Qt::Key_Return);
        });
        clic(QStringLiteral("Ins"));
        // Proves the timer ran during the first click; otherwise the single save would prove
        // nothing.
        QVERIFY(durante);
        QCOMPARE(m_messaggi->mostrati, QStringList());
        QCOMPARE(movimentiSalvati(m_percorso).size(), size_t(1));
        QCOMPARE(m_finestra->aggiornamenti, 1);
    }

    void doppioClicSullaData_data()
    {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("chiusura");
        QTest::addColumn<bool>("confermata");
        // Command1 closes the calendar confirming and Command2 cancels it.
        QTest::newRow("Data, conferma") << "Data"
                                        << "Command1" << true;
        QTest::newRow("Data, annulla") << "Data"
                                       << "Command2" << false;
        QTest::newRow("DataCompetenza, conferma") << "DataCompetenza"
                                                  << "Command1" << true;
    }
    void doppioClicSullaData()
    {
        QFETCH(QString, casella);
        QFETCH(QString, chiusura);
        QFETCH(bool, confermata);
        // The competence box must be visible for it to be double-clicked.
        m_finestra->MostraDataCompetenza(true);
        RigaMovimento r;
        r.data = r.dataCompetenza = QStringLiteral("01/01/2020");
        m_finestra->MostraRiga(r);

        // Confirming leaves today's date in the box instead of the earlier one; cancelling keeps
        // the earlier one, and neither shows a message.
        QVERIFY(chiudiCalendarioDi(*controllo(casella), chiusura));
        QCOMPARE(this->casella(casella)->text(),
                 confermata ? oggi() : QStringLiteral("01/01/2020"));
        QCOMPARE(m_messaggi->mostrati, QStringList());
    }

    void entrandoEUscendoDaUnaData_data()
    {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<bool>("proposta");
        QTest::addColumn<QString>("entrando");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("uscendo");
        QTest::addColumn<QStringList>("messaggi");
        const QStringList nessuno;
        const QStringList errata{QStringLiteral("La data non è corretta")};
        // An empty Data gets today on entering and still holds today when left empty.
        QTest::newRow("Data vuota") << "Data" << false << oggi() << "" << oggi() << nessuno;
        QTest::newRow("Data in sei cifre") << "Data" << false << oggi() << "150324"
                                           << "15/03/2024" << nessuno;
        // A short date gets two-digit day and month and a four-digit year.
        QTest::newRow("Data breve") << "Data" << false << oggi() << "1/3/24"
                                    << "01/03/2024" << nessuno;
        // Unreadable text stays as typed and shows one message.
        QTest::newRow("Data illeggibile") << "Data" << false << oggi() << "abc"
                                          << "abc" << errata;
        // The competence box gets today on entering only when PropostaDataCompetenza is set; even
        // then, clearing it leaves it empty when it is left.
        QTest::newRow("competenza vuota, nessuna proposta") << "DataCompetenza" << false << ""
                                                            << ""
                                                            << "" << nessuno;
        QTest::newRow("competenza vuota, proposta") << "DataCompetenza" << true << oggi() << ""
                                                    << "" << nessuno;
        QTest::newRow("competenza in otto cifre") << "DataCompetenza" << false << ""
                                                  << "01022024"
                                                  << "01/02/2024" << nessuno;
        QTest::newRow("competenza inesistente") << "DataCompetenza" << false << ""
                                                << "31/02/2024"
                                                << "31/02/2024" << errata;
    }
    void entrandoEUscendoDaUnaData()
    {
        QFETCH(QString, casella);
        QFETCH(bool, proposta);
        QFETCH(QString, entrando);
        QFETCH(QString, digitato);
        QFETCH(QString, uscendo);
        QFETCH(QStringList, messaggi);
        PropostaDataCompetenza = proposta;
        m_finestra->MostraDataCompetenza(true);
        // Reached with Tab from the box before it, left with Tab to the box after it.
        clic(casella == QLatin1String("Data") ? QStringLiteral("Descrizione")
                                              : QStringLiteral("TipologiaConto"));
        // The boxes are emptied after the click so that, on entry, any text comes only from the
        // proposal.
        m_finestra->PulisciCampi();
        // Backtab from Descrizione reaches Data, and Tab from TipologiaConto reaches
        // DataCompetenza.
        QTest::keyClick(QApplication::focusWidget(),
                        casella == QLatin1String("Data") ? Qt::Key_Backtab : Qt::Key_Tab);
        QCOMPARE(nomeFuoco(), casella);
        QLineEdit *box = this->casella(casella);
        QCOMPARE(box->text(), entrando);
        // The whole proposal is selected so that typing replaces it.
        QCOMPARE(box->selectedText(), entrando);
        digita(digitato);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(nomeFuoco() != casella);
        QCOMPARE(box->text(), uscendo);
        QCOMPARE(m_messaggi->mostrati, messaggi);
    }

    void importiDigitati_data()
    {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("mentre");
        QTest::addColumn<QString>("dopo");
        // A point that may still be a thousands point stays as typed until the box is left.
        QTest::newRow("punto che può separare le migliaia") << "Dare"
                                                            << "12.5"
                                                            << "12.5"
                                                            << "12,50";
        QTest::newRow("punto delle migliaia") << "Avere"
                                              << "1.250"
                                              << "1.250"
                                              << "1250,00";
        // After four digits, or before any, a point can only be the decimal one.
        QTest::newRow("punto come virgola") << "Dare"
                                            << "1234.5"
                                            << "1234,5"
                                            << "1234,50";
        QTest::newRow("punto come virgola all'inizio") << "Avere"
                                                       << ".5"
                                                       << ",5"
                                                       << "0,50";
        QTest::newRow("punti che non separano migliaia: restano, il salvataggio li rifiuta")
            << "Dare"
            << "1.2.3"
            << "1.2.3"
            << "1.2.3";
        // A zero amount is emptied when the box is left.
        QTest::newRow("zero") << "Dare"
                              << "0"
                              << "0"
                              << "";
        QTest::newRow("lettere: restano, il salvataggio le rifiuta") << "Avere"
                                                                     << "abc"
                                                                     << "abc"
                                                                     << "abc";
        // A negative whole number gets two decimals, just like a positive one.
        QTest::newRow("negativo") << "Avere"
                                  << "-7"
                                  << "-7"
                                  << "-7,00";
        QTest::newRow("esponente: resta com'è, il salvataggio lo rifiuta") << "Dare"
                                                                           << "1e3"
                                                                           << "1e3"
                                                                           << "1e3";
    }
    // Clicking Descrizione takes focus out of the amount box, which is when the "dopo" text is
    // applied.
    void importiDigitati()
    {
        QFETCH(QString, casella);
        QFETCH(QString, digitato);
        QFETCH(QString, mentre);
        QFETCH(QString, dopo);
        clic(casella);
        digita(digitato);
        QCOMPARE(this->casella(casella)->text(), mentre);
        clic(QStringLiteral("Descrizione"));
        QCOMPARE(this->casella(casella)->text(), dopo);
    }

    // After a save the lists are read again only for a value they lack, and then only that
    // field's: a movement of another copy shows at the next full refill.
    void unSalvataggioRileggeSoloLeListeCheNonHannoIlValore()
    {
        // Collects the items of a combo box in their shown order.
        const auto voci = [this](const char *nome) {
            QStringList v;
            const auto *elenco = controllo<QComboBox>(QString::fromLatin1(nome));
            for (int i = 0; i < elenco->count(); ++i)
                v.append(elenco->itemText(i));
            return v;
        };
        // The first save stores the typical row, with one list reload, and the party's search list
        // then holds just that party.
        m_finestra->MostraRiga(rigaTipica());
        clic(QStringLiteral("Ins"));
        QCOMPARE(m_finestra->ricaricheElenchi, 1);
        QCOMPARE(voci("SoggettoRic"), QStringList{"Rossi"});
        // A different type is saved outside the window, so the window's Tipo list does not know it
        // yet.
        RigaMovimento altra = rigaTipica();
        altra.tipo = QStringLiteral("CASSA");
        QVERIFY(salvaPerAltraVia(altra) > 0);

        RigaMovimento stessi = rigaTipica();
        stessi.soggetto = QStringLiteral("ROSSI"); // the same party, letter case aside
        m_finestra->MostraRiga(stessi);
        clic(QStringLiteral("Ins"));
        // The count stays at one: the party matched without regard to case, so nothing was read
        // again and Tipo still lacks the other type.
        QCOMPARE(m_finestra->ricaricheElenchi, 1);
        QCOMPARE(voci("Tipo"), QStringList{"BANCA"});

        RigaMovimento nuovo = rigaTipica();
        nuovo.soggetto = QStringLiteral("bianchi");
        m_finestra->MostraRiga(nuovo);
        // A new party triggers a second reload, but only Soggetto and SoggettoRic gain it, ordered
        // without regard to case; Tipo and TipoRic still lack the type saved outside the window.
        clic(QStringLiteral("Ins"));
        QCOMPARE(m_messaggi->mostrati, QStringList());
        QCOMPARE(m_finestra->ricaricheElenchi, 2);
        QCOMPARE(voci("Soggetto"), (QStringList{"bianchi", "Rossi"}));
        QCOMPARE(voci("SoggettoRic"), (QStringList{"bianchi", "Rossi"}));
        QCOMPARE(voci("Tipo"), QStringList{"BANCA"});
        QCOMPARE(voci("TipoRic"), QStringList{"BANCA"});

        clic(QStringLiteral("Command3")); // "Nuovo Movimento" reads all three
        QCOMPARE(voci("Tipo"), (QStringList{"BANCA", "CASSA"}));
    }

    // A row with an indice is loaded; Nuovo Movimento empties it just as a save does, reloads the
    // lists once and stores nothing.
    void nuovoMovimentoSvuotaLaRiga()
    {
        RigaMovimento r = rigaTipica();
        r.indice = QStringLiteral("7");
        m_finestra->MostraRiga(r);
        QVERIFY(controllo(QStringLiteral("Cancella"))->isEnabled());
        clic(QStringLiteral("Command3"));
        verificaRigaVuotaDopoIlSalvataggio();
        QCOMPARE(m_finestra->ricaricheElenchi, 1);
        QVERIFY(movimentiSalvati(m_percorso).empty());
    }
};

// The moc include is needed because a Q_OBJECT class is defined in this .cpp file.
CONTABRIO_QTEST_MAIN(TestInserimento)
#include "tst_inserimento.moc"
