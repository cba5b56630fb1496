/*
 * Drives the journal window's monthly chart through its buttons, combo box and check boxes, then
 * reads back what the chart holds: values series by series, names, colours, and an offscreen
 * picture scanned for given colours. Each test starts from an archive of four movements over this
 * year and the last, one of them hidden. Each test loads the journal itself, so it can write
 * settings first. Command4 and Command5 step the year forward and back and redraw, and clicking
 * Command4 then Command5 is how several tests draw the current year. The last two tests print a
 * picture through StampaImmagine, once to a PDF that is read back with pdfimages and once to a
 * folder that cannot be opened.
 */
#include "journal/F_Contabrio.h"
#include "journal/GraficoMensile.h"
#include "journal/StampaGrafico.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

int annoCorrente()
{
    // Taken from the clock: the chart's year labels open on it, so the expected years are
    // computed, not fixed.
    return QDate::currentDate().year();
}

// Movements of this year and the last, the years the chart opens on.
//  # Data              Dare  Avere  Nascosto
//  1 <year>-02-10      40    0      no
//  2 <year>-03-05      0     25     yes
//  3 <year>-03-31      5     0      no
//  4 <last year>-01-01 0     70     no
void creaArchivioGrafico(const QString &percorso)
{
    creaArchivioCompleto(percorso);
    memorizzaVersione(percorso);
    db::Database a = db::Database::apri(percorso);
    // Nascosto -1 marks a hidden movement and 0 a shown one; Tipo is left unset.
    const auto aggiungi = [&](int anno, const char *giorno, double dare, double avere,
                              int nascosto) {
        a.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Dare, Avere, "
                                "Nascosto) VALUES (?, 'Prova', ?, ?, ?)"),
                 {QString::number(anno) + QLatin1String(giorno), dare, avere, nascosto});
    };
    aggiungi(annoCorrente(), "-02-10", 40, 0, 0);
    // Hidden, yet the single-year tests expect it in March's income.
    aggiungi(annoCorrente(), "-03-05", 0, 25, -1);
    aggiungi(annoCorrente(), "-03-31", 5, 0, 0);
    aggiungi(annoCorrente() - 1, "-01-01", 0, 70, 0);
    a.chiudi();
}

// A series' twelve months as the chart holds them; a series without values is empty.
using Valori = QList<QList<double>>;

// Returns twelve zeros with the given 1-based months set. For example, mesi({{2, 40}, {3, 5}})
// gives 40 at index 1, 5 at index 2 and 0 elsewhere. mesi({}) is twelve zeros, a series drawn with
// nothing in it, unlike an empty list, which is a series given no values. Months must be 1 to 12,
// and a repeated month keeps its last value.
QList<double> mesi(std::initializer_list<std::pair<int, double>> valori)
{
    QList<double> m(12, 0.0);
    for (const auto &[mese, v] : valori)
        m[mese - 1] = v;
    return m;
}

bool contieneColore(const QImage &immagine, const QColor &colore)
{
    // Needs one pixel of exactly that colour, alpha included; near-matches at antialiased edges do
    // not count. The scan goes row by row, stops at the first match, and gives false on an empty
    // image.
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            if (immagine.pixel(x, y) == colore.rgb())
                return true;
    return false;
}

// The colour of the depth behind a red bar or line.
const QColor RossoProfondita = QColor(Qt::red).darker(160);

} // namespace

class TestGrafico : public ProvaGiornale<> {
    Q_OBJECT

private:
    // The chart control named "Grafico", seen as GraficoMensile.
    GraficoMensile &grafico() { return *controllo<GraficoMensile>(QStringLiteral("Grafico")); }

    // Loads the journal and opens the chart frame.
    void apriGrafico()
    {
        carica();
        clic(QStringLiteral("Command6"));
    }

