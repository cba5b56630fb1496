// The field-captions window and the list editor on real widgets, over a real archive, and what
// the journal shows once they close.

#include "journal/F_Contabrio.h"
#include "settings/F_Parametri.h"
#include "settings/GestioneListeVoci.h"
#include "settings/ListaVoci.h"
#include "shared/ArchivioScelto.h"
#include "shared/ControlloAccesso.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/RitornoAvvio.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/ParametriAperti.h"
#include "support/StatoDelProcesso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// The fourteen names under which the captions window keeps its settings in Variabili. The first
// case deletes them all, then checks that closing writes each one back, so every name must match
// the stored key character for character.
const QStringList Chiavi14{"NomeDeiCampi_Data",
                           "NomeDeiCampi_Descrizione",
                           "NomeDeiCampi_Tipo",
                           "NomeDeiCampi_Combo_Tipo",
                           "NomeDeiCampi_Soggetto",
                           "NomeDeiCampi_Combo_Soggetto",
                           "NomeDeiCampi_TipologiaConto",
                           "NomeDeiCampi_Combo_TipologiaConto",
                           "NomeDeiCampi_DataCompetenza",
                           "NomeDeiCampi_DataCompetenza_SN",
                           "NomeDeiCampi_Proponi_DataCampetenza_SN",
                           "NomeDeiCampi_Dare",
                           "NomeDeiCampi_Avere",
                           "Contabrio_Suggerimenti"};

