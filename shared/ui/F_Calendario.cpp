/*
 * Runs the month calendar dialog. The constructor lays out fixed controls in twips, and the first
 * show loads the form once. Every change of month, year or selection goes back through
 * CompilaCalendario, which blanks all 43 day buttons and then captions, describes and colours
 * those of the month the two boxes name. The selected date lives only as the caption of the
 * Datasel label: a day click writes it, the grid reads it back to highlight it, and Conferma
 * copies it into m_dataScelta. Any other close leaves that empty. A timer keeps the clock in the
 * window's title.
 */
#include "F_Calendario.h"

#include "shared/CalendarioMese.h"
#include "shared/TestiData.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QTimer>

namespace {

// Index month minus one gives a month's name; both the month box entries and the day descriptions
// use it that way.
const QStringList &nomiMesi()
{
    static const QStringList nomi = {
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    return nomi;
}

// Only the Button role changes, so the button keeps its style's other colours.
void colora(QPushButton &pulsante, const QColor &colore)
{
    QPalette tavolozza = pulsante.palette();
    tavolozza.setColor(QPalette::Button, colore);
    pulsante.setPalette(tavolozza);
}

// The picked text when it is an entry of the list, so the list opens on it; else typed text.
void impostaTesto(QComboBox &casella, const QString &testo)
{
    const int voce = casella.findText(testo, Qt::MatchExactly);
    if (voce >= 0)
        casella.setCurrentIndex(voce);
    else
        casella.setEditText(testo);
}

QString testoAnno(int anno)
{
    // Four digits at least, so a year below 1000 is never read back as a two-digit year.
    return QStringLiteral("%1").arg(anno, 4, 10, QLatin1Char('0'));
}

// Columns run Monday to Sunday from giorno(1), so indices 7, 14, ..., 42 are Sundays; 0 counts
// too, as it is placed in the Sunday column.
bool colonnaDomenica(int indice)
{
    return indice % 7 == 0;
}

// Blanks before day 1 all lie below 20, blanks after the last day all from 20 on: a click on a
// blank turns to the month it stands for.
bool vuotoDelMeseSuccessivo(int indice)
{
    return indice >= 20;
}

const QString MesePrecedente = QStringLiteral("Mese precedente");
const QString MeseSuccessivo = QStringLiteral("Mese successivo");

const QColor coloreVuotoDomenica(254, 222, 231);
const QColor coloreVuoto(215, 215, 236);
const QColor coloreGiornoDomenica(255, 113, 113);
const QColor coloreGiorno(176, 181, 223);
const QColor coloreSelezionato(255, 255, 0);

} // namespace

F_Calendario::F_Calendario(QWidget *genitore)
    : QDialog(genitore, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("F_Calendario"));
    setAccessibleName(QStringLiteral("F_Calendario"));
    setModal(true);
    setFixedSize(twips(3345), twips(3645));
    costruisciControlli();
}