    // The values the chart was given, series by series.
    Valori valori()
    {
        Valori v;
        // Walks the series in the chart's order. A bar series gives one list per bar set, a line
        // series gives one list of y values, and any other kind gives nothing. So Valori(4), four
        // empty lists, means four series with no values.
        for (QAbstractSeries *s : grafico().chart()->series()) {
            if (auto *barre = qobject_cast<QBarSeries *>(s)) {
                for (QBarSet *insieme : barre->barSets()) {
                    QList<double> serie;
                    for (int m = 0; m < insieme->count(); ++m)
                        serie.append(insieme->at(m));
                    v.append(serie);
                }
            } else if (auto *linea = qobject_cast<QLineSeries *>(s)) {
                QList<double> serie;
                for (const QPointF &p : linea->points())
                    serie.append(p.y());
                v.append(serie);
            }
        }
        return v;
    }
    QStringList nomiSerie()
    {
        QStringList nomi;
        // Bar sets are named by their label, any other series by its name.
        for (QAbstractSeries *s : grafico().chart()->series()) {
            if (auto *barre = qobject_cast<QBarSeries *>(s))
                for (QBarSet *insieme : barre->barSets())
                    nomi.append(insieme->label());
            else
                nomi.append(s->name());
        }
        return nomi;
    }
    QList<QColor> coloriSerie()
    {
        QList<QColor> colori;
        // Bar sets report their colour, line series their pen's colour; other kinds are skipped.
        for (QAbstractSeries *s : grafico().chart()->series()) {
            if (auto *barre = qobject_cast<QBarSeries *>(s))
                for (QBarSet *insieme : barre->barSets())
                    colori.append(insieme->color());
            else if (auto *linea = qobject_cast<QLineSeries *>(s))
                colori.append(linea->pen().color());
        }
        return colori;
    }
    // True only when the widget and all its ancestors are shown, so a control inside a hidden
    // frame reads false.
    bool visibile(const QString &nome) { return controllo(nome)->isVisible(); }

private slots:
    void init()
    {
        apriProva();
        // The journal is not loaded here: each test loads it, some after writing settings.
        creaArchivioGrafico(PercorsoArchivio);
    }
    void cleanup() { chiudiProva(); }

    void ilPulsanteMostraENascondeLaCorniceSenzaRidisegnare()
    {
        carica();
        auto *pulsante = controllo<QPushButton>(QStringLiteral("Command6"));
        QCOMPARE(pulsante->text(), QStringLiteral(" Grafico"));
        QCOMPARE(pulsante->toolTip(), QStringLiteral("GRAFICO STATISTICHE"));
        QVERIFY(!visibile(QStringLiteral("FrameGrafico")));

        clic(QStringLiteral("Command6"));
        QVERIFY(visibile(QStringLiteral("FrameGrafico")));
        // 1850 twips at 15 twips a pixel: 1850 / 15 = 123 in integer division.
        QCOMPARE(controllo(QStringLiteral("FrameGrafico"))->pos(), QPoint(0, 1850 / 15));
        QCOMPARE(pulsante->text(), QStringLiteral("Chiudi"));
        QCOMPARE(pulsante->accessibleName(), QStringLiteral("Chiudi"));
        // The single-year controls show; the comparison waits for its switch.
        QVERIFY(visibile(QStringLiteral("FrameLegenda")));
        QVERIFY(visibile(QStringLiteral("FrameAnnoRiferimento")));
        QVERIFY(!visibile(QStringLiteral("FrameConfronto")));
        QVERIFY(!visibile(QStringLiteral("AggiornaGrafico")));
        QVERIFY(!visibile(QStringLiteral("Image2")));
        // Opening the frame draws nothing: four series, all empty, and no kind stored yet.
        QCOMPARE(valori(), Valori(4));
        QVERIFY(LeggiVariabile(Chiavi::F_Contabrio_TipoGrafico).isEmpty());

        clic(QStringLiteral("Command6"));
        QVERIFY(!visibile(QStringLiteral("FrameGrafico")));
        // The caption comes back without the leading space it had at load.
        QCOMPARE(pulsante->text(), QStringLiteral("Grafico"));
    }

    // Every box of the totals line stays in sight, whole, while the chart is shown.
    void laCorniceLasciaScopertaLaRigaDeiTotali()
    {
        apriGrafico();
        QWidget &finestra = giornale();
        QWidget *cornice = controllo(QStringLiteral("FrameGrafico"));
        // The frame's rectangle in window coordinates, the same system the boxes are mapped into
        // below.
        const QRect occupato(cornice->mapTo(&finestra, QPoint()), cornice->size());
        const QWidget *totali = controllo(QStringLiteral("AreaTotali"));
        const QList<QWidget *> caselle = totali->findChildren<QWidget *>();
        // At least nine boxes, so the loop has something to check.
        QVERIFY(caselle.size() >= 9);
        for (const QWidget *c : caselle) {
            if (!c->isVisible())
                continue;
            const QRect r(c->mapTo(&finestra, QPoint()), c->size());
            QVERIFY2(!occupato.intersects(r), qPrintable(c->objectName()));
            // The widget found one pixel in from each box's corner must be the box itself or one
            // of its children, so nothing else is laid over it.
            QWidget *sopra = finestra.childAt(r.topLeft() + QPoint(1, 1));
            QVERIFY2(sopra == c || c->isAncestorOf(sopra), qPrintable(c->objectName()));
        }
        // The chart itself stays inside its frame.
        QVERIFY(cornice->rect().contains(controllo(QStringLiteral("Grafico"))->geometry()));
    }

