// The description's type-ahead and proposals, the visibility options with the hide and show
// buttons, and multi-selection with the deletions, on the real journal window.

#include "journal/F_Contabrio.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/BloccoScrittura.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

//  # Data        Descrizione      Tipo   Soggetto     Tipologia  Nascosto
//  1 2024-01-05  Affitto locale   BANCA  Immobiliare  Affitti    no
//  2 2024-01-06  axb              CASSA  Rossi        Spese      no
//  3 2024-01-07  Cena             CASSA  l'Osteria    Spese      no
//  4 2024-01-08  Unico            CASSA  SoloQui      Varie      no
//  5 2024-01-09  Riservato        CASSA  Rossi        Spese      yes
void creaArchivio(const QString &percorso)
{
    // The archive is built first, then reopened to add the five movements of the table above.
    creaArchivioCompleto(percorso);
    db::Database archivio = db::Database::apri(percorso);
    // Each row lists Data, Descrizione, Tipo, Soggetto, TipologiaConto and the Nascosto flag as
    // text; the flag is turned into an int at insert, so "-1" marks row 5 as hidden, which the
    // checks read as Nascosto <> 0.
    const QStringList righe[] = {
        {"2024-01-05", "Affitto locale", "BANCA", "Immobiliare", "Affitti", "0"},
        {"2024-01-06", "axb", "CASSA", "Rossi", "Spese", "0"},
        {"2024-01-07", "Cena", "CASSA", "l'Osteria", "Spese", "0"},
        {"2024-01-08", "Unico", "CASSA", "SoloQui", "Varie", "0"},
        {"2024-01-09", "Riservato", "CASSA", "Rossi", "Spese", "-1"},
    };
    // Every movement gets Dare 10, and values are bound to the ? placeholders, so a quote as in
    // l'Osteria needs no escaping.
    for (const QStringList &r : righe)
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, "
                                       "Soggetto, TipologiaConto, Dare, Nascosto) "
                                       "VALUES (?, ?, ?, ?, ?, 10, ?)"),
                        {r[0], r[1], r[2], r[3], r[4], r[5].toInt()});
    archivio.chiudi();
}

// Writes a movement carrying only a date and a description, so the type-ahead cases can add
// candidate descriptions one by one before typing.
void aggiungiDescrizione(const QString &percorso, const QString &descrizione)
{
    db::Database archivio = db::Database::apri(percorso);
    archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione) VALUES "
                                   "('2023-01-01', ?)"),
                    {descrizione});
    archivio.chiudi();
}

// Returns the first column of the first row, or a null QVariant when the query finds none; the
// archive is opened and closed on each call, so each check reads what the window has written.
QVariant valore(const QString &percorso, const QString &sql)
{
    db::Database archivio = db::Database::apri(percorso);
    db::Recordset rs = archivio.apriRecordset(sql);
    // The first column is taken whatever its name, as with the unnamed COUNT(*) of movimentiCon.
    const QVariant v = rs.eof() ? QVariant() : rs.campo(rs.nomiCampi().first());
    archivio.chiudi();
    return v;
}

// The condition is pasted after WHERE as raw SQL; "1 = 1" counts every movement, and a null result
// turns into 0.
int movimentiCon(const QString &percorso, const QString &condizione)
{
    return valore(percorso,
                  QStringLiteral("SELECT COUNT(*) FROM TabellaMovimenti WHERE ") + condizione)
        .toInt();
}

} // namespace

