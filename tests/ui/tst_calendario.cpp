/*
 * Exercises the F_Calendario date picker and the helpers DisponiMese, AnnoDaTesto, DataDaTesto and
 * TestoDaData through its named child widgets. Each test owns a fresh dialog shown in init;
 * m_calendario points at whichever dialog is on screen, which is that one except in
 * sceltaDaUnaCasella, where Scegli opens its own modal dialog. The grid buttons giorno(1) to
 * giorno(42) form six rows of seven with Sunday in every seventh column, and giorno(0) exists but
 * stays hidden. mostra types a year and a month name and presses Return as a user would. One data
 * table of months, giving the button that holds day 1 and the day count, feeds both the pure
 * layout test and the on-screen grid test.
 */
#include "shared/CalendarioMese.h"
#include "shared/TestiData.h"
#include "shared/ui/F_Calendario.h"
#include "support/MainDiProva.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Background of the button holding the chosen date; pulsantiGialli counts buttons of this colour.
const QColor giallo(255, 255, 0);
// Background colours of a filled weekday, a filled Sunday, an empty weekday and an empty Sunday,
// in that order.
const QColor giornoFeriale(176, 181, 223);
const QColor giornoDomenica(255, 113, 113);
const QColor vuotoFeriale(215, 215, 236);
const QColor vuotoDomenica(254, 222, 231);

// In combo order, so month m is at index m - 1, and indexOf maps a name back to its number minus
// one.
const QStringList mesi = {
    QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
    QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
    QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
    QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};

QColor colore(const QPushButton *p)
{
    return p->palette().color(QPalette::Button);
}

// The months whose layout matters: each weekday of day 1, leap and common Februaries.
void tabellaMesi()
{
    // primo is the button that holds day 1: Tuesday to Sunday give 2 to 7, while a month starting
    // on Monday gets 8, so the first row stays empty; for example February 2021 starts on a Monday
    // and fills buttons 8 to 35.
    QTest::addColumn<int>("anno");
    QTest::addColumn<int>("mese");
    QTest::addColumn<int>("primo");
    QTest::addColumn<int>("giorni");
    QTest::newRow("febbraio 2021 da lunedì: riga 1 vuota") << 2021 << 2 << 8 << 28;
    QTest::newRow("marzo 2021, 31 giorni da lunedì") << 2021 << 3 << 8 << 31;
    QTest::newRow("ottobre 2024 da martedì") << 2024 << 10 << 2 << 31;
    QTest::newRow("febbraio 2023 da mercoledì") << 2023 << 2 << 3 << 28;
    QTest::newRow("febbraio 2024 bisestile") << 2024 << 2 << 4 << 29;
    QTest::newRow("gennaio 2021 da venerdì") << 2021 << 1 << 5 << 31;
    QTest::newRow("giugno 2024 da sabato") << 2024 << 6 << 6 << 30;
    QTest::newRow("settembre 2024 da domenica") << 2024 << 9 << 7 << 30;
    // Century rule: 2000 is a leap year, while 1900 and 2100 are not.
    QTest::newRow("febbraio 2000 bisestile") << 2000 << 2 << 2 << 29;
    QTest::newRow("febbraio 1900 non bisestile") << 1900 << 2 << 4 << 28;
    QTest::newRow("febbraio 2100 non bisestile") << 2100 << 2 << 8 << 28;
}

} // namespace

class TestCalendario : public QObject {
    Q_OBJECT

private:
    // Owns the dialog made in init; released in cleanup and before Scegli opens its own dialog.
    std::unique_ptr<F_Calendario> m_proprio;
    // A guarded pointer, so it becomes null once the dialog opened by Scegli is destroyed.
    QPointer<F_Calendario> m_calendario; // the one on show, ours or opened by Scegli