    void gliAnniPartonoDaQuestoAnnoELaLegendaDaiNomiDeiCampi()
    {
        ScriviVariabile(Chiavi::NomeDeiCampi_Dare, QStringLiteral("SPESE"));
        ScriviVariabile(Chiavi::NomeDeiCampi_Avere, QStringLiteral("INCASSI"));
        apriGrafico();
        const QString anno = QString::number(annoCorrente());
        // All five year labels, the single year's and the comparison's, start on this year.
        for (const char *nome : {"Anno", "Anno1", "Anno2", "Anno3", "Anno4"})
            QCOMPARE(controllo<QLabel>(QLatin1String(nome))->text(), anno);
        QVERIFY(controllo<QRadioButton>(QStringLiteral("Entrate"))->isChecked());
        QVERIFY(!controllo<QAbstractButton>(QStringLiteral("AbilitaConfrontoAnni"))->isChecked());
        // The legend captions are the Dare and Avere field names written before the load.
        QCOMPARE(controllo<QLabel>(QStringLiteral("Lab_uscite"))->text(), QStringLiteral("SPESE"));
        QCOMPARE(controllo<QLabel>(QStringLiteral("Lab_entrate"))->text(),
                 QStringLiteral("INCASSI"));
        QCOMPARE(controllo<QLabel>(QStringLiteral("Lab_entrate"))->accessibleName(),
                 QStringLiteral("INCASSI"));
    }