void F_Calendario::costruisciControlli()
{
    auto pulsante = [this](const QString &nome, QRect posto) {
        auto *p = new QPushButton(this);
        nomina(*p, nome);
        p->setGeometry(posto);
        // Return in a year or month box must not press a button the user never chose.
        p->setAutoDefault(false);
        return p;
    };
    auto casella = [this](const QString &nome, QRect posto) {
        auto *c = new QComboBox(this);
        nomina(*c, nome);
        c->setGeometry(posto);
        rendiModificabile(*c);
        c->setFont(arial(9, true));
        return c;
    };

    m_prec = pulsante(QStringLiteral("prec"), inTwip(120, 450, 240, 330));
    m_prec->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    impostaDescrizione(*m_prec, MesePrecedente);
    m_oggi = pulsante(QStringLiteral("oggi"), inTwip(360, 450, 360, 330));
    m_oggi->setFont(arial(9, true));
    impostaDescrizione(*m_oggi, QStringLiteral("Mostra il mese di oggi"));
    m_succ = pulsante(QStringLiteral("succ"), inTwip(720, 450, 270, 330));
    m_succ->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    impostaDescrizione(*m_succ, MeseSuccessivo);
    m_mese = casella(QStringLiteral("Mese"), inTwip(990, 450, 1305, 330));
    m_anno = casella(QStringLiteral("anno"), inTwip(2280, 450, 855, 330));

    const QString testata = QStringLiteral("  Lun  Mar  Mer Gio  Ven  Sab  Dom ");
    m_lunMarMer = new QLabel(testata, this);
    nomina(*m_lunMarMer, QStringLiteral("LunMarMer"), testata);
    m_lunMarMer->setFont(arial(8.25, true));
    m_lunMarMer->setGeometry(inTwip(240, 870, 2835, 240));

    // Left edges, in twips, of the seven columns, Monday first.
    static constexpr std::array<int, 7> colonne = {240, 630, 1020, 1410, 1800, 2190, 2580};
    for (int i = 0; i < NumeroPulsanti; ++i) {
        // Button 1 is Monday of the first row. Button 8 lands at row 1, column 0, that is x 240
        // and y 1410 twips; Sunday buttons are wider, 495 against 400.
        const int riga = (i - 1) / 7;
        const int colonna = (i + 6) % 7; // giorno(0) shares the Sunday column's looks
        const int larghezza = colonnaDomenica(i) ? 495 : 400;
        m_giorno[i] = pulsante(QStringLiteral("giorno(%1)").arg(i),
                               inTwip(colonne[colonna], 1110 + 300 * riga, larghezza, 310));
        m_giorno[i]->setFont(arial(8.25, false));
        connect(m_giorno[i], &QPushButton::clicked, this, [this, i] { giorno_Click(i); });
    }
    // For giorno(0), (0 - 1) / 7 truncates to row 0 and (0 + 6) % 7 gives column 6, the very spot
    // of giorno(7), so it is hidden rather than left stacked under it.
    m_giorno[0]->hide();

    m_command2 = pulsante(QStringLiteral("Command2"), inTwip(240, 3030, 555, 450));
    m_command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    impostaSuggerimento(*m_command2, QStringLiteral("ANNULLA"));
    // A picture button is read by the text its tooltip shows.
    nomeDaDidascalia(*m_command2, m_command2->toolTip());

    m_datasel = new QLabel(this);
    m_datasel->setObjectName(QStringLiteral("Datasel"));
    m_datasel->setGeometry(inTwip(840, 3060, 1605, 375));
    m_datasel->setFont(arial(14.25, true));
    m_datasel->setAlignment(Qt::AlignCenter);
    impostaSfondo(*m_datasel, Qt::white);
    // Empty until Form_Load writes today's date into it.
    impostaDatasel({});

    m_command1 = pulsante(QStringLiteral("Command1"), inTwip(2490, 3030, 555, 450));
    m_command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    impostaSuggerimento(*m_command1, QStringLiteral("CONFERMA"));
    nomeDaDidascalia(*m_command1, m_command1->toolTip());

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));

    connect(m_anno, &QComboBox::activated, this, &F_Calendario::Anno_Click);
    connect(m_mese, &QComboBox::activated, this, &F_Calendario::Mese_Click);
    connect(m_prec, &QPushButton::clicked, this, &F_Calendario::prec_Click);
    connect(m_succ, &QPushButton::clicked, this, &F_Calendario::succ_Click);
    connect(m_oggi, &QPushButton::clicked, this, &F_Calendario::oggi_Click);
    connect(m_command1, &QPushButton::clicked, this, &F_Calendario::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &F_Calendario::Command2_Click);
    connect(m_timer1, &QTimer::timeout, this, &F_Calendario::Timer1_Timer);
}

QString F_Calendario::Scegli(QWidget *casella)
{
    // Parented to the box's window, so the modal calendar sits over it; a null box gives a dialog
    // with no parent.
    F_Calendario calendario(casella ? casella->window() : nullptr);
    calendario.exec();
    return calendario.dataScelta();
}

void F_Calendario::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Form_Load runs on the first show only: a later show would add the years and months to the
    // boxes again and restart the timer.
    if (m_caricata)
        return;
    m_caricata = true;
    Form_Load();
}

void F_Calendario::Form_Load()
{
    centraFinestra(*this);
    // Today stays the selected date until a day is clicked, so Conferma with no click returns
    // today's date.
    impostaDatasel(TestoDaData(QDate::currentDate()));
    PreparaCalandario();
    CompilaCalendario();
    // A 1 ms first tick puts the clock in the title at once; Timer1_Timer then slows it to one
    // second.
    m_timer1->start(1);
}

void F_Calendario::PreparaCalandario()
{
    const int anno = QDate::currentDate().year();
    // Five entries, from the year before the current one to three after; the box is editable, so
    // other years can still be typed.
    for (int a = anno - 1; a <= anno + 3; ++a)
        m_anno->addItem(testoAnno(a));
    m_mese->addItems(nomiMesi());
    // Both boxes start empty, so the first drawing shows today's month.
    m_anno->setCurrentIndex(-1);
    m_mese->setCurrentIndex(-1);
}

void F_Calendario::completaMeseEAnno()
{
    const QDate oggi = QDate::currentDate();
    if (m_anno->currentText().isEmpty())
        impostaTesto(*m_anno, testoAnno(oggi.year()));
    if (m_mese->currentText().isEmpty())
        impostaTesto(*m_mese, nomiMesi().at(oggi.month() - 1));
}

