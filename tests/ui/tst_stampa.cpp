/*
 * Drives the journal window's print controls against a prepared archive and checks what a print
 * asks for, where it goes and how the preview behaves. Each test starts from carica, which builds
 * the archive with a configured printer, swaps in a fixed list of installed printers and shows the
 * journal. registraRichieste then replaces the report generator with a recorder, so a click on
 * Command1 fills m_richieste instead of opening a preview. init and cleanup work as a pair: the
 * printer list, the generator hook and any preview left open are reset, so none of them carries
 * into the next test. One test prints for real through a CUPS queue named PDF and reads the
 * produced file back.
 */
#include "archive/RecordConfigurazione.h"
#include "journal/F_Contabrio.h"
#include "journal/ImpostazioniGiornale.h"
#include "journal/StampaGrafico.h"
#include "journal/stampa/StampaGen.h"
#include "shared/Configurazione.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/db/Database.h"
#include "shared/ui/AnteprimaStampa.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"
#include "support/TestoPdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include <vector>

namespace {

// Builds the test archive at percorso and optionally adds movimentiInPiu movements in series
// before the version is recorded. It then inserts one Configurazioni row that names stampante as
// prnDocs, with heading and logo off. Last, it stores the captions for date, expense and income as
// settings; theRequestForAPartyWithIncomeOnly checks that Spese comes back as NomeCampoDare.
void prepara(const QString &percorso, const QString &stampante, int movimentiInPiu)
{
    creaArchivioDiProva(percorso);
    // Zero or a negative count adds nothing; the preview test passes 400 so that the report runs
    // to more than five pages.
    if (movimentiInPiu > 0)
        aggiungiMovimentiInSerie(percorso, movimentiInPiu);
    memorizzaVersione(percorso);
    db::Database a = db::Database::apri(percorso);
    // The printer name is bound as a parameter, so a name holding a quote needs no escaping in the
    // SQL.
    a.esegui(QStringLiteral("INSERT INTO Configurazioni (prnDocs, VisualizzaIntestazione, "
                            "VisualizzaLogo) VALUES (?, 0, 0)"),
             {stampante});
    a.chiudi();
    ScriviVariabile(Chiavi::NomeDeiCampi_Data, QStringLiteral("Giorno"));
    ScriviVariabile(Chiavi::NomeDeiCampi_Dare, QStringLiteral("Spese"));
    ScriviVariabile(Chiavi::NomeDeiCampi_Avere, QStringLiteral("Incassi"));
}

// Returns one string per selected column, in the order of the SELECT, from the record the
// recordset is on when opened; on the prepared archive that is the row prepara inserted.
QStringList didascalieMemorizzate(const QString &percorso)
{
    db::Database a = db::Database::apri(percorso);
    db::Recordset rs = a.apriRecordset(
        QStringLiteral("SELECT Data, Descrizione, Tipo, Soggetto, TipologiaConto, DataCompetenza, "
                       "Dare, Avere FROM Configurazioni"));
    QStringList d;
    for (const QString &c : rs.nomiCampi())
        d.append(rs.campo(c).toString());
    a.chiudi();
    return d;
}

// Always works on PercorsoArchivio, not on a path argument, and closes the archive before
// returning, so the change is on disk when the journal next reads it.
void scriviMovimento(const QString &sql, const QVariantList &valori)
{
    db::Database a = db::Database::apri(PercorsoArchivio);
    a.esegui(sql, valori);
    a.chiudi();
}

// Returns the first visible top-level AnteprimaStampa, or nullptr; a hidden preview left from an
// earlier click is skipped.
AnteprimaStampa *anteprimaAperta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = qobject_cast<AnteprimaStampa *>(w); a && a->isVisible())
            return a;
    return nullptr;
}

} // namespace

// m_richieste keeps every request the recorder hook receives, in click order, and init empties it.
class TestStampa : public ProvaGiornale<> {
    Q_OBJECT

    std::vector<RichiestaReport> m_richieste;