// Each slot runs on a journal window freshly opened over the five-movement archive in init and
// closed in cleanup.
class TestSelezione : public ProvaGiornale<GiornaleContato> {
    Q_OBJECT

private:
    QLineEdit *descrizione() { return casella(QStringLiteral("Descrizione")); }
    QComboBox *elenco(const QString &nome) { return controllo<QComboBox>(nome); }
    QPushButton *pulsanteDi(const QString &nome) { return controllo<QPushButton>(nome); }
    // Reads every entry of a named combo box by index, to see whether a subject leaves the list
    // after a deletion.
    QStringList voci(const QString &nome)
    {
        QStringList v;
        for (int i = 0; i < elenco(nome)->count(); ++i)
            v.append(elenco(nome)->itemText(i));
        return v;
    }
    // Column 2 of the grid holds the description and column 9 the multi-selection mark, "X" on a
    // marked row.
    QStringList descrizioniGriglia() { return colonnaGriglia(2); }
    QStringList marche() { return colonnaGriglia(9); }
    // The key of the row showing a description.
    QString chiaveDi(const QString &testo)
    {
        // A description not in the grid gives indexOf -1, and value(-1) then gives an empty key.
        return chiaviGriglia().value(descrizioniGriglia().indexOf(testo));
    }
    void clicDescrizione(const QString &testo) { clicRiga(chiaveDi(testo)); }
    void attivaSelezioneMultipla()
    {
        // A failing QVERIFY here returns from this helper only; the test is already marked failed,
        // but the caller goes on.
        clic(QStringLiteral("SelezioneMultipla"));
        QVERIFY(pulsanteDi(QStringLiteral("SelezioneMultipla"))->isChecked());
    }

private slots:
    void init()
    {
        apriGiornale(creaArchivio);
        clic(QStringLiteral("cdata")); // no date filter: every movement of the archive
        // The combo boxes are filled from the archive, so Soggetto holds SoloQui before the
        // deletion cases look for it.
        m_finestra->caricaCombo();
        // Type-ahead is on in every case; senzaSuggerimentiLaCasellaESemplice turns it off again
        // after init.
        m_finestra->SuggerimentiAttivi = true;
    }
    void cleanup() { chiudiProva(); }

    // Type-ahead ------------------------------------------------------------------------------

    void ilTestoDigitatoSiCompletaDalloStorico_data()
    {
        QTest::addColumn<QStringList>("memorizzate");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<QString>("selezionato");
        // Each row gives the extra stored descriptions, the keys typed, the full text expected and
        // the selected tail; the typed part stays as typed and only the rest of the stored text is
        // added: aff plus itto locale from Affitto locale.
        QTest::newRow("aff") << QStringList() << "aff"
                             << "affitto locale"
                             << "itto locale";
        // The asterisk is matched as a plain character: axb does not begin with a*, so nothing is
        // added until a*b is stored.
        QTest::newRow("asterisk, only axb stored") << QStringList() << "a*"
                                                   << "a*" << QString();
        QTest::newRow("asterisk, a*b stored") << QStringList{"a*b"} << "a*"
                                              << "a*b"
                                              << "b";
        // The apostrophe is matched as text too; l'Osteria is a subject, not a description, so
        // only the stored l'amico can complete.
        QTest::newRow("quote") << QStringList{"l'amico"} << "l'"
                               << "l'amico"
                               << "amico";
        // A description typed in full, in another case, leaves nothing to add or select.
        QTest::newRow("whole description") << QStringList() << "CENA"
                                           << "CENA" << QString();
        // The accented one sorts first; only the plain one begins with what was typed.
        QTest::newRow("accent sibling")
            << QStringList{"Caffè e cornetti", "Caffe macchiato"} << "Caffe"
            << "Caffe macchiato"
            << " macchiato";
        // Typing the accent picks the accented description, whose tail is added after caffè.
        QTest::newRow("accent typed")
            << QStringList{"Caffè e cornetti", "Caffe macchiato"} << "caffè"
            << "caffè e cornetti"
            << " e cornetti";
    }
    void ilTestoDigitatoSiCompletaDalloStorico()
    {
        QFETCH(QStringList, memorizzate);
        QFETCH(QString, digitato);
        QFETCH(QString, atteso);
        QFETCH(QString, selezionato);
        // The extra descriptions are written to the archive before the box is clicked and the
        // first key is typed.
        for (const QString &d : memorizzate)
            aggiungiDescrizione(m_percorso, d);
        QTest::mouseClick(descrizione(), Qt::LeftButton);
        digitaTasti(descrizione(), digitato);
        QCOMPARE(descrizione()->text(), atteso);
        QCOMPARE(descrizione()->selectedText(), selezionato);
        // The cursor stays at the end of the full text, e.g. 14 for affitto locale.
        QCOMPARE(descrizione()->cursorPosition(), int(atteso.size()));
    }