    // The year buttons move their year and redraw the single-year chart: expense red, income
    // green, hidden movements counted, the chart's own legend hidden beside the frame's.
    void annoSingoloConIPulsantiDellAnno()
    {
        apriGrafico();
        // Command5 steps back to last year: no expense, the 70 of income in January, and the last
        // two series present but empty.
        clic(QStringLiteral("Command5"));
        QCOMPARE(controllo<QLabel>(QStringLiteral("Anno"))->text(),
                 QString::number(annoCorrente() - 1));
        QCOMPARE(valori(), (Valori{mesi({}), mesi({{1, 70}}), {}, {}}));

        // Command4 steps forward again: 40 and 5 of expense in February and March, and the hidden
        // 25 in March's income.
        clic(QStringLiteral("Command4"));
        QCOMPARE(valori(), (Valori{mesi({{2, 40}, {3, 5}}), mesi({{3, 25}}), {}, {}}));
        // There are four colours even for a single year; red and green belong to the two series
        // drawn.
        QCOMPARE(coloriSerie(), (QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::yellow}));
        QVERIFY(!grafico().chart()->legend()->isVisible());
        QVERIFY(grafico().isVisible());
        const QImage immagine = grafico().immagine();
        QVERIFY(contieneColore(immagine, Qt::red));
        QVERIFY(contieneColore(immagine, Qt::green));
        // No depth colour here, because the default kind, Isogramma, is flat.
        QVERIFY(!contieneColore(immagine, RossoProfondita));
        // The redraw stores the kind it draws.
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_TipoGrafico), QStringLiteral("Isogramma"));
    }

    void ilConfrontoSegueIlMouseNonLaTastiera()
    {
        apriGrafico();
        const QString anno = QString::number(annoCorrente());
        clic(QStringLiteral("AbilitaConfrontoAnni"));
        QVERIFY(!visibile(QStringLiteral("FrameLegenda")));
        QVERIFY(!visibile(QStringLiteral("FrameAnnoRiferimento")));
        QVERIFY(visibile(QStringLiteral("FrameConfronto")));
        QVERIFY(grafico().chart()->legend()->isVisible());
        // No year ticked: no values, and the legend lists the four years.
        QCOMPARE(valori(), Valori(4));
        QCOMPARE(nomiSerie(), QStringList(4, anno));

        // Command8 steps the first comparison year back to last year, as the series names below
        // show.
        clic(QStringLiteral("Command8"));
        clic(QStringLiteral("AbilitaAnno1"));
        clic(QStringLiteral("AbilitaAnno2"));
        // Income by default: last year's 70 in January and this year's hidden 25 in March. The
        // unticked third and fourth years stay empty.
        QCOMPARE(valori(), (Valori{mesi({{1, 70}}), mesi({{3, 25}}), {}, {}}));
        QCOMPARE(nomiSerie(), (QStringList{QString::number(annoCorrente() - 1), anno, anno, anno}));

        // Uscite switches to expense. Last year had none, so its series is twelve zeros, not an
        // empty list.
        clic(QStringLiteral("Uscite"));
        QCOMPARE(valori(), (Valori{mesi({}), mesi({{2, 40}, {3, 5}}), {}, {}}));

        // Ticked with the keyboard: nothing is redrawn until a mouse release.
        auto *terzo = controllo<QCheckBox>(QStringLiteral("AbilitaAnno3"));
        terzo->setFocus();
        QTest::keyClick(terzo, Qt::Key_Space);
        QVERIFY(terzo->isChecked());
        QCOMPARE(valori(), (Valori{mesi({}), mesi({{2, 40}, {3, 5}}), {}, {}}));
        // Command12 steps the third year forward and redraws, this time taking the keyboard tick
        // into account. Next year has no movements, so its series is twelve zeros.
        clic(QStringLiteral("Command12"));
        QCOMPARE(controllo<QLabel>(QStringLiteral("Anno3"))->text(),
                 QString::number(annoCorrente() + 1));
        QCOMPARE(valori(), (Valori{mesi({}), mesi({{2, 40}, {3, 5}}), mesi({}), {}}));

        // Back to the single year with the keyboard leaves the frames as they are.
        auto *confronto = controllo<QAbstractButton>(QStringLiteral("AbilitaConfrontoAnni"));
        confronto->setFocus();
        QTest::keyClick(confronto, Qt::Key_Space);
        // Space unticks the switch, yet the comparison frame stays shown.
        QVERIFY(!confronto->isChecked());
        QVERIFY(visibile(QStringLiteral("FrameConfronto")));
        clic(QStringLiteral("AbilitaConfrontoAnni"));
        // A mouse click ticks the switch again, and the frame's visibility follows it.
        QVERIFY(visibile(QStringLiteral("FrameConfronto")) == confronto->isChecked());
    }

    void iQuattroTipiSiScelgonoDallElencoESiMemorizzano_data()
    {
        // voce is the kind's index in TestiTipiGrafico and the number of Down presses from the
        // first entry. linee says whether the first series is a line, and treD whether the depth
        // colour shows. Index 0, Isogramma, is the default the single-year test draws.
        QTest::addColumn<int>("voce");
        QTest::addColumn<bool>("linee");
        QTest::addColumn<bool>("treD");
        QTest::newRow("Isogramma 3D") << 1 << false << true;
        QTest::newRow("Linee") << 2 << true << false;
        QTest::newRow("Linee 3D") << 3 << true << true;
    }
    void iQuattroTipiSiScelgonoDallElencoESiMemorizzano()
    {
        QFETCH(int, voce);
        QFETCH(bool, linee);
        QFETCH(bool, treD);
        apriGrafico();
        // One year forward and back again, so the chart is drawn on this year.
        clic(QStringLiteral("Command4"));
        clic(QStringLiteral("Command5"));
        auto *tipo = controllo<QComboBox>(QStringLiteral("TipoGrafico"));
        tipo->setFocus();
        // Typed letters are discarded; the arrows choose from the list.
        QTest::keyClicks(tipo, QStringLiteral("xyz"));
        QCOMPARE(tipo->currentText(), QStringLiteral("Isogramma"));
        for (int i = 0; i < voce; ++i)
            QTest::keyClick(tipo, Qt::Key_Down);
        const QString testo = TestiTipiGrafico().at(voce);
        QCOMPARE(tipo->currentText(), testo);
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_TipoGrafico), testo);
        // TipoDaTesto's result is dereferenced, so the text must name a known kind.
        QCOMPARE(grafico().tipo(), *TipoDaTesto(testo));
        QCOMPARE(qobject_cast<QLineSeries *>(grafico().chart()->series().first()) != nullptr,
                 linee);
        // The values are the same whatever the kind.
        QCOMPARE(valori(), (Valori{mesi({{2, 40}, {3, 5}}), mesi({{3, 25}}), {}, {}}));
        // Drawn offscreen: the expense's red shows in the chart's picture, with a darker depth
        // behind it in the 3D kinds only.
        const QImage immagine = grafico().immagine();
        QVERIFY(contieneColore(immagine, Qt::red));
        // The depth colour shows in the 3D kinds and only there.
        QCOMPARE(contieneColore(immagine, RossoProfondita), treD);
    }

    void ilTipoMemorizzatoTornaAlCaricamento()
    {
        // The kind is stored before the load, so the combo box opens on it.
        ScriviVariabile(Chiavi::F_Contabrio_TipoGrafico, QStringLiteral("Linee 3D"));
        apriGrafico();
        QCOMPARE(controllo<QComboBox>(QStringLiteral("TipoGrafico"))->currentText(),
                 QStringLiteral("Linee 3D"));
        // A single redraw, one year forward, draws with the stored kind.
        clic(QStringLiteral("Command4"));
        QCOMPARE(grafico().tipo(), TipoGrafico::Linee3D);
        QVERIFY(qobject_cast<QLineSeries *>(grafico().chart()->series().first()));
    }

    void ilFiltroDelGiornaleNonRidisegna()
    {
        apriGrafico();
        clic(QStringLiteral("Command4"));
        clic(QStringLiteral("Command5"));
        const Valori prima = valori();
        // Ticking the journal's expense-only filter leaves the drawn values as they were.
        clic(QStringLiteral("SoloUscite"));
        QCOMPARE(valori(), prima);
        // The next redraw follows the tick: the income is all 0.
        clic(QStringLiteral("Command4"));
        clic(QStringLiteral("Command5"));
        QCOMPARE(valori(), (Valori{mesi({{2, 40}, {3, 5}}), mesi({}), {}, {}}));
    }

    void unaStampanteMancanteDaUnMessaggioELaFinestraRestaUsabile()
    {
        // A printer counts as available but is configured with a name no printer has.
        StampanteDisponibile = true;
        StampanteConfigurata = QStringLiteral("Stampante che non esiste");
        apriGrafico();
        clic(QStringLiteral("Command4"));
        // Command7 prints, and the one message shown is the missing printer.
        clic(QStringLiteral("Command7"));
        QCOMPARE(
            m_messaggi->mostrati,
            QStringList{QStringLiteral("NESSUNA STAMPANTE DISPONIBILE PER LA STAMPA DEL GRAFICO")});
        // The chart went to the clipboard and to the hidden picture.
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
        QVERIFY(controllo<QLabel>(QStringLiteral("Image2"))->pixmap().width() > 0);
        clic(QStringLiteral("Command5"));
        // The window still redraws: back to this year, with the same values as before the print.
        QCOMPARE(valori(), (Valori{mesi({{2, 40}, {3, 5}}), mesi({{3, 25}}), {}, {}}));
    }

    // The picture keeps its size on paper: its pixels are scaled to the printer's resolution.
    void ilGraficoStampatoInPdf()
    {
        apriGrafico();
        clic(QStringLiteral("Command4"));
        clic(QStringLiteral("Command5"));
        const QImage immagine = grafico().immagine();
        const QString pdf = m_dir->percorso(QStringLiteral("grafico.pdf"));
        // HighResolution makes the printer work at its own resolution rather than the screen's, so
        // the scaling shows in the PDF.
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdf);
        stampante.setPageSize(QPageSize(QPageSize::A4));
        stampante.setPageOrientation(QPageLayout::Landscape);
        QCOMPARE(StampaImmagine(immagine, stampante), EsitoStampa::Stampata);

        QProcess elenco;
        // If pdfimages cannot start, waitForFinished returns false and the test fails.
        elenco.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(elenco.waitForFinished(10000));
        const QStringList righe =
            QString::fromUtf8(elenco.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(righe.size(), 3); // heading, rule, one image
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        const QStringList campi = righe[2].simplified().split(' ');
        QCOMPARE(campi[0], QStringLiteral("1"));
        // The width in pixels equals the picture's, so the picture is embedded pixel for pixel.
        QCOMPARE(campi[3].toInt(), immagine.width());
        // x-ppi and y-ppi within 2 of 96: the picture covers as much paper as it would at 96 dots
        // an inch, whatever the printer's resolution.
        QVERIFY(qAbs(campi[12].toDouble() - 96) <= 2);
        QVERIFY(qAbs(campi[13].toDouble() - 96) <= 2);
    }

    void unaStampanteCheNonSiApreEUnErrore()
    {
        QImage immagine(100, 100, QImage::Format_RGB32);
        immagine.fill(Qt::green);
        QPrinter stampante;
        stampante.setOutputFormat(QPrinter::PdfFormat);
        // A folder that does not exist, so the PDF cannot be opened.
        stampante.setOutputFileName(QStringLiteral("/cartella-che-non-esiste/grafico.pdf"));
        QCOMPARE(StampaImmagine(immagine, stampante), EsitoStampa::Errore);
        // A null image also gives Errore, here with the same printer.
        QCOMPARE(StampaImmagine(QImage(), stampante), EsitoStampa::Errore);
    }
};

CONTABRIO_QTEST_MAIN(TestGrafico)
#include "tst_grafico.moc"
