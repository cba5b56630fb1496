/*
 * Builds the journal's main window at its fixed design size. A filter area sits on top; below it a
 * grid panel holds the grid and totals areas, the row of input boxes, the Ins button, and a bottom
 * bar with Command3 and Cancella. The constructor runs its building and wiring steps in a fixed
 * order, then centres the window. Every position is in twips, turned into pixels by inTwip and
 * twips, so numbers relative to the panel add up as in the design.
 */
#include "F_Contabrio.h"

#include "shared/db/PresenzaArchivio.h"
#include "shared/ui/Controlli.h"

#include "shared/ui/EventiControllo.h"
#include "shared/ui/Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The window's design, in twips.
constexpr int LarghezzaFinestra = 15375;
constexpr int AltezzaFinestra = 11145;
constexpr int AltezzaBarraFiltri = 1850;
constexpr int AltoRigaInserimento = 240;
constexpr int AltezzaCasella = 315;
constexpr int AltezzaIns = 380;
// Measured from the panel's top, the grid starts at 720, the totals at 720 + 6540 + 60 = 7320, and
// the bottom bar at 7320 + 420 + 60 = 7800.
constexpr int AltoGriglia = 720;
constexpr int AltezzaGriglia = 6540;
constexpr int AltezzaTotali = 420;
constexpr int AltezzaPulsante = 375;

// Read through coloreBgr as the background of every list box.
constexpr unsigned int ColoreCaselleElenco = 0x00FFC0C0;

// An area that later work fills; it keeps its place in the window meanwhile.
QWidget *area(QWidget &genitore, const QString &nome, const QRect &posto)
{
    auto *a = new QWidget(&genitore);
    nomina(*a, nome);
    a->setGeometry(posto);
    return a;
}

// Every box of the row shares the same top, the same height and a bold Arial 9.
QLineEdit *casellaTesto(QWidget &genitore, const QString &nome, int sinistra, int larghezza)
{
    auto *c = new QLineEdit(&genitore);
    nomina(*c, nome);
    c->setGeometry(inTwip(sinistra, AltoRigaInserimento, larghezza, AltezzaCasella));
    c->setFont(arial(9, true));
    return c;
}

QComboBox *casellaElenco(QWidget &genitore, const QString &nome, int sinistra, int larghezza)
{
    auto *c = new QComboBox(&genitore);
    nomina(*c, nome);
    // The text is stored as typed; Enter moves along the row.
    rendiModificabile(*c);
    c->setGeometry(inTwip(sinistra, AltoRigaInserimento, larghezza, AltezzaCasella));
    c->setFont(arial(9, true));
    impostaSfondo(*c, coloreBgr(ColoreCaselleElenco));
    return c;
}

} // namespace