    // Dereferenced without a check, so it may only be called while a dialog is on show.
    F_Calendario &calendario() { return *m_calendario; }
    QPushButton *pulsante(const QString &nome)
    {
        // Null when no child button has that object name.
        return m_calendario->findChild<QPushButton *>(nome);
    }
    QPushButton *giorno(int i) { return pulsante(QStringLiteral("giorno(%1)").arg(i)); }
    QComboBox *casella(const QString &nome) { return m_calendario->findChild<QComboBox *>(nome); }
    QComboBox *anno() { return casella(QStringLiteral("anno")); }
    // This box's object name is capitalised, unlike "anno".
    QComboBox *mese() { return casella(QStringLiteral("Mese")); }
    QString datasel()
    {
        return m_calendario->findChild<QLabel *>(QStringLiteral("Datasel"))->text();
    }
    // The button whose caption is the day, wherever the month put it.
    QPushButton *pulsanteDelGiorno(int g)
    {
        // Scans the visible buttons in order and returns the first whose caption matches; null
        // when that day is not on the grid.
        for (int i = 1; i <= 42; ++i) {
            if (giorno(i)->text() == QString::number(g))
                return giorno(i);
        }
        return nullptr;
    }
    int pulsantiGialli()
    {
        int n = 0;
        // Starts from 0, so a highlight on the hidden button would be counted too.
        for (int i = 0; i <= 42; ++i)
            n += colore(giorno(i)) == giallo ? 1 : 0;
        return n;
    }
    bool grigliaVuota()
    {
        for (int i = 0; i <= 42; ++i) {
            if (!giorno(i)->text().isEmpty())
                return false;
        }
        return true;
    }