// Destroys, right now, the objects already scheduled with deleteLater, without going back to the
// event loop. Cleanup and the Disconnetti case call it before the next step asks whether the
// windows are still open.
void eliminaScaricati()
{
    // A null receiver means every object's posted events; the DeferredDelete type limits it to
    // pending deletions, so other posted events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each case gets a new temporary folder holding a complete archive and a new scripted message
// answerer from init, and cleanup closes the windows and unloads the journal before releasing
// both.
class TestParametri : public QObject {
    Q_OBJECT

private:
    // Owns the folder of the archive the windows read and write; cleanup resets it only after they
    // are closed and deleted.
    std::unique_ptr<CartellaTemporanea> m_dir;
    // Answers message boxes with the replies queued through rispondi and records them in ultimo
    // and mostrati; a new one per case, so no queued reply carries over.
    std::unique_ptr<MessaggiScriptati> m_messaggi;

    // Finds the child control named `nome` as a T, through trovaControllo.
    template <typename T = QWidget> static T *in(QWidget &finestra, const QString &nome)
    {
        return trovaControllo<T>(finestra, nome);
    }
    // Replaces the box's text the way a user would: focus, select all and Delete empty it, then
    // the text is typed key by key, so the window reacts as to real typing (the list button's
    // caption follows the Soggetto caption, for instance).
    static void digita(QWidget &finestra, const QString &nome, const QString &testo)
    {
        auto *casella = in<QLineEdit>(finestra, nome);
        casella->setFocus();
        casella->selectAll();
        QTest::keyClick(casella, Qt::Key_Delete);
        QTest::keyClicks(casella, testo);
    }

    // Shows the window through mostra and waits until it is active; qFatal ends the run, since no
    // later step can work without it.
    static F_Parametri &apriParametri()
    {
        F_Parametri &f = F_Parametri::mostra();
        if (!QTest::qWaitForWindowActive(&f))
            qFatal("Parametri never became active");
        return f;
    }
    // Clicks `pulsante` and takes the editor from aperta(). When an editor is already open the
    // same object comes back, as theOpenEditorTakesTheListItIsOpenedOn checks by address.
    static GestioneListeVoci &apriEditor(F_Parametri &parametri, const QString &pulsante)
    {
        clic(parametri, pulsante);
        GestioneListeVoci *e = GestioneListeVoci::aperta();
        if (!e || !QTest::qWaitForWindowActive(e))
            qFatal("the list editor never became active");
        return *e;
    }
    // The first-column texts of RigheArt from top to bottom, the order that Registra stores.
    static QStringList griglia(GestioneListeVoci &e)
    {
        QStringList voci;
        auto *g = in<QTableWidget>(e, QStringLiteral("RigheArt"));
        for (int r = 0; r < g->rowCount(); ++r)
            voci.append(g->item(r, 0)->text());
        return voci;
    }
    // Types after whatever Descrizione already holds and presses Return. A refused entry stays in
    // the box, so the box must be emptied before the next call, or the two texts run together.
    static void inserisci(GestioneListeVoci &e, const QString &voce)
    {
        auto *casella = in<QLineEdit>(e, QStringLiteral("Descrizione"));
        casella->setFocus();
        QTest::keyClicks(casella, voce);
        QTest::keyClick(casella, Qt::Key_Return);
    }
    // Clicks the centre of the row's first cell in the viewport; the editor counts its selected
    // row from 1, so row 0 gives RigaSelezionata 1.
    static void clicRiga(GestioneListeVoci &e, int riga)
    {
        auto *g = in<QTableWidget>(e, QStringLiteral("RigheArt"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualItemRect(g->item(riga, 0)).center());
    }
    // The journal on the test's archive, loaded as the launcher loads it.
    static F_Contabrio &apriGiornale()
    {
        // Access is marked as granted and checked before the journal loads, as the launcher would.
        AccessoConsentito = true;
        SegnaAccessoVerificato();
        // The program's version is stored in the archive before caricaGiornale loads it.
        memorizzaVersione(PercorsoArchivio);
        return caricaGiornale();
    }
    // Reads the stored list of `genere` straight from the archive, whatever an open editor shows.
    static QStringList memorizzate(const QString &genere)
    {
        return LeggiListaVoci(PercorsoArchivio, genere);
    }

private slots:
    void init()
    {
        // Process-wide state is reset first, so globals left by the previous case cannot reach the
        // new archive.
        AzzeraStatoDelProcesso();
        m_dir = std::make_unique<CartellaTemporanea>();
        // ScegliArchivio must come before creaArchivioCompleto, which builds the archive at the
        // PercorsoArchivio it sets.
        ScegliArchivio(m_dir->percorso(QStringLiteral("Archivio.mdb")));
        creaArchivioCompleto(PercorsoArchivio);
        m_messaggi = std::make_unique<MessaggiScriptati>();
    }

    void cleanup()
    {
        // Windows closed and journal unloaded, then their deletion delivered, before the answerer
        // and the folder go.
        chiudiParametriEListe();
        F_Contabrio::scarica();
        eliminaScaricati();
        m_messaggi.reset();
        m_dir.reset();
        AzzeraStatoDelProcesso();
    }

    void anArchiveWithoutTheKeysShowsBlanksAndClosingWritesAll()
    {
        // LIKE 'NomeDeiCampi%' covers thirteen of the fourteen keys; Contabrio_Suggerimenti is
        // named apart.
        db::Database::apri(PercorsoArchivio)
            .esegui(QStringLiteral("DELETE FROM Variabili WHERE NomeVar LIKE 'NomeDeiCampi%' OR "
                                   "NomeVar = 'Contabrio_Suggerimenti'"));
        F_Parametri &f = apriParametri();
        QCOMPARE(f.windowTitle(), QStringLiteral("Parametri"));
        for (const char *campo : {"Data", "Soggetto", "Avere"})
            QCOMPARE(in<QLineEdit>(f, QLatin1String(campo))->text(), QString());
        for (const char *storico : {"Storico_Tipo", "Storico_Soggetto", "Storico_TipologiaConto"})
            QVERIFY(in<QRadioButton>(f, QLatin1String(storico))->isChecked());
        for (const char *c : {"Suggerimenti", "Attivo_DataCompetenza", "Proponi_DataCompetenza"})
            QVERIFY(!in<QCheckBox>(f, QLatin1String(c))->isChecked());
        // The button reads "Configura Tabella " followed by the Tipo caption, here empty, hence
        // the trailing space; with "Fornitore" typed for Soggetto its button reads "Configura
        // Tabella Fornitore".
        QCOMPARE(in<QPushButton>(f, QStringLiteral("ApriTabellaTipo"))->text(),
                 QStringLiteral("Configura Tabella "));

        clic(f, QStringLiteral("Esci"));
        // Closing may finish after the click returns, so the check retries.
        QTRY_VERIFY(!F_Parametri::aperta());
        // Closing raises the flag that has the journal reread the captions;
        // theJournalShowsNewCaptionsAndListsOnceBothClose sees it cleared once the journal has
        // reread them.
        QVERIFY(ParametriDaRileggere);
        db::Database archivio = db::Database::apri(PercorsoArchivio);
        // A key is present when selecting it returns a non-empty recordset.
        for (const QString &chiave : Chiavi14) {
            QVERIFY2(!archivio
                          .apriRecordset(
                              QStringLiteral("SELECT 1 FROM Variabili WHERE NomeVar = ?"), {chiave})
                          .vuoto(),
                     qPrintable(chiave));
        }
        // The blanks are stored as the window showed them: STORICO for the checked Storico radio,
        // N for the unchecked box, 0 for Suggerimenti.
        QCOMPARE(LeggiVariabile(QStringLiteral("NomeDeiCampi_Combo_Tipo")),
                 QStringLiteral("STORICO"));
        QCOMPARE(LeggiVariabile(QStringLiteral("NomeDeiCampi_DataCompetenza_SN")),
                 QStringLiteral("N"));
        QCOMPARE(LeggiVariabile(QStringLiteral("Contabrio_Suggerimenti")), QStringLiteral("0"));
    }

    void theDefaultsButtonAsksFirst()
    {
        // Stored values unlike the defaults, so the reset can be seen: Tipo Cassa, the Tabella
        // radio, Suggerimenti on.
        ScriviVariabile(QStringLiteral("NomeDeiCampi_Tipo"), QStringLiteral("Cassa"));
        ScriviVariabile(QStringLiteral("NomeDeiCampi_Combo_Tipo"), QStringLiteral("TABELLA"));
        ScriviVariabile(QStringLiteral("Contabrio_Suggerimenti"), QStringLiteral("1"));
        F_Parametri &f = apriParametri();
        QVERIFY(in<QRadioButton>(f, QStringLiteral("Tabella_Tipo"))->isChecked());
        // The reply must be queued before the click, because the box is asked for while the click
        // runs.
        m_messaggi->rispondi(Messaggi::Risposta::No);
        clic(f, QStringLiteral("InserisciParametriDefault"));
        // The question separates its lines with \r, not \n.
        QCOMPARE(m_messaggi->ultimo.testo,
                 QStringLiteral("ATTENZIONE!, Questa operazione modificherà i nomi dei campi.\r\r"
                                "CONTINUARE?\r"));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Informazione);
        // No keeps the typed captions.
        QCOMPARE(in<QLineEdit>(f, QStringLiteral("Tipo"))->text(), QStringLiteral("Cassa"));

        m_messaggi->rispondi(Messaggi::Risposta::Si);
        clic(f, QStringLiteral("InserisciParametriDefault"));
        // Yes puts the defaults in the boxes: Conto for Tipo, Causale for TipologiaConto, Storico,
        // Suggerimenti checked.
        QCOMPARE(in<QLineEdit>(f, QStringLiteral("Tipo"))->text(), QStringLiteral("Conto"));
        QCOMPARE(in<QLineEdit>(f, QStringLiteral("TipologiaConto"))->text(),
                 QStringLiteral("Causale"));
        QVERIFY(in<QRadioButton>(f, QStringLiteral("Storico_Tipo"))->isChecked());
        QVERIFY(in<QCheckBox>(f, QStringLiteral("Suggerimenti"))->isChecked());
        // Nothing is stored before the window closes.
        QCOMPARE(LeggiVariabile(QStringLiteral("NomeDeiCampi_Tipo")), QStringLiteral("Cassa"));
        clic(f, QStringLiteral("Esci"));
        // Only Esci stores them, over the values written before opening.
        QCOMPARE(LeggiVariabile(QStringLiteral("NomeDeiCampi_Tipo")), QStringLiteral("Conto"));
        QCOMPARE(LeggiVariabile(QStringLiteral("NomeDeiCampi_Combo_Tipo")),
                 QStringLiteral("STORICO"));
    }

    void aTypedCaptionNamesTheListButtonAndTheEditor()
    {
        RegistraListaVoci(PercorsoArchivio, QStringLiteral("TIPO"), {QStringLiteral("CASSA")});
        RegistraListaVoci(PercorsoArchivio, QStringLiteral("SOGGETTO"), {QStringLiteral("Rossi")});
        F_Parametri &f = apriParametri();
        digita(f, QStringLiteral("Soggetto"), QStringLiteral("Fornitore"));
        auto *pulsante = in<QPushButton>(f, QStringLiteral("ApriTabellaSoggetto"));
        QCOMPARE(pulsante->text(), QStringLiteral("Configura Tabella Fornitore"));
        // The button's accessible name follows its caption.
        QCOMPARE(pulsante->accessibleName(), pulsante->text());
        GestioneListeVoci &e = apriEditor(f, QStringLiteral("ApriTabellaSoggetto"));
        QCOMPARE(in<QLabel>(e, QStringLiteral("Dicitura"))->text(), QStringLiteral("Fornitore"));
        // An entry is limited to 50 characters.
        QCOMPARE(in<QLineEdit>(e, QStringLiteral("Descrizione"))->maxLength(), 50);
        // The SOGGETTO list is shown, not TIPO.
        QCOMPARE(griglia(e), QStringList{QStringLiteral("Rossi")});
    }

    // The editor already open on one list shows and saves the other list once it is asked for.
    void theOpenEditorTakesTheListItIsOpenedOn()
    {
        RegistraListaVoci(PercorsoArchivio, QStringLiteral("TIPO"), {QStringLiteral("CASSA")});
        RegistraListaVoci(PercorsoArchivio, QStringLiteral("SOGGETTO"), {QStringLiteral("Rossi")});
        F_Parametri &f = apriParametri();
        digita(f, QStringLiteral("Soggetto"), QStringLiteral("Fornitore"));
        GestioneListeVoci &e = apriEditor(f, QStringLiteral("ApriTabellaTipo"));
        QCOMPARE(griglia(e), QStringList{QStringLiteral("CASSA")});
        // The captions window is made active first, so the editor, already open, has to become
        // active again after the click for apriEditor to return.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(&apriEditor(f, QStringLiteral("ApriTabellaSoggetto")), &e);
        QCOMPARE(in<QLabel>(e, QStringLiteral("Dicitura"))->text(), QStringLiteral("Fornitore"));
        QCOMPARE(griglia(e), QStringList{QStringLiteral("Rossi")});
        inserisci(e, QStringLiteral("Verdi"));
        clic(e, QStringLiteral("Registra"));
        // Registra stores only the list the editor now shows; TIPO is untouched.
        QCOMPARE(memorizzate(QStringLiteral("SOGGETTO")), (QStringList{"Rossi", "Verdi"}));
        QCOMPARE(memorizzate(QStringLiteral("TIPO")), QStringList{QStringLiteral("CASSA")});
    }

    void editsAreSavedInTheGridsOrder()
    {
        RegistraListaVoci(PercorsoArchivio, QStringLiteral("TIPO"),
                          {QStringLiteral("CASSA"), QStringLiteral("BANCA")});
        F_Parametri &f = apriParametri();
        GestioneListeVoci &e = apriEditor(f, QStringLiteral("ApriTabellaTipo"));
        auto *registra = in<QPushButton>(e, QStringLiteral("Registra"));
        // Before any edit there is nothing to save, and with Descrizione empty nothing to insert.
        QVERIFY(!registra->isEnabled());
        QVERIFY(!in<QPushButton>(e, QStringLiteral("Inserisci"))->isEnabled());

        // Entries are added at the end and kept as typed: the leading space stays, and "cassa" is
        // not taken for "CASSA".
        inserisci(e, QStringLiteral(" POSTA"));
        inserisci(e, QStringLiteral("cassa"));
        QCOMPARE(griglia(e), (QStringList{"CASSA", "BANCA", " POSTA", "cassa"}));
        QVERIFY(registra->isEnabled());
        QVERIFY(e.ListaModificata);

        // A duplicate is refused; the message box does not reload the grid.
        inserisci(e, QStringLiteral("BANCA"));
        QCOMPARE(m_messaggi->mostrati.last(), QStringLiteral("Voce già in elenco"));
        // The refused entry stays in the box.
        QCOMPARE(in<QLineEdit>(e, QStringLiteral("Descrizione"))->text(), QStringLiteral("BANCA"));
        QCOMPARE(griglia(e), (QStringList{"CASSA", "BANCA", " POSTA", "cassa"}));
        // Empties the box, since inserisci types after its contents.
        clic(e, QStringLiteral("CancellaCampi"));

        // Blanks only: refused with a beep.
        inserisci(e, QStringLiteral("   "));
        QCOMPARE(griglia(e).size(), 4);

        // Row 0 clicked gives RigaSelezionata 1.
        clicRiga(e, 0);
        QCOMPARE(e.RigaSelezionata, 1);
        clic(e, QStringLiteral("SU")); // the first entry only beeps
        QCOMPARE(griglia(e).first(), QStringLiteral("CASSA"));
        // Giu swaps the selected row with the one below, and the selection follows it to 2.
        clic(e, QStringLiteral("Giu"));
        QCOMPARE(griglia(e), (QStringList{"BANCA", "CASSA", " POSTA", "cassa"}));
        QCOMPARE(e.RigaSelezionata, 2);
        // The fourth row, "cassa", is removed.
        clicRiga(e, 3);
        clic(e, QStringLiteral("Rimuovi"));
        QCOMPARE(griglia(e), (QStringList{"BANCA", "CASSA", " POSTA"}));

        clic(e, QStringLiteral("Registra"));
        QCOMPARE(m_messaggi->mostrati.last(), QStringLiteral("Registrazione Avvenuta"));
        QCOMPARE(memorizzate(QStringLiteral("TIPO")), (QStringList{"BANCA", "CASSA", " POSTA"}));
        // Saving clears the modified flag and disables Registra until the next edit.
        QVERIFY(!registra->isEnabled());
        QVERIFY(!e.ListaModificata);
        db::Database archivio = db::Database::apri(PercorsoArchivio);
        db::Recordset rs = archivio.apriRecordset(
            QStringLiteral("SELECT Ordine FROM TabellaGenerica WHERE Genere = 'TIPO' "
                           "ORDER BY Ordine"));
        QList<int> ordini;
        for (; !rs.eof(); rs.muoviSuccessivo())
            ordini.append(rs.campo(QStringLiteral("Ordine")).toInt());
        // Ordine is renumbered 1, 2, 3 in the grid's order: BANCA, which moved up, gets 1.
        QCOMPARE(ordini, (QList<int>{1, 2, 3}));
    }

    void closingAsksAboutUnsavedEdits_data()
    {
        QTest::addColumn<bool>("salva");
        QTest::newRow("No keeps the archive") << false;
        QTest::newRow("Yes saves") << true;
    }
    void closingAsksAboutUnsavedEdits()
    {
        QFETCH(bool, salva);
        RegistraListaVoci(PercorsoArchivio, QStringLiteral("TIPO"), {QStringLiteral("CASSA")});
        F_Parametri &f = apriParametri();
        GestioneListeVoci &e = apriEditor(f, QStringLiteral("ApriTabellaTipo"));
        // A row is selected before the whole list is cleared, after a confirmation with the
        // critical icon.
        clicRiga(e, 0);
        m_messaggi->rispondi(Messaggi::Risposta::Si);
        clic(e, QStringLiteral("CancellaElencoCompleto"));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        QVERIFY(griglia(e).isEmpty());
        // The reply to the question asked when Fine closes an edited editor.
        m_messaggi->rispondi(salva ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        clic(e, QStringLiteral("Fine"));
        QTRY_VERIFY(!GestioneListeVoci::aperta());
        QVERIFY(m_messaggi->mostrati.contains(
            QStringLiteral("REGISTRARE LE MODIFICHE PRIMA DI USCIRE?")));
        // Yes stores the emptied list; No leaves CASSA.
        QCOMPARE(memorizzate(QStringLiteral("TIPO")),
                 salva ? QStringList() : QStringList{QStringLiteral("CASSA")});
    }

    void anotherWindowInBetweenReloadsTheStoredList()
    {
        RegistraListaVoci(PercorsoArchivio, QStringLiteral("TIPO"), {QStringLiteral("CASSA")});
        F_Parametri &f = apriParametri();
        GestioneListeVoci &e = apriEditor(f, QStringLiteral("ApriTabellaTipo"));
        // BANCA is in the grid but not saved.
        inserisci(e, QStringLiteral("BANCA"));
        QCOMPARE(griglia(e).size(), 2);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The captions window's combo shows only the stored list.
        QCOMPARE(in<QComboBox>(f, QStringLiteral("TipoRic"))->count(), 1);
        e.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        // Coming back to the editor reloads the stored list and drops the unsaved BANCA without
        // asking.
        QCOMPARE(griglia(e), QStringList{QStringLiteral("CASSA")});
        QVERIFY(!e.ListaModificata);
    }

    // Both windows read and write the journal's archive: "Disconnetti" closes them as their close
    // buttons do, before another archive can be chosen.
    void disconnettiClosesBothAsTheirCloseButtonsDo_data()
    {
        QTest::addColumn<bool>("registra");
        QTest::newRow("save the list") << true;
        QTest::newRow("drop the list") << false;
    }
    void disconnettiClosesBothAsTheirCloseButtonsDo()
    {
        QFETCH(bool, registra);
        int avvii = 0;
        // Counts the returns to the launcher; the guard removes the hook however the case ends,
        // including an early return from a failed check.
        impostaRitornoAvvio([&] { ++avvii; });
        const auto ritorno = qScopeGuard([] { impostaRitornoAvvio({}); });
        F_Contabrio &g = apriGiornale();
        // The captions window opens from the journal's PParametri button.
        QTest::mouseClick(in<QPushButton>(g, QStringLiteral("PParametri")), Qt::LeftButton);
        F_Parametri *f = F_Parametri::aperta();
        QVERIFY(f);
        digita(*f, QStringLiteral("Soggetto"), QStringLiteral("Cliente"));
        GestioneListeVoci &e = apriEditor(*f, QStringLiteral("ApriTabellaSoggetto"));
        // Read before the insert, which is not saved until the editor asks on closing.
        const QStringList prima = memorizzate(QStringLiteral("SOGGETTO"));
        inserisci(e, QStringLiteral("ROSSI SPA"));
        // The reply for the save question the editor asks when Disconnetti closes it.
        m_messaggi->rispondi(registra ? Messaggi::Risposta::Si : Messaggi::Risposta::No);

        QTest::mouseClick(in<QPushButton>(g, QStringLiteral("Disconnetti")), Qt::LeftButton);
        // Disconnetti schedules the windows' deletion; delivering it lets the next checks see them
        // gone.
        eliminaScaricati();
        QVERIFY(!GestioneListeVoci::aperta());
        QVERIFY(!F_Parametri::aperta());
        // Disconnetti goes back to the launcher exactly once and unloads the journal.
        QCOMPARE(avvii, 1);
        QVERIFY(!F_Contabrio::caricata());
        QVERIFY(m_messaggi->mostrati.contains(
            QStringLiteral("REGISTRARE LE MODIFICHE PRIMA DI USCIRE?")));
        QCOMPARE(memorizzate(QStringLiteral("SOGGETTO")),
                 registra ? prima + QStringList{QStringLiteral("ROSSI SPA")} : prima);
        // The caption typed but never confirmed with Esci is stored, as Esci stores it.
        QCOMPARE(LeggiVariabile(QStringLiteral("NomeDeiCampi_Soggetto")),
                 QStringLiteral("Cliente"));
    }

    void theJournalShowsNewCaptionsAndListsOnceBothClose()
    {
        // TABELLA has the journal fill its Soggetto combo from the stored list, where ROSSI SPA
        // must appear.
        ScriviVariabile(QStringLiteral("NomeDeiCampi_Combo_Soggetto"), QStringLiteral("TABELLA"));
        F_Contabrio &g = apriGiornale();
        auto *pParametri = in<QPushButton>(g, QStringLiteral("PParametri"));
        QVERIFY(pParametri->isEnabled());
        QTest::mouseClick(pParametri, Qt::LeftButton);
        F_Parametri *f = F_Parametri::aperta();
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        digita(*f, QStringLiteral("Soggetto"), QStringLiteral("Cliente"));
        digita(*f, QStringLiteral("Dare"), QStringLiteral("Spese"));
        GestioneListeVoci &e = apriEditor(*f, QStringLiteral("ApriTabellaSoggetto"));
        inserisci(e, QStringLiteral("ROSSI SPA"));
        clic(e, QStringLiteral("Registra"));
        // The captions window closes before the editor; the journal rereads only once both are
        // closed.
        clic(*f, QStringLiteral("Esci"));
        clic(e, QStringLiteral("Fine"));
        QTRY_VERIFY(!GestioneListeVoci::aperta() && !F_Parametri::aperta());
        g.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        // The journal shows the caption in its label with a colon added; the check retries until
        // it has reread.
        QTRY_COMPARE(in<QLabel>(g, QStringLiteral("L_soggetto"))->text(),
                     QStringLiteral("Cliente:"));
        QCOMPARE(in<QLineEdit>(g, QStringLiteral("ll_dare"))->text(), QStringLiteral("Spese"));
        auto *soggetti = in<QComboBox>(g, QStringLiteral("Soggetto"));
        QVERIFY(soggetti->findText(QStringLiteral("ROSSI SPA")) >= 0);
        // The reread clears the flag raised on closing.
        QVERIFY(!ParametriDaRileggere);
    }
};

CONTABRIO_QTEST_MAIN(TestParametri)
#include "tst_parametri.moc"