    void backspaceTogliLaParteCompletataSenzaProporreAltro()
    {
        QTest::mouseClick(descrizione(), Qt::LeftButton);
        QTest::keyClicks(descrizione(), QStringLiteral("aff"));
        // Backspace removes only the selected tail itto locale, and no other proposal takes its
        // place.
        QTest::keyClick(descrizione(), Qt::Key_Backspace);
        QCOMPARE(descrizione()->text(), QStringLiteral("aff"));
        QVERIFY(!descrizione()->hasSelectedText());
        // The next key goes after aff, not into a selection, giving affl, which no stored
        // description begins with.
        QTest::keyClicks(descrizione(), QStringLiteral("l"));
        QCOMPARE(descrizione()->text(), QStringLiteral("affl"));
        // A key held down repeats its release too: only the last one, when it is let go,
        // completes.
        descrizione()->clear();
        QTest::keyPress(descrizione(), Qt::Key_C);
        // The last argument marks this release as an autorepeat, so it must not complete; only the
        // real release below turns c into cena from Cena.
        QKeyEvent ripetuto(QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"),
                           true);
        QApplication::sendEvent(descrizione(), &ripetuto);
        QCOMPARE(descrizione()->text(), QStringLiteral("c"));
        QTest::keyRelease(descrizione(), Qt::Key_C);
        QCOMPARE(descrizione()->text(), QStringLiteral("cena"));
        QCOMPARE(descrizione()->selectedText(), QStringLiteral("ena"));

        // Ctrl goes down before the V: the paste still happens.
        QApplication::clipboard()->setText(QStringLiteral("Unic"));
        descrizione()->clear();
        QTest::keyPress(descrizione(), Qt::Key_Control);
        QTest::keyClick(descrizione(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(descrizione()->text(), QStringLiteral("Unico"));
        // Releases the Ctrl pressed alone above.
        QTest::keyRelease(descrizione(), Qt::Key_Control, Qt::ControlModifier);
    }

    void senzaSuggerimentiLaCasellaESemplice()
    {
        m_finestra->SuggerimentiAttivi = false;
        QTest::mouseClick(descrizione(), Qt::LeftButton);
        QTest::keyClicks(descrizione(), QStringLiteral("Affitto locale"));
        QCOMPARE(descrizione()->text(), QStringLiteral("Affitto locale"));
        // Return still moves to Tipo, but Tipo stays empty; with suggestions on, the same
        // description fills it with BANCA.
        QTest::keyClick(descrizione(), Qt::Key_Return);
        QCOMPARE(nomeFuoco(), QStringLiteral("Tipo"));
        QCOMPARE(elenco(QStringLiteral("Tipo"))->currentText(), QString());
    }

    // Proposals ---------------------------------------------------------------------------------

    void invioRiempieSoloLeCaselleVuote()
    {
        // Soggetto and TipologiaConto are already filled; a single space counts as filled and is
        // kept.
        elenco(QStringLiteral("Soggetto"))->setEditText(QStringLiteral("Mario"));
        elenco(QStringLiteral("TipologiaConto"))->setEditText(QStringLiteral(" "));
        QTest::mouseClick(descrizione(), Qt::LeftButton);
        QTest::keyClicks(descrizione(), QStringLiteral("affitto locale"));
        // Return after the description fills the empty Tipo from the Affitto locale movement,
        // moves focus there and selects the proposal.
        QTest::keyClick(descrizione(), Qt::Key_Return);
        QCOMPARE(nomeFuoco(), QStringLiteral("Tipo"));
        QCOMPARE(elenco(QStringLiteral("Tipo"))->currentText(), QStringLiteral("BANCA"));
        QCOMPARE(elenco(QStringLiteral("Tipo"))->lineEdit()->selectedText(),
                 QStringLiteral("BANCA"));
        QCOMPARE(elenco(QStringLiteral("Soggetto"))->currentText(), QStringLiteral("Mario"));
        QCOMPARE(elenco(QStringLiteral("TipologiaConto"))->currentText(), QStringLiteral(" "));
    }

    // Visibility options ---------------------------------------------------------------------

    void soloIlMouseMemorizzaLOpzione()
    {
        // A mouse choice stores the option in F_Contabrio_VNT, T for all, and refreshes the grid:
        // 5 movements.
        scegliOpzione(giornale(), QStringLiteral("Tutti"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_VNT), QStringLiteral("T"));
        QCOMPARE(chiaviGriglia().size(), 5);
        QCOMPARE(controllo<QLabel>(QStringLiteral("tvn"))->text(),
                 QStringLiteral("MOVIMENTI  VISIBILI  E  NASCOSTI"));

        // With the keyboard: nothing stored, nothing refreshed.
        const int aggiornamenti = m_finestra->aggiornamenti;
        auto *nascosto = controllo<QRadioButton>(QStringLiteral("Nascosto"));
        nascosto->setFocus();
        QTest::keyClick(nascosto, Qt::Key_Space);
        QVERIFY(nascosto->isChecked());
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_VNT), QStringLiteral("T"));
        QCOMPARE(m_finestra->aggiornamenti, aggiornamenti);
        QCOMPARE(chiaviGriglia().size(), 5);
        // The next refresh follows the option shown.
        clic(QStringLiteral("Cerca"));
        QCOMPARE(descrizioniGriglia(), QStringList{QStringLiteral("Riservato")});

        // Visibile stores V and leaves the 4 movements that are not hidden.
        scegliOpzione(giornale(), QStringLiteral("Visibile"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_VNT), QStringLiteral("V"));
        QCOMPARE(chiaviGriglia().size(), 4);
        QCOMPARE(controllo<QLabel>(QStringLiteral("tvn"))->text(),
                 QStringLiteral("MOVIMENTI  VISIBILI"));
    }