    static void digita(QComboBox *c, const QString &testo)
    {
        // Ctrl+A selects the current text so the typed text replaces it; no Return is sent, so the
        // box is edited but not confirmed.
        QTest::keyClick(c->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c->lineEdit(), testo);
    }
    // A year typed over its box, then a month picked by name as the user does: text and Return.
    void mostra(int a, int m)
    {
        digita(anno(), QString::number(a));
        digita(mese(), mesi.at(m - 1));
        // Only the month box gets Return; the grid test shows this single Return draws the typed
        // year and month.
        QTest::keyClick(mese()->lineEdit(), Qt::Key_Return);
    }
    static void clic(QPushButton *p)
    {
        // On a null button the QVERIFY returns from this helper only; the failure is still
        // recorded.
        QVERIFY(p);
        QTest::mouseClick(p, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // A new, non-modal dialog for each test, so no selection carries over between tests.
        m_proprio = std::make_unique<F_Calendario>();
        m_calendario = m_proprio.get();
        m_calendario->show();
    }
    void cleanup() { m_proprio.reset(); }

    void siApreSulMeseDiOggiConOggiScelto()
    {
        const QDate oggi = QDate::currentDate();
        QCOMPARE(datasel(), TestoDaData(oggi));
        QCOMPARE(anno()->currentText(), QString::number(oggi.year()));
        QCOMPARE(mese()->currentText(), mesi.at(oggi.month() - 1));
        // The year list runs from last year through three years ahead.
        QCOMPARE(anno()->count(), 5);
        QCOMPARE(anno()->itemText(0), QString::number(oggi.year() - 1));
        QCOMPARE(anno()->itemText(4), QString::number(oggi.year() + 3));
        QCOMPARE(mese()->count(), 12);
        QCOMPARE(pulsante(QStringLiteral("oggi"))->text(), QString::number(oggi.day()));

        QPushButton *diOggi = pulsanteDelGiorno(oggi.day());
        QVERIFY(diOggi);
        QCOMPARE(colore(diOggi), giallo);
        QVERIFY(diOggi->font().bold());
        QCOMPARE(pulsantiGialli(), 1);
        // Button 0 exists but is never shown.
        QVERIFY(giorno(0)->isHidden());
    }

    void ilTitoloMostraLOra()
    {
        // The title is 22 spaces followed by the clock as HH:mm:ss; QTRY waits because the time is
        // not filled in at once.
        QTRY_VERIFY(calendario().windowTitle().startsWith(QString(22, QLatin1Char(' '))));
        const QTime ora = QTime::fromString(calendario().windowTitle().mid(22), u"HH:mm:ss");
        QVERIFY(ora.isValid());
    }

    void controlliAlPostoEConNome()
    {
        // Columns 1 and 7 sit at x 16 and 172, and each row is 20 pixels below the one before,
        // from y 74 to 174 for the sixth row; only the seventh column is 33 wide.
        QCOMPARE(calendario().size(), QSize(223, 243));
        QCOMPARE(giorno(1)->geometry(), QRect(16, 74, 27, 21));
        QCOMPARE(giorno(7)->geometry(), QRect(172, 74, 33, 21));
        QCOMPARE(giorno(8)->geometry(), QRect(16, 94, 27, 21));
        QCOMPARE(giorno(42)->geometry(), QRect(172, 174, 33, 21));
        QCOMPARE(mese()->geometry().topLeft(), QPoint(66, 30));

        // A picture button reads the text its tooltip shows.
        auto *conferma = pulsante(QStringLiteral("Command1"));
        QCOMPARE(conferma->accessibleName(), QStringLiteral("CONFERMA"));
        QCOMPARE(conferma->accessibleDescription(), QStringLiteral("CONFERMA"));
        QCOMPARE(pulsante(QStringLiteral("Command2"))->toolTip(), QStringLiteral("ANNULLA"));
        QCOMPARE(pulsante(QStringLiteral("Command2"))->accessibleName(), QStringLiteral("ANNULLA"));
        QCOMPARE(pulsante(QStringLiteral("prec"))->accessibleName(), QStringLiteral("prec"));
        QCOMPARE(anno()->accessibleName(), QStringLiteral("anno"));
        auto *testata = calendario().findChild<QLabel *>(QStringLiteral("LunMarMer"));
        QVERIFY(testata);
        QCOMPARE(testata->accessibleName(), QStringLiteral("  Lun  Mar  Mer Gio  Ven  Sab  Dom "));
    }

    void disposizioneDelMese_data() { tabellaMesi(); }
    void disposizioneDelMese()
    {
        QFETCH(int, anno);
        QFETCH(int, mese);
        QFETCH(int, primo);
        QFETCH(int, giorni);
        // The pure layout function, checked against the same table without any widget.
        const auto d = DisponiMese(anno, mese);
        QVERIFY(d);
        QCOMPARE(d->primoPulsante, primo);
        QCOMPARE(d->giorni, giorni);
    }

    void grigliaDelMese_data() { tabellaMesi(); }
    void grigliaDelMese()
    {
        QFETCH(int, anno);
        QFETCH(int, mese);
        QFETCH(int, primo);
        QFETCH(int, giorni);
        mostra(anno, mese);
        for (int i = 1; i <= 42; ++i) {
            // Sunday columns are the buttons numbered 7, 14, ..., 42.
            const bool domenica = i % 7 == 0;
            // For February 2021, with primo 8 and 28 days, buttons 8 to 35 show 1 to 28, so button
            // 10 shows 3.
            const bool pieno = i >= primo && i < primo + giorni;
            QCOMPARE(giorno(i)->text(), pieno ? QString::number(i - primo + 1) : QString());
            const QColor atteso = pieno ? (domenica ? giornoDomenica : giornoFeriale)
                                        : (domenica ? vuotoDomenica : vuotoFeriale);
            QCOMPARE(colore(giorno(i)), atteso);
        }
    }

    void mesiCheNonEsistono()
    {
        // Month 0, month 13, years below 100 or above 9999, and year 0 are all rejected.
        const std::pair<int, int> casi[] = {{2024, 0}, {2024, 13}, {99, 1}, {10000, 1}, {0, 5}};
        for (const auto &[a, m] : casi)
            QVERIFY2(!DisponiMese(a, m), qPrintable(QStringLiteral("%1/%2").arg(m).arg(a)));
    }

    void annoDellaCasella_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("anno");
        QTest::newRow("quattro cifre") << "2024" << 2024;
        QTest::newRow("spazi davanti") << "  2031" << 2031;
        QTest::newRow("resto ignorato") << "2024abc" << 2024;
        // Two digits are given a century, 24 becoming 2024 and 95 becoming 1995; three digits are
        // taken as they stand, while "0099" gives 0 because its value is below 100 despite having
        // four characters.
        QTest::newRow("due cifre") << "24" << 2024;
        QTest::newRow("due cifre, secolo scorso") << "95" << 1995;
        QTest::newRow("tre cifre") << "124" << 124;
        QTest::newRow("prima dell'anno 100") << "0099" << 0;
        QTest::newRow("cinque cifre") << "10000" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("vuoto") << "" << 0;
        QTest::newRow("lettere") << "abc" << 0;
        QTest::newRow("negativo") << "-2024" << 0;
    }
    void annoDellaCasella()
    {
        QFETCH(QString, testo);
        QFETCH(int, anno);
        QCOMPARE(AnnoDaTesto(testo), anno);
    }