    // A journal loaded on an archive whose configured printer is `stampante`, among the
    // printers `installate`.
    void carica(const QString &stampante, const QStringList &installate, int movimentiInPiu = 0)
    {
        // The archive and the printer list are in place before F_Contabrio::mostra, so the window
        // reads the configured printer and the installed list as it opens.
        prepara(PercorsoArchivio, stampante, movimentiInPiu);
        // The lambda captures installate by value, so the list outlives this call; cleanup puts
        // back the default with an empty function.
        Stampanti::impostaElenco([installate] { return installate; });
        F_Contabrio &g = *F_Contabrio::mostra();
        QVERIFY(QTest::qWaitForWindowActive(&g));
    }
    void registraRichieste()
    {
        // Each request is copied into m_richieste and an empty optional is returned. With this
        // hook in place no real preview opens, so the tests that need the preview window do not
        // call this.
        StampaGen::imposta([this](const RichiestaReport &r, QWidget *) {
            m_richieste.push_back(r);
            return std::optional<QString>();
        });
    }

private slots:
    void init()
    {
        // The fixture opens first, then the recorded requests of the previous test are dropped.
        apriProva();
        m_richieste.clear();
    }
    void cleanup()
    {
        chiudiProva();
        // Every AnteprimaStampa top-level is deleted, visible or not, before the hooks are reset,
        // so the next test starts with no preview and with the real generator and printer list.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<AnteprimaStampa *>(w))
                delete w;
        StampaGen::imposta({});
        Stampanti::impostaElenco({});
    }

    void theTooltipNamesTheConfiguredPrinter()
    {
        // Ufficio is configured and installed, so both the tooltip and the accessible description
        // name it.
        carica(QStringLiteral("Ufficio"), {QStringLiteral("PDF"), QStringLiteral("Ufficio")});
        QCOMPARE(controllo(QStringLiteral("Command1"))->toolTip(),
                 QStringLiteral("Stampa con Ufficio"));
        QCOMPARE(controllo(QStringLiteral("Command1"))->accessibleDescription(),
                 QStringLiteral("Stampa con Ufficio"));
        QVERIFY(controllo(QStringLiteral("ConAnteprima"))->isVisible());
        QCOMPARE(controllo<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("S"));
    }

    void theRequestForAPartyWithIncomeOnly()
    {
        carica(QStringLiteral("Ufficio"), {QStringLiteral("PDF"), QStringLiteral("Ufficio")});
        registraRichieste();
        QLineEdit &soggetto = *controllo<QComboBox>(QStringLiteral("SoggettoRic"))->lineEdit();
        // The click gives the combo's line edit the focus, so the typed name goes into the box as
        // a user's would.
        QTest::mouseClick(&soggetto, Qt::LeftButton);
        QTest::keyClicks(&soggetto, QStringLiteral("Bar dell'Angolo"));
        clic(QStringLiteral("SoloEntrate"));
        // With the year empty, the selection formula below holds no year term.
        controllo<QComboBox>(QStringLiteral("AnnoRif"))->setEditText(QString());
        clic(QStringLiteral("Command1"));

        // One click gives exactly one request.
        QCOMPARE(m_richieste.size(), size_t(1));
        const RichiestaReport &r = m_richieste.front();
        QCOMPARE(r.fileReport, QStringLiteral("stampa.rpt"));
        QCOMPARE(r.fileDati[0], PercorsoArchivio);
        QCOMPARE(r.fileDati[1], PercorsoArchivio);
        // The apostrophe of the party is doubled inside the selection formula's quoted string,
        // while the soggetto parameter below keeps it single.
        QCOMPARE(r.formulaSelezione,
                 QStringLiteral(" {TabellaMovimenti.indice} > 0  and  {TabellaMovimenti.soggetto} "
                                "= 'Bar dell''Angolo'  and {TabellaMovimenti.avere} <> 0 and "
                                "{TabellaMovimenti.dare} = 0  and {TabellaMovimenti.nascosto} = "
                                "false "));
        QCOMPARE(r.campiOrdinamento[0], QStringLiteral("-{TabellaMovimenti.data}"));
        QCOMPARE(r.campiOrdinamento[1], QStringLiteral("-{TabellaMovimenti.indice} "));
        // The expected TotDifferenza is built from the window's own label and balance text, in
        // brackets, so it matches whatever the window shows.
        const QString saldo = controllo<QLineEdit>(QStringLiteral("ll_saldo"))->text() +
                              controllo<QLineEdit>(QStringLiteral("Differenza"))->text();
        const std::array<QString, 9> parametri{
            QStringLiteral("Dadata;;TRUE"),
            QStringLiteral("adata;;TRUE"),
            QStringLiteral("Tipo;;TRUE"),
            QStringLiteral("soggetto;Bar dell'Angolo;TRUE"),
            QStringLiteral("Tipologia;;TRUE"),
            QStringLiteral("VisualizzaLogoIntestazione;0;TRUE"),
            QStringLiteral("DaDataCom;;TRUE"),
            QStringLiteral("aDataCom;;TRUE"),
            QStringLiteral("TotDifferenza;(") + saldo + QStringLiteral(");TRUE"),
        };
        // Only the first nine parameters are compared; any entry after them is not checked.
        for (size_t i = 0; i < parametri.size(); ++i)
            QCOMPARE(r.parametri[i], parametri[i]);
        QVERIFY(r.stampante);
        QCOMPARE(r.stampante->nomeDispositivo, QStringLiteral("Ufficio"));
        QCOMPARE(r.destinazione, DestinazioneAnteprima);
        QCOMPARE(r.azione, AzioneEsegui);
        // The print also sets the program's current printer; theChartGoesWhereTheJournalsPrintWent
        // relies on this.
        QCOMPARE(StampanteCorrente, QStringLiteral("Ufficio"));
        // The captions went into the record first; the competence date is not in use.
        QCOMPARE(didascalieMemorizzate(PercorsoArchivio),
                 (QStringList{NomeCampoData, NomeCampoDescrizione, NomeCampoTipo, NomeCampoSoggetto,
                              NomeCampoTipologiaConto, QString(), NomeCampoDare, NomeCampoAvere}));
        QCOMPARE(NomeCampoDare, QStringLiteral("Spese"));
    }

