/*
 * Builds and runs the chart frame of the journal window: a GraficoMensile with a column of
 * controls on its right. costruisciCorniceGrafico makes the frame and the type list. It then calls
 * costruisciGrafico, which adds the legend, the reference year, the comparison panel through
 * costruisciConfronto, and the wiring through collegaGrafico. Each year step, series checkbox,
 * income/expense choice or comparison switch calls AggiornaGrafico_Click. That call gathers
 * RichiestaDelGrafico, computes the data from PercorsoArchivio and hands it to the chart. Command6
 * shows or hides the frame, and Command7 prints the chart's picture.
 */
#include "F_Contabrio.h"

#include "journal/GraficoMensile.h"
#include "journal/GruppoOpzioni.h"
#include "journal/StampaGrafico.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/EventiControllo.h"
#include "shared/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>

namespace {

// These four values are only ever passed through coloreBgr. They paint the frame, the comparison
// switch and the two legend swatches.
constexpr unsigned int ColoreCornice = 0x00C8D0D4;
constexpr unsigned int ColoreConfronto = 0x00FFC0C0;
constexpr unsigned int Verde = 0x0000FF00;
constexpr unsigned int Rosso = 0x000000FF;

// The column of controls right of the chart, in twips inside the frame.
constexpr int Colonna = 11130;
// With Colonna the column ends at 11130 + 4005 = 15135 twips, inside the frame's 15255-twip width.
constexpr int LarghezzaColonna = 4005;

// The shown text is a placeholder until ImpostaGraficoAlCaricamento writes the current year into
// every year label.
QLabel *etichettaAnno(QWidget &genitore, const QString &nome, const QRect &posto)
{
    QLabel *l = etichetta(genitore, nome, QStringLiteral("2007"), posto);
    l->setFont(arial(14.25, true));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A plain widget filled with one color, used as a legend swatch.
QWidget *campione(QWidget &genitore, const QString &nome, const QColor &colore, const QRect &posto)
{
    auto *c = new QWidget(&genitore);
    nomina(*c, nome);
    c->setGeometry(posto);
    impostaSfondo(*c, colore);
    return c;
}

// Object names of the "+" and "-" buttons of one year row.
struct PulsantiAnno {
    const char *piu;
    const char *meno;
};

// The "+" and "-" beside each comparison year, rows 1 to 4.
constexpr PulsantiAnno PulsantiConfronto[SerieGrafico] = {
    {"Command9", "Command8"},
    {"Command10", "Command11"},
    {"Command12", "Command13"},
    {"Command14", "Command15"},
};

// A year label with its "+" on the left and its "-" on the right, in one row. `riga` tells a
// screen reader which row the buttons move, empty for the single year's.
QLabel *rigaAnno(QWidget &genitore, const QString &nome, const PulsantiAnno &pulsanti, int sinistra,
                 int alto, const QString &riga, QPushButton *&piu, QPushButton *&meno)
{
    // For sinistra 900 this gives "+" at 900–1320, the year at 1320–2520 and "-" at 2520–2940
    // twips, each 420 tall.
    constexpr int Pulsante = 420;
    constexpr int Larghezza = 1200;
    // For row "2" the descriptions read "Anno successivo, riga 2"; the single year's row gets no
    // suffix.
    const QString quale = riga.isEmpty() ? QString() : QStringLiteral(", riga ") + riga;
    piu = pulsante(genitore, QString::fromLatin1(pulsanti.piu), QStringLiteral("+"),
                   inTwip(sinistra, alto, Pulsante, 420));
    impostaDescrizione(*piu, QStringLiteral("Anno successivo") + quale);
    QLabel *anno = etichettaAnno(genitore, nome, inTwip(sinistra + Pulsante, alto, Larghezza, 420));
    meno = pulsante(genitore, QString::fromLatin1(pulsanti.meno), QStringLiteral("-"),
                    inTwip(sinistra + Pulsante + Larghezza, alto, Pulsante, 420));
    impostaDescrizione(*meno, QStringLiteral("Anno precedente") + quale);
    // The buttons come back through the reference parameters, so the caller can bind them to the
    // label returned here.
    return anno;
}

} // namespace

// Building ------------------------------------------------------------------------------------

void F_Contabrio::costruisciCorniceGrafico(QWidget &finestra)
{
    // The chart frame, hidden until the chart is asked for; the load restores its options here.
    m_frameGrafico = new QGroupBox(QStringLiteral("GRAFICO"), &finestra);
    nomina(*m_frameGrafico, QStringLiteral("FrameGrafico"), QStringLiteral("GRAFICO"));
    // Its design height would reach over the totals line under the grid: it stops above it.
    QRect posto = inTwip(0, 1850, 15255, 7515);
    // The design frame would end at 1850 + 7515 twips. Its bottom is pulled up to 60 twips above
    // the top of the totals area, measured in window coordinates.
    posto.setBottom(
        std::min(posto.bottom(), m_areaTotali->mapTo(&finestra, QPoint()).y() - twips(60)));
    m_frameGrafico->setGeometry(posto);
    // Command6_Click shows the frame later.
    m_frameGrafico->hide();

    // The type list is built here but placed by costruisciGrafico, so it must exist before that
    // call. It is editable, but collegaGrafico swallows typed characters.
    m_tipoGrafico = new QComboBox(m_frameGrafico);
    nomina(*m_tipoGrafico, QStringLiteral("TipoGrafico"));
    rendiModificabile(*m_tipoGrafico);
    m_tipoGrafico->addItems(TestiTipiGrafico());
    m_tipoGrafico->setEditText(TestiTipiGrafico().first());

    // The chart's print pair is never shown.
    auto *stampaGrafico = new QWidget(m_frameGrafico);
    nomina(*stampaGrafico, QStringLiteral("OpzioniStampaGrafico"));
    stampaGrafico->hide();
    m_conAnteprimaGr = opzioneGruppo(*stampaGrafico, QStringLiteral("ConAnteprimaGr"),
                                     QStringLiteral("Con Anteprima"), 0, 1540);
    m_direttaGr = opzioneGruppo(*stampaGrafico, QStringLiteral("DirettaGr"),
                                QStringLiteral("Diretta"), 330, 1540);
    // Preview is the default of the hidden print pair.
    m_conAnteprimaGr->setChecked(true);

    // Must follow the creation of m_tipoGrafico, whose geometry costruisciGrafico sets.
    costruisciGrafico(*m_frameGrafico);
}

void F_Contabrio::costruisciGrafico(QGroupBox &frame)
{
    frame.setFont(arial(9, true));
    impostaSfondo(frame, coloreBgr(ColoreCornice));

    // The chart button of the top bar, above the configuration buttons.
    m_command6 = pulsante(*m_areaFiltri, QStringLiteral("Command6"), QStringLiteral(" Grafico"),
                          inTwip(11940, 240, 1650, 600), QStringLiteral("GRAFICO STATISTICHE"));

    m_grafico = new GraficoMensile(&frame);
    nomina(*m_grafico, QStringLiteral("Grafico"));
    // The chart's bottom is clamped to 60 twips above the frame's bottom, since the frame may have
    // been shortened by the totals line.
    QRect posto = inTwip(60, 330, 10965, 7080);
    posto.setBottom(std::min(posto.bottom(), frame.height() - twips(60)));
    m_grafico->setGeometry(posto);
    // The single-year chart has the frame's legend; its own shows in the comparison.
    m_grafico->mostraLegenda(false);

    m_frameLegenda =
        conDidascalia<QGroupBox>(frame, QStringLiteral("FrameLegenda"), QStringLiteral("Legenda"),
                                 inTwip(Colonna, 240, LarghezzaColonna, 1080));
    // The green swatch stands beside ENTRATE and the red one beside USCITE.
    campione(*m_frameLegenda, QStringLiteral("SwatchEntrate"), coloreBgr(Verde),
             inTwip(120, 330, 300, 240));
    m_labEntrate = etichetta(*m_frameLegenda, QStringLiteral("Lab_entrate"),
                             QStringLiteral("ENTRATE"), inTwip(540, 330, 3300, 240));
    campione(*m_frameLegenda, QStringLiteral("SwatchUscite"), coloreBgr(Rosso),
             inTwip(120, 690, 300, 240));
    m_labUscite = etichetta(*m_frameLegenda, QStringLiteral("Lab_uscite"), QStringLiteral("USCITE"),
                            inTwip(540, 690, 3300, 240));

    // The reference year is what the chart shows when comparison is off.
    m_frameAnnoRiferimento = conDidascalia<QGroupBox>(frame, QStringLiteral("FrameAnnoRiferimento"),
                                                      QStringLiteral("Anno"),
                                                      inTwip(Colonna, 1380, LarghezzaColonna, 840));
    // The year and its buttons stand on a plain area of the frame: a screen reader reads what
    // stands right in a frame by the frame's title, "Anno", and not by the year the label shows.
    auto *areaAnno = new QWidget(m_frameAnnoRiferimento);
    nomina(*areaAnno, QStringLiteral("AreaAnno"));
    // The plain area covers the whole frame.
    areaAnno->setGeometry(m_frameAnnoRiferimento->rect());
    QPushButton *piu = nullptr;
    QPushButton *meno = nullptr;
    // An empty row text leaves the buttons' descriptions without a row suffix.
    m_anno = rigaAnno(*areaAnno, QStringLiteral("Anno"), {"Command4", "Command5"}, 900, 300,
                      QString(), piu, meno);
    // Each click moves the year by one step and redraws the chart.
    connect(piu, &QPushButton::clicked, this, [this] { SpostaAnno_Click(*m_anno, 1); });
    connect(meno, &QPushButton::clicked, this, [this] { SpostaAnno_Click(*m_anno, -1); });

    // The comparison panel sits in the same place as the legend and the year frame, and is shown
    // instead of them.
    costruisciConfronto(frame);

    m_abilitaConfrontoAnni = pulsante(frame, QStringLiteral("AbilitaConfrontoAnni"),
                                      QStringLiteral("ABILITA CONFRONTO ANNI"),
                                      inTwip(Colonna, 3900, LarghezzaColonna, 480));
    // Checkable, so AbilitaConfrontoAnni_MouseUp can read the switch state from isChecked.
    m_abilitaConfrontoAnni->setCheckable(true);
    impostaSfondo(*m_abilitaConfrontoAnni, coloreBgr(ColoreConfronto));

    etichetta(frame, QStringLiteral("Label8"), QStringLiteral("TIPO DI GRAFICO"),
              inTwip(Colonna, 4500, LarghezzaColonna, 240));
    // Places the type list built in costruisciCorniceGrafico.
    m_tipoGrafico->setGeometry(inTwip(Colonna, 4770, LarghezzaColonna, 315));

    m_command7 = pulsante(frame, QStringLiteral("Command7"), QStringLiteral("STAMPA GRAFICO"),
                          inTwip(Colonna, 5250, LarghezzaColonna, 480));

    // Holds the chart's picture while it is printed; it lies outside the window.
    m_image2 = new QLabel(&frame);
    nomina(*m_image2, QStringLiteral("Image2"));
    // Far outside the frame and hidden, so the picture set on it at print time never shows.
    m_image2->setGeometry(inTwip(-30000, -30000, 10965, 7080));
    m_image2->hide();

    // The redraw is a button no one can click.
    m_aggiornaGrafico =
        pulsante(frame, QStringLiteral("AggiornaGrafico"), QStringLiteral("Aggiorna Grafico"));
    // Hidden, but its click is still wired to AggiornaGrafico_Click.
    m_aggiornaGrafico->hide();

    collegaGrafico();
}

void F_Contabrio::costruisciConfronto(QGroupBox &frame)
{
    // Starts at the legend's height 240 and reaches 3780 twips, staying above the switch at 3900.
    m_frameConfronto = conDidascalia<QGroupBox>(frame, QStringLiteral("FrameConfronto"), QString(),
                                                inTwip(Colonna, 240, LarghezzaColonna, 3540));
    m_frameConfronto->hide();
    // Rows are 600 twips apart from 120; k = 1 gives a row at 720. The checkbox and swatch sit 90
    // twips lower to center them in the 420-tall row.
    for (std::size_t k = 0; k < SerieGrafico; ++k) {
        const int alto = 120 + int(k) * 600;
        // The 1-based n names the controls and is the row text read by a screen reader.
        const QString n = QString::number(k + 1);
        m_abilitaAnno[k] = new QCheckBox(m_frameConfronto);
        nomina(*m_abilitaAnno[k], QStringLiteral("AbilitaAnno") + n);
        m_abilitaAnno[k]->setGeometry(inTwip(120, alto + 90, 300, 240));
        // The swatch takes its color from GraficoMensile::coloreSerie for the same index k.
        campione(*m_frameConfronto, QStringLiteral("Colore") + n,
                 GraficoMensile::coloreSerie(int(k)), inTwip(480, alto + 90, 300, 240));
        QPushButton *piu = nullptr;
        QPushButton *meno = nullptr;
        m_anni[k] = rigaAnno(*m_frameConfronto, QStringLiteral("Anno") + n, PulsantiConfronto[k],
                             900, alto, n, piu, meno);
        // k is captured by value, so each pair of buttons moves only its own row's year.
        connect(piu, &QPushButton::clicked, this, [this, k] { SpostaAnno_Click(*m_anni[k], 1); });
        connect(meno, &QPushButton::clicked, this, [this, k] { SpostaAnno_Click(*m_anni[k], -1); });
        // Checking or unchecking a series redraws the chart on mouse release.
        EventiControllo::di(*m_abilitaAnno[k]).mouseUp = [this] { AggiornaGrafico_Click(); };
    }
    m_entrate = new QRadioButton(QStringLiteral("ENTRATE"), m_frameConfronto);
    nomina(*m_entrate, QStringLiteral("Entrate"), QStringLiteral("ENTRATE"));
    m_entrate->setGeometry(inTwip(120, 2640, 1800, 285));
    m_uscite = new QRadioButton(QStringLiteral("USCITE"), m_frameConfronto);
    nomina(*m_uscite, QStringLiteral("Uscite"), QStringLiteral("USCITE"));
    m_uscite->setGeometry(inTwip(2040, 2640, 1800, 285));
    // Income is compared by default; ImpostaGraficoAlCaricamento selects it again on every load.
    m_entrate->setChecked(true);
    EventiControllo::di(*m_entrate).mouseUp = [this] { AggiornaGrafico_Click(); };
    EventiControllo::di(*m_uscite).mouseUp = [this] { AggiornaGrafico_Click(); };
}

void F_Contabrio::collegaGrafico()
{
    connect(m_command6, &QPushButton::clicked, this, &F_Contabrio::Command6_Click);
    connect(m_command7, &QPushButton::clicked, this, &F_Contabrio::Command7_Click);
    connect(m_aggiornaGrafico, &QPushButton::clicked, this, &F_Contabrio::AggiornaGrafico_Click);
    // activated fires only on a choice from the list.
    connect(m_tipoGrafico, &QComboBox::activated, this, &F_Contabrio::TipoGrafico_Click);
    // The kind is chosen from the list, never typed. Tab is no typing: it moves the focus on.
    EventiControllo::di(*m_tipoGrafico).keyPress = [](const QKeyEvent &tasto) {
        // Returning true swallows any key carrying text except Tab and Backtab. Arrows and other
        // textless keys still reach the list.
        return !tasto.text().isEmpty() && tasto.key() != Qt::Key_Tab &&
               tasto.key() != Qt::Key_Backtab;
    };
    EventiControllo::di(*m_abilitaConfrontoAnni).mouseUp = [this] {
        AbilitaConfrontoAnni_MouseUp();
    };
}

void F_Contabrio::ImpostaGraficoAlCaricamento()
{
    // The reference year and every comparison year start at the current year. Nothing is redrawn
    // here.
    const QString anno = QString::number(QDate::currentDate().year());
    impostaDidascalia(*m_anno, anno);
    for (QLabel *a : m_anni)
        impostaDidascalia(*a, anno);
    m_entrate->setChecked(true);
}

// Handlers ------------------------------------------------------------------------------------

void F_Contabrio::Command6_Click()
{
    // The button's caption follows the frame: "Chiudi" while it shows, "Grafico" once hidden.
    if (m_frameGrafico->isVisible()) {
        m_frameGrafico->hide();
        impostaDidascalia(*m_command6, QStringLiteral("Grafico"));
        return;
    }
    // The frame is put back at 1850 twips and raised above the grid on each showing.
    m_frameGrafico->move(0, twips(1850));
    m_frameGrafico->raise();
    m_frameGrafico->show();
    impostaDidascalia(*m_command6, QStringLiteral("Chiudi"));
}

void F_Contabrio::SpostaAnno_Click(QLabel &anno, int passo)
{
    // AnnoSpostato works from the label's current text; the chart is then recomputed for the new
    // year.
    impostaDidascalia(anno, AnnoSpostato(anno.text(), passo));
    AggiornaGrafico_Click();
}

void F_Contabrio::AbilitaConfrontoAnni_MouseUp()
{
    // The chart is redrawn first. Then comparison mode shows the chart's own legend and the
    // comparison panel, hiding the frame legend and the reference year.
    AggiornaGrafico_Click();
    const bool confronto = m_abilitaConfrontoAnni->isChecked();
    m_frameLegenda->setVisible(!confronto);
    m_frameAnnoRiferimento->setVisible(!confronto);
    m_grafico->mostraLegenda(confronto);
    m_frameConfronto->setVisible(confronto);
}

void F_Contabrio::TipoGrafico_Click()
{
    const QString testo = m_tipoGrafico->currentText();
    // The text is stored even when TipoDaTesto knows no type for it; in that case the chart keeps
    // its current type.
    ScriviVariabile(Chiavi::F_Contabrio_TipoGrafico, testo);
    if (const std::optional<TipoGrafico> tipo = TipoDaTesto(testo))
        m_grafico->impostaTipo(*tipo);
}

RichiestaGrafico F_Contabrio::RichiestaDelGrafico() const
{
    // A snapshot of the filter, the mode, the reference year and every comparison row's year and
    // checkbox.
    RichiestaGrafico r;
    r.filtro = StatoDelFiltro();
    r.confronto = m_abilitaConfrontoAnni->isChecked();
    r.anno = m_anno->text();
    for (std::size_t k = 0; k < SerieGrafico; ++k) {
        r.anni[k] = m_anni[k]->text();
        r.abilitati[k] = m_abilitaAnno[k]->isChecked();
    }
    r.entrate = m_entrate->isChecked();
    return r;
}

void F_Contabrio::AggiornaGrafico_Click()
{
    // The chart is hidden while its data is computed and shown again once data and type are set.
    m_grafico->hide();
    const DatiGrafico dati = CalcolaDatiGrafico(PercorsoArchivio, RichiestaDelGrafico());
    QStringList colonne;
    // The comparison years always become the column captions, in single-year mode too.
    for (const QLabel *a : m_anni)
        colonne.append(a->text());
    m_grafico->impostaDati(dati, colonne);
    // Reapplies the chosen type to the new data; this also stores the type again.
    TipoGrafico_Click();
    m_grafico->show();
}

void F_Contabrio::Command7_Click()
{
    // processEvents below can deliver another click. The flag makes it return, and the scope guard
    // clears the flag on every exit.
    if (m_stampaGraficoInCorso)
        return;
    m_stampaGraficoInCorso = true;
    const auto fine = qScopeGuard([this] { m_stampaGraficoInCorso = false; });

    // The picture goes to the clipboard and is read back after pending events run. An empty read
    // falls back to the chart's own picture.
    const QImage disegno = m_grafico->immagine();
    QGuiApplication::clipboard()->setImage(disegno);
    QCoreApplication::processEvents();
    // Another program may have taken the clipboard meanwhile: the chart's own picture is printed.
    QImage copia = QGuiApplication::clipboard()->image();
    if (copia.isNull())
        copia = disegno;
    // The printed picture is also set on the hidden Image2 label.
    m_image2->setPixmap(QPixmap::fromImage(copia));

    // A missing printer only warns; a print error is shown as critical.
    switch (StampaGrafico(copia)) {
    case EsitoStampa::Stampata:
        break;
    case EsitoStampa::NessunaStampante:
        MsgBox(QStringLiteral("NESSUNA STAMPANTE DISPONIBILE PER LA STAMPA DEL GRAFICO"),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Avviso);
        break;
    case EsitoStampa::Errore:
        MsgBox(QStringLiteral("ERRORE DURANTE LA STAMPA DEL GRAFICO"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
        break;
    }
}