    void ilGiornoSceltoVieneConfermato()
    {
        mostra(2021, 2);
        // In February 2021 button 10 holds day 10 - 8 + 1 = 3, shown as 03/02/2021 in dd/MM/yyyy.
        clic(giorno(10));
        QCOMPARE(datasel(), QStringLiteral("03/02/2021"));
        QCOMPARE(colore(giorno(10)), giallo);
        QVERIFY(giorno(10)->font().bold());
        QCOMPARE(pulsantiGialli(), 1);

        clic(pulsante(QStringLiteral("Command1")));
        // Confirming copies the selected date out, accepts the dialog and hides it.
        QCOMPARE(calendario().dataScelta(), QStringLiteral("03/02/2021"));
        QCOMPARE(calendario().result(), int(QDialog::Accepted));
        QVERIFY(!calendario().isVisible());
    }

    void confermareSenzaSceglierDaOggi()
    {
        // With no click, the date chosen at opening, today, is what confirmation returns.
        clic(pulsante(QStringLiteral("Command1")));
        QCOMPARE(calendario().dataScelta(), TestoDaData(QDate::currentDate()));
    }

    void chiudereSenzaConfermareNonDaNulla_data()
    {
        QTest::addColumn<QString>("come");
        QTest::newRow("annulla") << "annulla";
        QTest::newRow("tasto Esc") << "esc";
        QTest::newRow("pulsante di chiusura") << "chiudi";
    }
    void chiudereSenzaConfermareNonDaNulla()
    {
        QFETCH(QString, come);
        mostra(2021, 2);
        clic(giorno(10));
        // Each of the three ways out leaves dataScelta empty and the result Rejected, even after a
        // day was clicked.
        if (come == u"annulla")
            clic(pulsante(QStringLiteral("Command2")));
        else if (come == u"esc")
            QTest::keyClick(&calendario(), Qt::Key_Escape);
        else
            QVERIFY(calendario().close());
        QCOMPARE(calendario().dataScelta(), QString());
        QCOMPARE(calendario().result(), int(QDialog::Rejected));
        QVERIFY(!calendario().isVisible());
    }

    void unPulsanteVuotoVoltaPagina()
    {
        mostra(2021, 2);
        // January 2021 starts on a Friday, so its day 1 lands on button 5.
        clic(giorno(1)); // before day 1: the month before
        QCOMPARE(mese()->currentText(), QStringLiteral("Gennaio"));
        QCOMPARE(anno()->currentText(), QStringLiteral("2021"));
        QCOMPARE(giorno(5)->text(), QStringLiteral("1"));
        // January's 31 days fill buttons 5 to 35, so button 42 is empty and turns the page to
        // February, whose button 36 lies past day 28 on button 35 and turns the page to March.
        clic(giorno(42)); // after the last day: the month after
        QCOMPARE(mese()->currentText(), QStringLiteral("Febbraio"));
        clic(giorno(36));
        QCOMPARE(mese()->currentText(), QStringLiteral("Marzo"));
        // Page-turning clicks never change the chosen date, which is still today.
        QCOMPARE(datasel(), TestoDaData(QDate::currentDate()));
    }