F_Contabrio::F_Contabrio(QWidget *genitore)
    : QMainWindow(genitore)
{
    setObjectName(QStringLiteral("F_Contabrio"));
    impostaTitolo(*this, QStringLiteral("Contabrio"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The controls stand where the design puts them, so the window keeps its design size.
    setFixedSize(twips(LarghezzaFinestra), twips(AltezzaFinestra));
    // costruisciAree creates the controls, including the two boxes that MostraDataCompetenza
    // resizes at its end.
    costruisciAree();
    collegaRigaInserimento();
    costruisciVista();
    collegaListe();
    costruisciComandi();
    centraFinestra(*this);
}

// Each EventiControllo is deleted before the controls, which removes it as their event filter.
F_Contabrio::~F_Contabrio()
{
    // Destroying a control that has the focus takes the focus away from it; no handler of this
    // window may run then.
    qDeleteAll(findChildren<EventiControllo *>());
}

void F_Contabrio::costruisciAree()
{
    auto *centro = new QWidget(this);
    nomina(*centro, QStringLiteral("AreaFinestra"));
    setCentralWidget(centro);

    m_areaFiltri = area(*centro, QStringLiteral("AreaFiltri"),
                        inTwip(0, 0, LarghezzaFinestra, AltezzaBarraFiltri));
    // The panel takes the rest of the height: 11145 - 1850 = 9295 twips.
    m_pannelloGriglia = area(
        *centro, QStringLiteral("PannelloGriglia"),
        inTwip(0, AltezzaBarraFiltri, LarghezzaFinestra, AltezzaFinestra - AltezzaBarraFiltri));
    // A 90-twip margin on each side makes it 15375 - 180 = 15195 twips wide.
    m_areaGriglia = area(*m_pannelloGriglia, QStringLiteral("AreaGriglia"),
                         inTwip(90, AltoGriglia, LarghezzaFinestra - 180, AltezzaGriglia));
    m_areaTotali =
        area(*m_pannelloGriglia, QStringLiteral("AreaTotali"),
             inTwip(90, AltoGriglia + AltezzaGriglia + 60, LarghezzaFinestra - 180, AltezzaTotali));
    costruisciRigaInserimento(*m_pannelloGriglia);
    costruisciBarraInferiore(*m_pannelloGriglia);
}

void F_Contabrio::costruisciRigaInserimento(QWidget &pannello)
{
    // Each box starts where the one before it ends: Data covers 90 to 1140, where Descrizione
    // begins.
    m_data = casellaTesto(pannello, QStringLiteral("Data"), 90, 1050);
    impostaSfondo(*m_data, Qt::white);
    impostaSuggerimento(*m_data, QStringLiteral("DOPPIO CLICK PER IMPOSTARE LA DATA"));
    m_descrizione = casellaTesto(pannello, QStringLiteral("Descrizione"), 1140, 3645);
    m_tipo = casellaElenco(pannello, QStringLiteral("Tipo"), 4790, 1845);
    m_soggetto = casellaElenco(pannello, QStringLiteral("Soggetto"), 6630, 2505);
    m_tipologiaConto = casellaElenco(pannello, QStringLiteral("TipologiaConto"), 9120, 2985);
    m_dataCompetenza = casellaTesto(pannello, QStringLiteral("DataCompetenza"), 11050, 1050);
    m_dare = casellaTesto(pannello, QStringLiteral("Dare"), 12110, 1200);
    m_dare->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_avere = casellaTesto(pannello, QStringLiteral("Avere"), 13300, 1200);
    m_avere->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_ins = pulsante(pannello, QStringLiteral("Ins"), QStringLiteral("»"));
    // The taller button is centred on the boxes: 240 - (380 - 315) / 2 = 240 - 32 = 208, with
    // integer division.
    m_ins->setGeometry(
        inTwip(14520, AltoRigaInserimento - (AltezzaIns - AltezzaCasella) / 2, 585, AltezzaIns));
    m_ins->setFont(arial(15.75, false));
    impostaSfondo(*m_ins, coloreBgr(ColoreIns));
    impostaDescrizione(*m_ins, QStringLiteral("Registra movimento"));

    // Indice and MNascosto are created hidden; nothing here shows them.
    m_indice = new QComboBox(&pannello);
    nomina(*m_indice, QStringLiteral("Indice"));
    m_indice->setEditable(true);
    m_indice->hide();
    m_mNascosto = new QLineEdit(&pannello);
    nomina(*m_mNascosto, QStringLiteral("MNascosto"));
    m_mNascosto->hide();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // Set to 300 ms but not started here; the window owns it.
    m_timer1->setInterval(300);

    // The window starts with the competence box hidden and TipologiaConto at its full width.
    MostraDataCompetenza(false);
}

void F_Contabrio::costruisciBarraInferiore(QWidget &pannello)
{
    const int alto = AltoGriglia + AltezzaGriglia + 60 + AltezzaTotali + 60;
    // The bar runs to 60 twips above the panel's foot, so it is 11145 - 1850 - 7800 - 60 = 1435
    // twips high.
    m_barraInferiore = area(pannello, QStringLiteral("BarraInferiore"),
                            inTwip(90, alto, LarghezzaFinestra - 180,
                                   AltezzaFinestra - AltezzaBarraFiltri - alto - 60));
    m_command3 =
        pulsante(*m_barraInferiore, QStringLiteral("Command3"), QStringLiteral("Nuovo Movimento"));
    m_command3->setGeometry(inTwip(0, 60, 1695, AltezzaPulsante));
    m_cancella = pulsante(*m_barraInferiore, QStringLiteral("Cancella"),
                          QStringLiteral("Cancella Movimento"));
    impostaSuggerimento(*m_cancella, QStringLiteral("CANCELLA MOVIMENTO SELEZIONATO"));
    m_cancella->setGeometry(inTwip(1755, 60, 1695, AltezzaPulsante));
    m_cancella->setEnabled(false);
}

void F_Contabrio::MostraDataCompetenza(bool attiva)
{
    constexpr int LarghezzaTipologia = 2985;
    // At full width (2985 twips) the list would cover the competence box at 11050. When that box
    // is shown, the list is shortened by the box's pixel width: 2985 - 1050 leaves 1935 twips, so
    // the list ends near the box's left edge.
    const int larghezza =
        attiva ? twips(LarghezzaTipologia) - m_dataCompetenza->width() : twips(LarghezzaTipologia);
    m_tipologiaConto->resize(larghezza, m_tipologiaConto->height());
    m_dataCompetenza->setVisible(attiva);
}