    // The program has one current printer: once the journal's print went to the configured one,
    // a chart goes there too after another printer, not installed, is configured.
    void theChartGoesWhereTheJournalsPrintWent()
    {
        carica(QStringLiteral("Ufficio"), {QStringLiteral("PDF"), QStringLiteral("Ufficio")});
        registraRichieste();
        clic(QStringLiteral("Command1"));
        // The save is expected to return an empty or false value when it succeeds, hence the
        // negation.
        QVERIFY(!SalvaConfigurazione(PercorsoArchivio,
                                     {{QStringLiteral("prnDocs"), QStringLiteral("Altrove")}}, {}));
        // Altrove is not in the installed list, so after the reload no printer is available; the
        // chart still names Ufficio, the printer the print at Command1 made current.
        CaricaStampanteConfigurata();
        QVERIFY(!StampanteDisponibile);
        QCOMPARE(StampanteDelGrafico(), QStringLiteral("Ufficio"));
    }

    void aPrinterNotInstalledIsNotNamed()
    {
        // Altrove is configured, but only PDF is installed: the request carries no printer, and no
        // message is shown for that.
        carica(QStringLiteral("Altrove"), {QStringLiteral("PDF")});
        registraRichieste();
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.size(), size_t(1));
        QVERIFY(!m_richieste.front().stampante);
        QVERIFY(m_messaggi->mostrati.isEmpty());
    }

    void theOptionPairIsStoredOnMouseRelease()
    {
        carica(QString(), {});
        registraRichieste();
        // clic sends a press and a release; the choice is stored as -1 for the chosen option and 0
        // for the other.
        clic(QStringLiteral("Diretta"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Diretta), QStringLiteral("-1"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_ConAnteprima), QStringLiteral("0"));
        clic(QStringLiteral("Command1"));
        // Diretta sends the print straight to the printer instead of the preview.
        QCOMPARE(m_richieste.back().destinazione, DestinazioneStampante);
        clic(QStringLiteral("ConAnteprima"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Diretta), QStringLiteral("0"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_ConAnteprima), QStringLiteral("-1"));
    }

    void withNeitherOptionThePrintGoesToThePreview()
    {
        carica(QString(), {});
        // As the load leaves the pair when neither flag is stored as true.
        for (const char *nome : {"ConAnteprima", "Diretta"}) {
            auto *o = controllo<QRadioButton>(QString::fromLatin1(nome));
            // A radio button in an exclusive group cannot be unchecked while autoExclusive is on;
            // it is turned off only for the uncheck and then restored, so the pair behaves as
            // usual afterwards.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        registraRichieste();
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.back().destinazione, DestinazioneAnteprima);
        // The print checks ConAnteprima in the window as it goes to the preview.
        QVERIFY(controllo<QRadioButton>(QStringLiteral("ConAnteprima"))->isChecked());
        // Selected in the window, not in the settings.
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_ConAnteprima), QString());
    }

    void aFailedCaptionWriteIsReportedAndNothingPrints()
    {
        carica(QString(), {});
        registraRichieste();
        const QString prima = NomeCampoData;
        // A 300-character caption is meant to make the write of the captions fail; the old caption
        // is restored right after the click, so the second click at the end succeeds.
        NomeCampoData = QString(300, QLatin1Char('x'));
        clic(QStringLiteral("Command1"));
        NomeCampoData = prima;
        QVERIFY(m_richieste.empty());
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        // The single message says the print was not run, and the first click produced no request.
        QVERIFY(m_messaggi->mostrati.front().contains(QStringLiteral("non è stata eseguita")));
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.size(), size_t(1));
    }

    void thePreviewOpensOnItsFirstPageAndPaintsOnlyWhatComesIntoView()
    {
        // The 400 extra movements, with the year cleared, make the report run to many pages.
        carica(QString(), {}, 400);
        controllo<QComboBox>(QStringLiteral("AnnoRif"))->setEditText(QString());
        clic(QStringLiteral("Command1"));
        AnteprimaStampa *anteprima = anteprimaAperta();
        QVERIFY(anteprima);
        QVERIFY(m_messaggi->mostrati.isEmpty());
        // The preview opens on page 0 with exactly one page painted; later pages are painted only
        // once shown.
        QCOMPARE(anteprima->paginaCorrente(), 0);
        QCOMPARE(anteprima->pagineDisegnate(), 1);
        const QString totale =
            trovaControllo<QLabel>(*anteprima, QStringLiteral("TotalePagine"))->text();
        QVERIFY(totale.startsWith(QStringLiteral("di ")));
        // The label reads "di N", and mid(3) skips the "di " to get N.
        const int pagine = totale.mid(3).toInt();
        QVERIFY(pagine > 5);
        ::clic(*anteprima, QStringLiteral("UltimaPagina"));
        QCOMPARE(anteprima->paginaCorrente(), pagine - 1);
        QCOMPARE(anteprima->pagineDisegnate(), 2);
        ::clic(*anteprima, QStringLiteral("PaginaPrecedente"));
        QCOMPARE(anteprima->paginaCorrente(), pagine - 2);
        QCOMPARE(anteprima->pagineDisegnate(), 3);
    }

    // The preview: its print button, Escape, its size -----------------------------------------

    void thePreviewPrintsWhatItShowsOnTheConfiguredPrinter()
    {
        // Runs only where a CUPS queue named PDF exists; elsewhere the test is skipped.
        if (!QPrinterInfo::availablePrinterNames().contains(QStringLiteral("PDF")))
            QSKIP("no CUPS queue named PDF");
        const QString cartella = CartellaCupsPdf();
        QVERIFY(!cartella.isEmpty());
        carica(QStringLiteral("PDF"), {QStringLiteral("PDF")});
        // A marker made from the current milliseconds, so a PDF left from an earlier run cannot
        // match it.
        const QString segno = QStringLiteral("Segno%1").arg(QDateTime::currentMSecsSinceEpoch());
        scriviMovimento(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, "
                                       "Dare) VALUES (date('now'), ?, 'CASSA', 12.5)"),
                        {segno});
        controllo<QComboBox>(QStringLiteral("AnnoRif"))->setEditText(QString());
        clic(QStringLiteral("Command1"));
        AnteprimaStampa *anteprima = anteprimaAperta();
        QVERIFY(anteprima);
        auto *stampa = trovaControllo<QPushButton>(*anteprima, QStringLiteral("StampaAnteprima"));
        QCOMPARE(stampa->text(), QStringLiteral("Stampa"));
        QCOMPARE(stampa->toolTip(), QStringLiteral("Stampa con PDF"));

        // Changed meanwhile: the print still shows what the preview was opened on.
        scriviMovimento(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Descrizione = ?"),
                        {segno});
        // Files modified before this moment, less one second of margin on the file times, are
        // skipped in the search below.
        const QDateTime inizio = QDateTime::currentDateTime().addSecs(-1);
        QTest::mouseClick(stampa, Qt::LeftButton);
        QVERIFY(m_messaggi->mostrati.isEmpty());

        QString testo;
        QElapsedTimer attesa;
        attesa.start();
        // Polls every 300 ms for up to 90 s. Each new PDF is read as text, and the one holding the
        // marker is kept and then deleted from the output folder.
        while (!testo.contains(segno) && attesa.elapsed() < 90000) {
            QTest::qWait(300);
            for (const QFileInfo &f :
                 QDir(cartella).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
                if (f.lastModified() < inizio)
                    continue;
                const QString letto = TestoPdf(f.filePath());
                if (letto.contains(segno)) {
                    testo = letto;
                    QFile::remove(f.filePath());
                }
            }
        }
        QVERIFY2(testo.contains(segno), "cups-pdf wrote no page with the movement shown");
        // The amount 12.5 is written as 12,50 in the printed page.
        QVERIFY(testo.contains(QStringLiteral("12,50")));
        QVERIFY(testo.contains(QStringLiteral("Pagina 1 di ")));
        // Printing from the preview leaves the preview open.
        QVERIFY(anteprima->isVisible());
    }

    void escapeClosesThePreview()
    {
        carica(QString(), {});
        clic(QStringLiteral("Command1"));
        // The QPointer turns null only when the preview is deleted, so the wait below needs Escape
        // to destroy the window, not just hide it.
        QPointer<AnteprimaStampa> anteprima = anteprimaAperta();
        QVERIFY(anteprima);
        auto *numero = trovaControllo<QLineEdit>(*anteprima, QStringLiteral("NumeroPagina"));
        numero->setFocus();
        // Escape is sent to the page-number box, which has the focus.
        QTest::keyClick(numero, Qt::Key_Escape);
        QTRY_VERIFY(anteprima.isNull());
    }

    // The test screen is smaller than the page at its real size, as a laptop's is.
    void thePreviewFitsTheScreen()
    {
        carica(QString(), {});
        clic(QStringLiteral("Command1"));
        AnteprimaStampa *anteprima = anteprimaAperta();
        QVERIFY(anteprima);
        const QRect libero = anteprima->screen()->availableGeometry();
        // The check below says something only on a screen smaller than 1180x900.
        QVERIFY(libero.width() < 1180 || libero.height() < 900);
        QVERIFY2(libero.contains(anteprima->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(anteprima->width())
                                .arg(anteprima->height())
                                .arg(libero.width())
                                .arg(libero.height())));
        // Its controls are all there: none is pushed past the edge.
        for (const char *nome : {"StampaAnteprima", "ChiudiAnteprima", "UltimaPagina"}) {
            QWidget *w = trovaControllo(*anteprima, QString::fromLatin1(nome));
            // Each control's rectangle, mapped into the preview's coordinates, must lie inside the
            // preview.
            QVERIFY2(anteprima->rect().contains(QRect(w->mapTo(anteprima, QPoint()), w->size())),
                     nome);
        }
    }

    void aWindowTakesTheRoomTheScreenHas_data()
    {
        QTest::addColumn<QRect>("libero");
        // Worked example, wide screen: the window plus its frame is 1188x940. Centred in
        // 1920x1040, that gives x = (1920-1188)/2 + 4 = 370 and y = (1040-940)/2 + 36 = 86.
        QTest::addColumn<QRect>("attesa");
        // With a frame of 4, 36, 4, 4 pixels around the window.
        QTest::newRow("wide screen") << QRect(0, 0, 1920, 1040) << QRect(370, 86, 1180, 900);
        // The height 900 + 40 does not fit in 738, so the window takes 738 - 40 = 698 and lies at
        // the top, at y 36. The width is still centred: (1366-1188)/2 + 4 = 93.
        QTest::newRow("1366x768, panel at the bottom")
            << QRect(0, 0, 1366, 738) << QRect(93, 36, 1180, 698);
        // The same height rule, from a top of 32: y = 32 + 36 = 68 and height 736 - 40 = 696.
        QTest::newRow("panel at the top") << QRect(0, 32, 1366, 736) << QRect(93, 68, 1180, 696);
        // Neither side fits: the width is 1024 - 8 = 1016 at x 4, and the height is 600 - 40 = 560
        // at y 36.
        QTest::newRow("narrow") << QRect(0, 0, 1024, 600) << QRect(4, 36, 1016, 560);
        // The screen's origin is added: x = 1920 + (1280-1188)/2 + 4 = 1970 and y = (1024-940)/2 +
        // 36 = 78.
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QRect(1970, 78, 1180, 900);
    }
    void aWindowTakesTheRoomTheScreenHas()
    {
        QFETCH(QRect, libero);
        QFETCH(QRect, attesa);
        const QMargins cornice(4, 36, 4, 4);
        const QRect r = GeometriaNelloSchermo(QSize(1180, 900), libero, cornice);
        QCOMPARE(r, attesa);
        // The window with its frame must stay inside the free area in every row.
        QVERIFY(libero.contains(r.marginsAdded(cornice)));
    }

    void aPrintThatCannotRunEndsWithAMessageAndAUsableWindow()
    {
        // The system knows the configured printer, CUPS does not.
        carica(QStringLiteral("Fantasma"), {QStringLiteral("Fantasma")});
        // The first print goes through the real generator, since the recorder is set only
        // afterwards.
        clic(QStringLiteral("Diretta"));
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        // After the failure Command1 is enabled again, and the next click makes a request.
        QVERIFY(controllo(QStringLiteral("Command1"))->isEnabled());
        registraRichieste();
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.size(), size_t(1));
    }
};

CONTABRIO_QTEST_MAIN(TestStampa)
#include "tst_stampa.moc"