    void iPulsantiSeguonoIlMovimentoCaricato()
    {
        auto *nascondi = pulsanteDi(QStringLiteral("NascondiMovimenti"));
        auto *visualizza = pulsanteDi(QStringLiteral("VisualizzaMovimenti"));
        scegliOpzione(giornale(), QStringLiteral("Tutti"));
        // With no movement loaded both buttons are off; a hidden movement enables only
        // VisualizzaMovimenti, and a visible one only NascondiMovimenti.
        QVERIFY(!nascondi->isEnabled() && !visualizza->isEnabled());
        clicDescrizione(QStringLiteral("Riservato"));
        QVERIFY(!nascondi->isEnabled() && visualizza->isEnabled());
        clicDescrizione(QStringLiteral("Cena"));
        QVERIFY(nascondi->isEnabled() && !visualizza->isEnabled());
        QCOMPARE(nascondi->accessibleName(), QStringLiteral("Imposta il movimento come nascosto"));
    }

    void nascondereUnMovimentoChiedeEConclude_data()
    {
        QTest::addColumn<bool>("si");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void nascondereUnMovimentoChiedeEConclude()
    {
        QFETCH(bool, si);
        clicDescrizione(QStringLiteral("Cena"));
        // The scripted answer is given to the confirmation that NascondiMovimenti asks.
        m_messaggi->rispondi(si ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        clic(QStringLiteral("NascondiMovimenti"));
        // Both answers end with Procedura Terminata, even when nothing was hidden.
        QCOMPARE(m_messaggi->mostrati,
                 (QStringList{QStringLiteral("Questa operazione imposterà lo stato nascosto sul "
                                             "movimento selezionato, continuare?"),
                              QStringLiteral("Procedura Terminata")}));
        QCOMPARE(movimentiCon(m_percorso, QStringLiteral("Descrizione = 'Cena' AND Nascosto <> 0")),
                 si ? 1 : 0);
        // Cena leaves the grid only when it was hidden, since the grid shown after init leaves
        // hidden rows out.
        QCOMPARE(descrizioniGriglia().contains(QStringLiteral("Cena")), !si);
        // The loaded movement is dropped whatever the answer.
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
    }

    void nascondereEMostrareIMarcati()
    {
        scegliOpzione(giornale(), QStringLiteral("Tutti"));
        attivaSelezioneMultipla();
        // In multi-selection the hide button's text turns plural.
        QCOMPARE(pulsanteDi(QStringLiteral("NascondiMovimenti"))->text(),
                 QStringLiteral("Imposta i movimenti come nascosti"));
        QVERIFY(controllo(QStringLiteral("SelMultiAtt"))->isVisible());
        // One visible and one hidden movement are marked.
        clicDescrizione(QStringLiteral("Cena"));
        clicDescrizione(QStringLiteral("Riservato"));
        // Annulla stops at the question: one message, and both marks stay.
        m_messaggi->rispondi(Messaggi::Risposta::Annulla);
        clic(QStringLiteral("VisualizzaMovimenti"));
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QCOMPARE(marche().count(QStringLiteral("X")), 2);

        // The second click goes through: both marked movements, hidden or not, end up shown, and
        // the mode is left with its marks cleared.
        clic(QStringLiteral("VisualizzaMovimenti"));
        QCOMPARE(m_messaggi->mostrati.last(), QStringLiteral("Procedura Terminata"));
        QCOMPARE(movimentiCon(m_percorso, QStringLiteral("Nascosto <> 0")), 0);
        QVERIFY(!pulsanteDi(QStringLiteral("SelezioneMultipla"))->isChecked());
        QVERIFY(!controllo(QStringLiteral("SelMultiAtt"))->isVisible());
        QCOMPARE(marche().count(QStringLiteral("X")), 0);
    }

    // Multi-selection ---------------------------------------------------------------------------

    void iClicCommutanoLeMarche()
    {
        // In single mode a click loads the movement, and the mark column stays hidden.
        clicDescrizione(QStringLiteral("Cena"));
        QCOMPARE(m_finestra->RigaInserimento().descrizione, QStringLiteral("Cena"));
        QVERIFY(griglia()->isColumnHidden(9));
        // Entering multi-selection drops the loaded movement and shows the S column and Command17.
        attivaSelezioneMultipla();
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
        QVERIFY(!griglia()->isColumnHidden(9));
        QCOMPARE(griglia()->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("S"));
        QVERIFY(controllo(QStringLiteral("Command17"))->isVisible());
        // Four rows, not five, since Riservato is hidden in this view.
        QCOMPARE(marche(), QStringList(4, QString()));

        // In multi-selection a click toggles the row's mark and loads nothing; a second click on
        // Cena clears it.
        clicDescrizione(QStringLiteral("Cena"));
        QCOMPARE(marche().count(QStringLiteral("X")), 1);
        QCOMPARE(cellaDi(chiaveDi(QStringLiteral("Cena")), 9).data().toString(),
                 QStringLiteral("X"));
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
        clicDescrizione(QStringLiteral("Cena"));
        QCOMPARE(marche().count(QStringLiteral("X")), 0);

        // Command22 marks every row and Command23 clears every mark.
        clic(QStringLiteral("Command22"));
        QCOMPARE(marche(), QStringList(4, QStringLiteral("X")));
        clic(QStringLiteral("Command23"));
        QCOMPARE(marche(), QStringList(4, QString()));

        // Leaving the mode with Unico marked hides the column, disables Command22, hides Command17
        // and clears the mark.
        clicDescrizione(QStringLiteral("Unico"));
        clic(QStringLiteral("SelezioneMultipla"));
        QVERIFY(griglia()->isColumnHidden(9));
        QVERIFY(!controllo(QStringLiteral("Command22"))->isEnabled());
        QVERIFY(!controllo(QStringLiteral("Command17"))->isVisible());
        QCOMPARE(marche().count(QStringLiteral("X")), 0);
    }

    void unaRicercaONuovoMovimentoLascianoLaSelezioneMultipla_data()
    {
        // Cerca, Command3 for a new movement, and a period button such as Gennaio.
        QTest::addColumn<QString>("pulsante");
        QTest::newRow("Cerca") << "Cerca";
        QTest::newRow("Nuovo Movimento") << "Command3";
        QTest::newRow("a period") << "Gennaio";
    }
    void unaRicercaONuovoMovimentoLascianoLaSelezioneMultipla()
    {
        QFETCH(QString, pulsante);
        attivaSelezioneMultipla();
        clicDescrizione(QStringLiteral("Cena"));
        // Each of them leaves multi-selection, clears the mark and hides the column.
        clic(pulsante);
        QVERIFY(!pulsanteDi(QStringLiteral("SelezioneMultipla"))->isChecked());
        QCOMPARE(marche().count(QStringLiteral("X")), 0);
        QVERIFY(griglia()->isColumnHidden(9));
    }

    // Deletion ----------------------------------------------------------------------------------

    void cancellareIlMovimentoCaricato_data()
    {
        QTest::addColumn<bool>("tastoCanc");
        QTest::addColumn<bool>("si");
        QTest::newRow("button, no") << false << false;
        QTest::newRow("button, yes") << false << true;
        QTest::newRow("Delete key, no") << true << false;
        QTest::newRow("Delete key, yes") << true << true;
    }
    void cancellareIlMovimentoCaricato()
    {
        QFETCH(bool, tastoCanc);
        QFETCH(bool, si);
        // SoloQui is the subject of Unico alone, so it can only leave the list if Unico is
        // deleted.
        QVERIFY(voci(QStringLiteral("Soggetto")).contains(QStringLiteral("SoloQui")));
        clicDescrizione(QStringLiteral("Unico"));
        m_messaggi->rispondi(si ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        // The Delete key on the grid and the Cancella button ask the same single question.
        if (tastoCanc)
            QTest::keyClick(griglia(), Qt::Key_Delete);
        else
            clic(QStringLiteral("Cancella"));
        QCOMPARE(m_messaggi->mostrati,
                 QStringList{QStringLiteral("ATTENZIONE CANCELLARE IL MOVIMENTO?")});
        // Whatever the answer, the loaded movement is dropped and Cancella turns off.
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
        QVERIFY(!controllo(QStringLiteral("Cancella"))->isEnabled());
        QCOMPARE(movimentiCon(m_percorso, QStringLiteral("Descrizione = 'Unico'")), si ? 0 : 1);
        QCOMPARE(descrizioniGriglia().contains(QStringLiteral("Unico")), !si);
        // The subject list is reloaded after a deletion, so SoloQui goes only when Unico is gone.
        QCOMPARE(voci(QStringLiteral("Soggetto")).contains(QStringLiteral("SoloQui")), !si);
    }

    void unMovimentoGiaCancellatoNonSiCancella()
    {
        clicDescrizione(QStringLiteral("Unico"));
        // A second connection deletes the movement while the window still has it loaded.
        db::Database altraCopia = db::Database::apri(m_percorso);
        altraCopia.esegui(
            QStringLiteral("DELETE FROM TabellaMovimenti WHERE Descrizione = 'Unico'"));
        altraCopia.chiudi();
        clic(QStringLiteral("Cancella"));
        QCOMPARE(m_messaggi->mostrati,
                 QStringList{QStringLiteral("SELEZIONARE IL MOVIMENTO DA CANCELLARE")});
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        QCOMPARE(m_finestra->RigaInserimento().indice, QString());
    }

    void cancellareIMarcati_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("yes") << int(Messaggi::Risposta::Si);
        QTest::newRow("no") << int(Messaggi::Risposta::No);
        QTest::newRow("cancel") << int(Messaggi::Risposta::Annulla);
    }
    void cancellareIMarcati()
    {
        QFETCH(int, risposta);
        const bool si = risposta == int(Messaggi::Risposta::Si);
        attivaSelezioneMultipla();
        // With no marks Command17 asks nothing and reports only that nothing is selected.
        clic(QStringLiteral("Command17"));
        QCOMPARE(m_messaggi->mostrati,
                 QStringList{QStringLiteral("NESSUN MOVIMENTO SELEZIONATO DA CANCELLARE")});
        // The record is emptied so the checks below start from the question.
        m_messaggi->mostrati.clear();

        clicDescrizione(QStringLiteral("Cena"));
        clicDescrizione(QStringLiteral("Unico"));
        // The answer goes through the data table as an int and is cast back here.
        m_messaggi->rispondi(Messaggi::Risposta(risposta));
        clic(QStringLiteral("Command17"));
        QCOMPARE(m_messaggi->mostrati.first(),
                 QStringLiteral("Attenzione questa operazione cancellerà tutti i movimenti "
                                "selezionati, continuare?"));
        // Only Si adds Procedura Terminata after the question; No and Annulla leave the question
        // alone.
        QCOMPARE(m_messaggi->mostrati.size(), si ? 2 : 1);
        // Si removes Cena and Unico, leaving 3 of the 5 movements; otherwise all 5 stay.
        QCOMPARE(movimentiCon(m_percorso, QStringLiteral("1 = 1")), si ? 3 : 5);
        QCOMPARE(voci(QStringLiteral("Soggetto")).contains(QStringLiteral("SoloQui")), !si);
        if (si) {
            QCOMPARE(m_messaggi->mostrati.last(), QStringLiteral("Procedura Terminata"));
            QVERIFY(!pulsanteDi(QStringLiteral("SelezioneMultipla"))->isChecked());
            // Riservato is still in the archive but hidden; the two visible rows remain, axb
            // (01-06) above Affitto locale (01-05).
            QCOMPARE(descrizioniGriglia(),
                     (QStringList{QStringLiteral("axb"), QStringLiteral("Affitto locale")}));
        } else {
            QCOMPARE(marche().count(QStringLiteral("X")), 2);
        }
    }

    void unaCancellazioneNonEseguitaNonSiDiceTerminata()
    {
        attivaSelezioneMultipla();
        // Command22 marks all four visible rows.
        clic(QStringLiteral("Command22"));
        // Another copy holds an exclusive lock, so the deletion cannot write.
        BloccoScrittura altraCopia(m_percorso, BloccoScrittura::Modo::Esclusivo);
        QVERIFY(altraCopia.preso());
        // The retry counter starts at its limit so the first failure is final, and is set back to
        // 0 so later cases retry normally.
        PoliticaErrori::impostaContatore(PoliticaErrori::LimiteTentativi); // no more retries
        clic(QStringLiteral("Command17"));
        PoliticaErrori::impostaContatore(0);
        altraCopia.rilascia();
        // Two messages, the question and a critical error, and no Procedura Terminata; all 5
        // movements and all 4 marks stay.
        QCOMPARE(m_messaggi->mostrati.size(), 2);
        QVERIFY(!m_messaggi->mostrati.contains(QStringLiteral("Procedura Terminata")));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        QCOMPARE(movimentiCon(m_percorso, QStringLiteral("1 = 1")), 5);
        QCOMPARE(marche(), QStringList(4, QStringLiteral("X")));
    }
};

CONTABRIO_QTEST_MAIN(TestSelezione)
#include "tst_selezione.moc"