void F_Calendario::CompilaCalendario()
{
    impostaDidascalia(*m_oggi, QString::number(QDate::currentDate().day()));
    completaMeseEAnno();

    // Every button goes back to blank first, so no day of the month drawn before survives into a
    // month that starts or ends on another weekday.
    for (int i = 0; i < NumeroPulsanti; ++i) {
        QPushButton &p = *m_giorno[i];
        impostaDidascalia(p, {});
        // What a click on a blank does (giorno_Click).
        impostaDescrizione(p, vuotoDelMeseSuccessivo(i) ? MeseSuccessivo : MesePrecedente);
        p.setFont(arial(9, false));
        colora(p, colonnaDomenica(i) ? coloreVuotoDomenica : coloreVuoto);
    }

    // A year or month text that makes no month leaves the grid blank until one is chosen.
    const int anno = AnnoDaTesto(m_anno->currentText());
    const int mese = ConvertiMeseInNumero(m_mese->currentText());
    const auto disposizione = DisponiMese(anno, mese);
    if (!disposizione)
        return;
    // Read back from the label, so the highlight follows whatever the label shows, today's date or
    // a clicked one.
    const QDate selezionata = DataDaTesto(m_datasel->text());
    for (int giorno = 1; giorno <= disposizione->giorni; ++giorno) {
        const int i = disposizione->pulsanteDelGiorno(giorno);
        QPushButton &p = *m_giorno[i];
        impostaDidascalia(p, QString::number(giorno));
        // The day's number alone does not say which date it picks.
        impostaDescrizione(p, QStringLiteral("%1 %2 %3")
                                  .arg(giorno)
                                  .arg(nomiMesi().at(mese - 1))
                                  .arg(m_anno->currentText()));
        // Only the selected day turns bold and yellow; the reset above put every button back to
        // plain type.
        if (QDate(anno, mese, giorno) == selezionata) {
            p.setFont(arial(9, true));
            colora(p, coloreSelezionato);
        } else {
            colora(p, colonnaDomenica(i) ? coloreGiornoDomenica : coloreGiorno);
        }
    }
}

void F_Calendario::Anno_Click()
{
    CompilaCalendario();
}

void F_Calendario::Mese_Click()
{
    CompilaCalendario();
}

void F_Calendario::giorno_Click(int indice)
{
    // A button with no day number pages the month instead of picking a date, as its description
    // says.
    const QString didascalia = m_giorno[indice]->text().trimmed();
    if (didascalia.isEmpty()) {
        if (vuotoDelMeseSuccessivo(indice))
            succ_Click();
        else
            prec_Click();
        return;
    }
    // The date is made of what the boxes say now, which the user may have typed over since the
    // grid was drawn; a combination that makes no date keeps the date selected before. The year
    // is written as the box shows it: a two-digit year stays two digits.
    const int giorno = didascalia.toInt();
    const int mese = ConvertiMeseInNumero(m_mese->currentText());
    if (QDate(AnnoDaTesto(m_anno->currentText()), mese, giorno).isValid())
        impostaDatasel(QStringLiteral("%1/%2/%3")
                           .arg(giorno, 2, 10, QLatin1Char('0'))
                           .arg(mese, 2, 10, QLatin1Char('0'))
                           .arg(m_anno->currentText()));
    // Redrawn so the yellow moves to the new date, or stays on the old one when the date was
    // refused.
    CompilaCalendario();
}

void F_Calendario::prec_Click()
{
    spostaMese(-1);
}

void F_Calendario::succ_Click()
{
    spostaMese(+1);
}

void F_Calendario::spostaMese(int verso)
{
    // An empty box is filled with today's value first, so paging from a fresh dialog starts at the
    // current month.
    completaMeseEAnno();
    const int mese = ConvertiMeseInNumero(m_mese->currentText());
    const int anno = AnnoDaTesto(m_anno->currentText());
    // A month or year text that reads as 0 cannot be paged from; the redraw leaves the grid blank.
    if (mese == 0 || anno == 0) {
        CompilaCalendario();
        return;
    }
    // addMonths carries the year over: December plus one gives January of the next year, January
    // minus one gives December of the one before.
    const QDate primo = QDate(anno, mese, 1).addMonths(verso);
    mostraMese(primo.year(), primo.month());
}

void F_Calendario::mostraMese(int anno, int mese)
{
    // The year box keeps a typed year unless the page crosses into another year.
    if (anno != AnnoDaTesto(m_anno->currentText()))
        impostaTesto(*m_anno, testoAnno(anno));
    impostaTesto(*m_mese, nomiMesi().at(mese - 1));
    CompilaCalendario();
}

void F_Calendario::oggi_Click()
{
    const QDate oggi = QDate::currentDate();
    // Both boxes are overwritten, unlike in mostraMese, even when the typed year already reads as
    // today's year.
    impostaTesto(*m_anno, testoAnno(oggi.year()));
    impostaTesto(*m_mese, nomiMesi().at(oggi.month() - 1));
    CompilaCalendario();
}

void F_Calendario::Command1_Click()
{
    // The label's text as shown, in the format that TestoDaData or giorno_Click wrote.
    m_dataScelta = m_datasel->text();
    accept();
}

void F_Calendario::Command2_Click()
{
    reject();
}

void F_Calendario::reject()
{
    // Emptied before closing, so the caller of Scegli keeps its own text.
    m_dataScelta.clear();
    QDialog::reject();
}

void F_Calendario::Timer1_Timer()
{
    // Every tick after the first comes one second apart.
    m_timer1->setInterval(1000);
    // The title is the current time after 22 spaces.
    impostaTitolo(*this, QString(22, QLatin1Char(' ')) +
                             QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void F_Calendario::impostaDatasel(const QString &testo)
{
    impostaDidascalia(*m_datasel, testo);
}