    void precedenteESuccessivo_data()
    {
        QTest::addColumn<int>("anno");
        QTest::addColumn<int>("mese");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("annoAtteso");
        QTest::addColumn<QString>("meseAtteso");
        QTest::newRow("gennaio, indietro") << 2024 << 1 << "prec"
                                           << "2023"
                                           << "Dicembre";
        QTest::newRow("dicembre, avanti") << 2024 << 12 << "succ"
                                          << "2025"
                                          << "Gennaio";
        QTest::newRow("marzo, indietro") << 2024 << 3 << "prec"
                                         << "2024"
                                         << "Febbraio";
        QTest::newRow("luglio, avanti") << 2024 << 7 << "succ"
                                        << "2024"
                                        << "Agosto";
        // 2041 is outside the five listed years, yet the year box still shows it.
        QTest::newRow("oltre l'elenco degli anni") << 2040 << 12 << "succ"
                                                   << "2041"
                                                   << "Gennaio";
    }
    void precedenteESuccessivo()
    {
        QFETCH(int, anno);
        QFETCH(int, mese);
        QFETCH(QString, pulsante);
        QFETCH(QString, annoAtteso);
        QFETCH(QString, meseAtteso);
        mostra(anno, mese);
        clic(this->pulsante(pulsante));
        QCOMPARE(this->anno()->currentText(), annoAtteso);
        QCOMPARE(this->mese()->currentText(), meseAtteso);
        // Day 1 must land on the button that DisponiMese predicts for the month reached.
        const auto d = DisponiMese(annoAtteso.toInt(), mesi.indexOf(meseAtteso) + 1);
        QCOMPARE(giorno(d->primoPulsante)->text(), QStringLiteral("1"));
    }

    void cambiandoMeseLaDataSceltaResta()
    {
        mostra(2021, 2);
        clic(giorno(10));
        clic(pulsante(QStringLiteral("succ")));
        // The highlight belongs to the chosen date, so a month that does not contain it shows no
        // yellow button, while the date is still confirmed.
        QCOMPARE(pulsantiGialli(), 0);
        clic(pulsante(QStringLiteral("Command1")));
        QCOMPARE(calendario().dataScelta(), QStringLiteral("03/02/2021"));
    }

    void oggiTornaAlMeseCorrenteSenzaCambiareLaData()
    {
        mostra(2021, 2);
        clic(giorno(10));
        clic(pulsante(QStringLiteral("oggi")));
        const QDate oggi = QDate::currentDate();
        QCOMPARE(anno()->currentText(), QString::number(oggi.year()));
        QCOMPARE(mese()->currentText(), mesi.at(oggi.month() - 1));
        QCOMPARE(datasel(), QStringLiteral("03/02/2021"));
        // The chosen date is in February 2021, not in the month now shown, so nothing is
        // highlighted.
        QCOMPARE(pulsantiGialli(), 0);
    }

    void unAnnoDigitatoRestaComeScritto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("anno");
        QTest::newRow("fuori elenco") << "2031" << 2031;
        QTest::newRow("due cifre") << "27" << 2027;
    }
    void unAnnoDigitatoRestaComeScritto()
    {
        QFETCH(QString, testo);
        QFETCH(int, anno);
        const QDate oggi = QDate::currentDate();
        digita(this->anno(), testo);
        // Only the year box is confirmed here, so the month stays the current one.
        QTest::keyClick(this->anno()->lineEdit(), Qt::Key_Return);
        clic(pulsanteDelGiorno(5));
        // The date text keeps the year exactly as typed, so "27" appears as 27, while DataDaTesto
        // reads it as 2027.
        QCOMPARE(datasel(),
                 QStringLiteral("05/%1/").arg(oggi.month(), 2, 10, QLatin1Char('0')) + testo);
        QCOMPARE(DataDaTesto(datasel()), QDate(anno, oggi.month(), 5));
        QCOMPARE(this->anno()->currentText(), testo);
        QCOMPARE(colore(pulsanteDelGiorno(5)), giallo);
        clic(pulsante(QStringLiteral("Command1")));
        QCOMPARE(calendario().dataScelta(),
                 QStringLiteral("05/%1/").arg(oggi.month(), 2, 10, QLatin1Char('0')) + testo);
    }

    void testiNonValidiLascianoLaGrigliaVuota_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("mese");
        QTest::newRow("mese sconosciuto") << "2024"
                                          << "xyz";
        QTest::newRow("anno di lettere") << "abc"
                                         << "Marzo";
        QTest::newRow("anno 0") << "0"
                                << "Marzo";
        QTest::newRow("anno di cinque cifre") << "99999"
                                              << "Dicembre";
    }
    void testiNonValidiLascianoLaGrigliaVuota()
    {
        QFETCH(QString, anno);
        QFETCH(QString, mese);
        // Neither box is confirmed with Return, so the invalid texts are only typed.
        digita(this->anno(), anno);
        digita(this->mese(), mese);
        // With an invalid year or month, neither button changes the boxes or draws a grid.
        for (const char *nome : {"succ", "prec"}) {
            clic(pulsante(QString::fromLatin1(nome)));
            QVERIFY2(grigliaVuota(), nome);
            QCOMPARE(this->anno()->currentText(), anno);
            QCOMPARE(this->mese()->currentText(), mese);
        }
        // Clicks on an empty grid pick no date and turn no page.
        clic(giorno(3));
        clic(giorno(30));
        QVERIFY(grigliaVuota());
        QCOMPARE(datasel(), TestoDaData(QDate::currentDate()));

        // The oggi button redraws the current month even after invalid input.
        clic(pulsante(QStringLiteral("oggi")));
        QVERIFY(pulsanteDelGiorno(QDate::currentDate().day()));
    }

    // A box typed over after the grid was drawn must not make a date that does not exist.
    void unGiornoCheNonEsisteNelMeseDigitato_data()
    {
        QTest::addColumn<QString>("meseDigitato");
        QTest::addColumn<int>("giornoCliccato");
        QTest::newRow("mese sconosciuto") << "xyz" << 10;
        QTest::newRow("31 in un mese di 30") << "Aprile" << 31;
    }
    void unGiornoCheNonEsisteNelMeseDigitato()
    {
        QFETCH(QString, meseDigitato);
        QFETCH(int, giornoCliccato);
        // March 2021 is drawn and day 2 chosen, then the month box is typed over without Return;
        // clicking day 10 under an unknown month, or 31 under April, would give a date that does
        // not exist, so the choice stays 02/03/2021.
        mostra(2021, 3);
        clic(pulsanteDelGiorno(2));
        digita(mese(), meseDigitato);
        clic(pulsanteDelGiorno(giornoCliccato));
        QCOMPARE(datasel(), QStringLiteral("02/03/2021"));
    }

    void unGiornoNelMeseDigitatoValeQuelMese()
    {
        mostra(2021, 3);
        digita(mese(), QStringLiteral("Aprile"));
        // The click takes its month from the typed box: caption 30 on the March grid gives
        // 30/04/2021.
        clic(pulsanteDelGiorno(30));
        QCOMPARE(datasel(), QStringLiteral("30/04/2021"));
        // After that click the grid is April's, and day 30 sits on the button DisponiMese
        // predicts.
        QCOMPARE(giorno(DisponiMese(2021, 4)->pulsanteDelGiorno(30))->text(), QStringLiteral("30"));
    }

    void sceltaDaUnaCasella_data()
    {
        QTest::addColumn<QString>("chiusura");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("conferma") << "Command1"
                                  << "15/02/2021";
        QTest::newRow("annulla") << "Command2"
                                 << "";
    }
    void sceltaDaUnaCasella()
    {
        QFETCH(QString, chiusura);
        QFETCH(QString, attesa);
        // Drops our own dialog, so m_calendario can only be set by the timer below.
        m_proprio.reset();
        QWidget finestra;
        QLineEdit casellaData(&finestra);
        finestra.show();

        bool aperto = false;
        // A zero-delay timer runs inside the event loop Scegli blocks in, finding the dialog as
        // the active modal widget; a failing check here returns only from the lambda.
        QTimer::singleShot(0, this, [&] {
            m_calendario = qobject_cast<F_Calendario *>(QApplication::activeModalWidget());
            aperto = m_calendario != nullptr;
            if (!aperto)
                return;
            QCOMPARE(m_calendario->parentWidget(), &finestra);
            mostra(2021, 2);
            clic(pulsanteDelGiorno(15));
            clic(pulsante(chiusura));
        });
        // Blocks until the dialog closes; it returns the confirmed date, or an empty string when
        // cancelled.
        const QString scelta = F_Calendario::Scegli(&casellaData);

        QVERIFY(aperto);
        QCOMPARE(scelta, attesa);
        // The guarded pointer being null shows that Scegli destroyed its dialog before returning.
        QVERIFY(m_calendario.isNull()); // nothing of the opening is left behind
    }
};

CONTABRIO_QTEST_MAIN(TestCalendario)
#include "tst_calendario.moc"
