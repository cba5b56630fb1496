/*
 * Builds the launcher window from twip coordinates, connects each control to its handler, decides
 * when an activation runs, and opens or closes the settings panel. The constructor runs in a fixed
 * order: the upper picture with the list and buttons, then the lower panel, then the connections,
 * the return hook from the journal, and last the load. The list's row changes, Enter in the list
 * and focus changes between the program's windows are the three paths by which input reaches the
 * handlers here. Two flags remember which window had the focus before, so an activation runs only
 * on a real return to the launcher.
 */
#include "AvvioSelezione.h"

#include "journal/F_Contabrio.h"
#include "shared/RitornoAvvio.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/EtichettaACapo.h"
#include "shared/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// The window's design, in twips.
constexpr int Larghezza = 9405;
// The first band covers the top of the archive-folder frame, which starts at 3990: while the panel
// is closed it is the window's lower edge.
constexpr int AltoPrimaLinea = 4050;
constexpr int AltezzaPrimaLinea = 510;
constexpr int AltoSecondaLinea = 8370;
constexpr int AltezzaSecondaLinea = 300;
constexpr int AltoFrameCartella = 3990;
constexpr int AltoFrame2 = 5310;
constexpr int AltoFrameBackup = 6990;
constexpr int LarghezzaFrame = 9135;
constexpr int AltezzaPulsante = 495;

constexpr unsigned int ColoreFinestra = 0x00E6E1DF;
constexpr unsigned int ColoreElenco = 0x00DDD7D2;
constexpr unsigned int ColoreNome = 0x00916A48;
constexpr unsigned int ColoreMessaggio = 0x0000FFFF;
constexpr unsigned int ColorePrimaLinea = 0x00A69F9F;
constexpr unsigned int ColoreSecondaLinea = 0x008D7D76;
constexpr unsigned int ColoreIntestazione = 0x007D4222;
constexpr unsigned int ColoreCasellaPercorso = 0x0080FFFF;
constexpr unsigned int ColoreTestoPercorso = 0x00400000;

// A panel frame spans the window at x 120 twips, LarghezzaFrame wide, from the given top for the
// given height.
QFrame *riquadro(QWidget &genitore, const QString &nome, int alto, int altezza)
{
    auto *f = new QFrame(&genitore);
    nomina(*f, nome);
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(inTwip(120, alto, LarghezzaFrame, altezza));
    return f;
}

QLabel *intestazione(QFrame &riquadro, const QString &nome, const QString &testo)
{
    auto *l = new QLabel(testo, &riquadro);
    nomina(*l, nome, testo);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(arial(9, true));
    impostaSfondo(*l, coloreBgr(ColoreIntestazione));
    impostaColoreTesto(*l, Qt::white);
    // Inset by 60 twips on each side, so the strip is LarghezzaFrame - 120 wide and centred in its
    // frame.
    l->setGeometry(inTwip(60, 60, LarghezzaFrame - 120, 285));
    return l;
}

QLabel *casellaPercorso(QFrame &riquadro, const QString &nome)
{
    auto *l = new QLabel(&riquadro);
    nomina(*l, nome);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(arial(9));
    l->setFrameShape(QFrame::Box);
    impostaSfondo(*l, coloreBgr(ColoreCasellaPercorso));
    impostaColoreTesto(*l, coloreBgr(ColoreTestoPercorso));
    // Sits under the heading strip, which ends at 60 + 285 = 345 twips.
    l->setGeometry(inTwip(60, 420, LarghezzaFrame - 120, 315));
    return l;
}

} // namespace

// Fixed size with minimise and close only: the height changes only through ApriChiudiImpostazioni.
AvvioSelezione::AvvioSelezione(const QString &cartellaEseguibile)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
    , m_cartellaEseguibile(cartellaEseguibile)
{
    setObjectName(QStringLiteral("AvvioSelezione"));
    impostaTitolo(*this, QStringLiteral("Avvio"));
    impostaSfondo(*this, coloreBgr(ColoreFinestra));
    costruisciParteSuperiore();
    costruisciPannello();
    collega();
    // Registered after every control exists, because the hook shows the window; the destructor
    // clears it again.
    impostaRitornoAvvio([this] { ritornoDalGiornale(); });
    // Last, because it sizes the window through m_primaLinea and reads the folders the activation
    // then uses.
    Form_Load();
}

AvvioSelezione::~AvvioSelezione()
{
    // Cleared first, so the journal cannot call back into a launcher being destroyed.
    impostaRitornoAvvio({});
    F_Contabrio::scarica();
}

void AvvioSelezione::costruisciParteSuperiore()
{
    m_picture1 = new QWidget(this);
    nomina(*m_picture1, QStringLiteral("Picture1"));
    m_picture1->setGeometry(inTwip(60, 60, 9135, 3915));

    m_cartellaArchivi = new QListWidget(m_picture1);
    nomina(*m_cartellaArchivi, QStringLiteral("CartellaArchivi"));
    m_cartellaArchivi->setGeometry(inTwip(180, 180, 4095, 3015));
    m_cartellaArchivi->setSelectionMode(QAbstractItemView::SingleSelection);
    impostaSfondo(*m_cartellaArchivi, coloreBgr(ColoreElenco));

    // A placeholder caption: impostaNome skips equal text, so the first real name always differs
    // from it and runs Nome_Change.
    m_nome = new QLabel(QStringLiteral(".........."), m_picture1);
    nomina(*m_nome, QStringLiteral("Nome"), m_nome->text());
    m_nome->setAlignment(Qt::AlignCenter);
    QFont fontNome = arial(12, true);
    fontNome.setItalic(true);
    m_nome->setFont(fontNome);
    impostaColoreTesto(*m_nome, coloreBgr(ColoreNome));
    m_nome->setGeometry(inTwip(4395, 600, 4620, 420));

    m_messaggio = new EtichettaACapo(m_picture1);
    nomina(*m_messaggio, QStringLiteral("Messaggio"));
    m_messaggio->setAlignment(Qt::AlignCenter);
    m_messaggio->setFont(arial(9, true));
    impostaSfondo(*m_messaggio, coloreBgr(ColoreMessaggio));
    m_messaggio->move(twips(180), twips(3315));
    // Shown only when Messaggio_Change finds a non-empty text.
    m_messaggio->hide();

    m_ok = pulsante(*m_picture1, QStringLiteral("OK"), QStringLiteral("OK"),
                    inTwip(4515, 2580, 1335, AltezzaPulsante));
    // Disabled until aggiornaOK finds a chosen name and no message.
    m_ok->setEnabled(false);
    m_annulla = pulsante(*m_picture1, QStringLiteral("annulla"), QStringLiteral("Annulla"),
                         inTwip(5985, 2580, 1335, AltezzaPulsante));
    m_impostazioni =
        pulsante(*m_picture1, QStringLiteral("Impostazioni"), QStringLiteral("Impostazioni"),
                 inTwip(7455, 2580, 1500, AltezzaPulsante));
    m_mostraInfo = pulsante(*m_picture1, QStringLiteral("MostraInfo"), QStringLiteral("Info"),
                            inTwip(7455, 3240, 1500, 375));
    m_aggiornamentoOnLine = pulsante(*m_picture1, QStringLiteral("AggiornamentoOnLine"),
                                     QStringLiteral("Aggiornamenti"), inTwip(5985, 3240, 1335, 375),
                                     QStringLiteral("SCARICA AGGIORNAMENTI ON LINE"));

    m_timerRefresh = new QTimer(this);
    m_timerRefresh->setObjectName(QStringLiteral("TimerRefresh"));
    // Five seconds between refreshes; the timer does not start here but when a folder is opened
    // from the panel.
    m_timerRefresh->setInterval(5000);
}

void AvvioSelezione::dimensionaMessaggio()
{
    // At its design place under the list, as wide as its text up to the buttons on its right; a
    // longer text goes on over more lines, growing upwards from the bottom of the picture.
    QRect zona = inTwip(180, 3315, 0, 3915 - 60 - 3315);
    // Ends 60 twips left of the update button, the leftmost control in the message's row. The
    // extra 1 makes the right edge inclusive, since QRect's right() is left() + width() - 1.
    zona.setRight(m_aggiornamentoOnLine->x() - twips(60) - 1);
    // Never wider than the zone: a short text keeps its own width, a long one wraps to the zone's
    // width.
    const int larghezza = std::min(m_messaggio->sizeHint().width(), zona.width());
    const int altezza = m_messaggio->heightForWidth(larghezza);
    // The zone's bottom stays fixed. A text taller than the zone lifts the top by the excess: with
    // a 36-pixel zone and a 50-pixel text, zona.bottom() + 1 - 50 lies 14 pixels above zona.top(),
    // so that value wins. A shorter text keeps the zone's top.
    m_messaggio->setGeometry(zona.left(), std::min(zona.top(), zona.bottom() + 1 - altezza),
                             larghezza, altezza);
}

void AvvioSelezione::costruisciPannello()
{
    m_primaLinea = new QFrame(this);
    nomina(*m_primaLinea, QStringLiteral("prima_linea"));
    m_primaLinea->setGeometry(inTwip(0, AltoPrimaLinea, Larghezza, AltezzaPrimaLinea));
    impostaSfondo(*m_primaLinea, coloreBgr(ColorePrimaLinea));

    QFrame *cartella = riquadro(*this, QStringLiteral("Frame_PercrosoCartellaArchivi"),
                                AltoFrameCartella, AltoFrame2 - AltoFrameCartella - 60);
    intestazione(*cartella, QStringLiteral("Label1"), QStringLiteral("PERCORSO CARTELLA ARCHIVI"));
    m_percorso = casellaPercorso(*cartella, QStringLiteral("Percorso"));
    m_apriCartellaArchivi =
        pulsante(*cartella, QStringLiteral("ApriCartellaArchivi"), QStringLiteral("Apri"),
                 inTwip(60, 795, 1500, 375), QStringLiteral("APRI LA CARTELLA ARCHIVI"));
    m_reImpostaPercorso =
        pulsante(*cartella, QStringLiteral("ReImpostaPercorso"), QStringLiteral("Predefinito"),
                 inTwip(1620, 795, 1500, 375), QStringLiteral("REIMPOSTA IL PERCORSO PREDEFINITO"));
    m_selezionaPercorso =
        pulsante(*cartella, QStringLiteral("SelezionaPercorso"), QStringLiteral("Sfoglia"),
                 inTwip(3180, 795, 1500, 375), QStringLiteral("SELEZIONA LA CARTELLA ARCHIVI"));

    QFrame *gestione =
        riquadro(*this, QStringLiteral("Frame2"), AltoFrame2, AltoFrameBackup - AltoFrame2 - 60);
    intestazione(*gestione, QStringLiteral("Label3"), QStringLiteral("GESTIONE ARCHIVI"));
    m_creaNuovoArchivio =
        pulsante(*gestione, QStringLiteral("CreaNuovoArchivio"), QStringLiteral("Nuovo Archivio"),
                 inTwip(60, 480, 2500, AltezzaPulsante), QStringLiteral("CREA UN NUOVO ARCHIVIO"));
    m_ottimizzaArchivio =
        pulsante(*gestione, QStringLiteral("OttimizzaArchivio"),
                 QStringLiteral("Ottimizza Archivio"), inTwip(2620, 480, 2500, AltezzaPulsante),
                 QStringLiteral("OTTIMIZZA L'ARCHIVIO SELEZIONATO"));

    QFrame *backup = riquadro(*this, QStringLiteral("Frame_PercorsoCartellaBackup"),
                              AltoFrameBackup, AltoSecondaLinea - AltoFrameBackup - 60);
    m_labelBackup = intestazione(*backup, QStringLiteral("LabelBackup"),
                                 QStringLiteral("PERCORSO CARTELLA BACKUP"));
    m_percorsoBackup = casellaPercorso(*backup, QStringLiteral("PercorsoBackup"));
    m_salvataggioAutomatico =
        new QCheckBox(QStringLiteral("Abilita Salvataggio Automatico Archivi"), backup);
    nomina(*m_salvataggioAutomatico, QStringLiteral("SalvataggioAutomatico"),
           m_salvataggioAutomatico->text());
    m_salvataggioAutomatico->setFont(arial(9, true));
    m_salvataggioAutomatico->setGeometry(inTwip(4740, 825, 4300, 315));
    m_apriCartellaBakcup =
        pulsante(*backup, QStringLiteral("ApriCartellaBakcup"), QStringLiteral("Apri"),
                 inTwip(60, 795, 1500, 375), QStringLiteral("APRI LA CARTELLA DI BACKUP"));
    m_backup = pulsante(*backup, QStringLiteral("Backup"), QStringLiteral("Backup"),
                        inTwip(1620, 795, 1500, 375), QStringLiteral("BACKUP DELL'ARCHIVIO"));
    m_selezionaPercorsoBackup =
        pulsante(*backup, QStringLiteral("SelezionaPercorsoBackup"), QStringLiteral("Sfoglia"),
                 inTwip(3180, 795, 1500, 375), QStringLiteral("SELEZIONA LA CARTELLA DI BACKUP"));

    auto *seconda = new QFrame(this);
    nomina(*seconda, QStringLiteral("Seconda_Linea"));
    seconda->setGeometry(inTwip(0, AltoSecondaLinea, Larghezza, AltezzaSecondaLinea));
    impostaSfondo(*seconda, coloreBgr(ColoreSecondaLinea));
    // The band was made before the frames, so they would cover it; raised, it hides the top of the
    // first frame whenever it is visible.
    m_primaLinea->raise();
}

void AvvioSelezione::collega()
{
    // Row -1 comes from clearing the list or from no selection; only a real row runs the click.
    connect(m_cartellaArchivi, &QListWidget::currentRowChanged, this, [this](int riga) {
        if (riga >= 0)
            CartellaArchivi_Click();
    });
    // Return and Enter in the list are taken by eventFilter and never reach the list itself.
    m_cartellaArchivi->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &AvvioSelezione::OK_Click);
    connect(m_annulla, &QPushButton::clicked, this, &AvvioSelezione::annulla_Click);
    connect(m_impostazioni, &QPushButton::clicked, this, &AvvioSelezione::Impostazioni_Click);
    connect(m_mostraInfo, &QPushButton::clicked, this, &AvvioSelezione::MostraInfo_Click);
    connect(m_aggiornamentoOnLine, &QPushButton::clicked, this,
            &AvvioSelezione::AggiornamentoOnLine_Click);
    connect(m_apriCartellaArchivi, &QPushButton::clicked, this,
            &AvvioSelezione::ApriCartellaArchivi_Click);
    connect(m_reImpostaPercorso, &QPushButton::clicked, this,
            &AvvioSelezione::ReImpostaPercorso_Click);
    connect(m_selezionaPercorso, &QPushButton::clicked, this,
            &AvvioSelezione::SelezionaPercorso_Click);
    connect(m_timerRefresh, &QTimer::timeout, this, &AvvioSelezione::TimerRefresh_Timer);
    connect(m_creaNuovoArchivio, &QPushButton::clicked, this,
            &AvvioSelezione::CreaNuovoArchivio_Click);
    connect(m_ottimizzaArchivio, &QPushButton::clicked, this,
            &AvvioSelezione::OttimizzaArchivio_Click);
    connect(m_salvataggioAutomatico, &QCheckBox::clicked, this,
            &AvvioSelezione::SalvataggioAutomatico_Click);
    connect(m_selezionaPercorsoBackup, &QPushButton::clicked, this,
            &AvvioSelezione::SelezionaPercorsoBackup_Click);
    connect(m_apriCartellaBakcup, &QPushButton::clicked, this,
            &AvvioSelezione::ApriCartellaBakcup_Click);
    connect(m_backup, &QPushButton::clicked, this, &AvvioSelezione::Backup_Click);
    // Activation is judged on the program's focus window, not on this widget's own events, so
    // returns from the journal and from dialogs can be told apart.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            &AvvioSelezione::finestraAttivaCambiata);
}

bool AvvioSelezione::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_cartellaArchivi && evento->type() == QEvent::KeyPress) {
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        // Consumed with true, so the list does not handle the key as well. Every other event goes
        // on to the base class.
        if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
            OK_Click();
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

// The activation runs when the launcher becomes the program's active window after another
// window of the program, or at its first showing; not when it comes back from one of its own
// message boxes or dialogs, nor from another application.
void AvvioSelezione::finestraAttivaCambiata(QWindow *finestra)
{
    // The flags are left untouched, so coming back from the other application finds the launcher
    // still recorded as the last window, and nothing runs.
    if (!finestra)
        return; // another application has the focus
    // Before the first showing there is no window handle, and the focus window cannot be this one.
    const bool questa = windowHandle() && finestra == windowHandle();
    bool dialogo = false;
    // Finds the top-level widget that owns the focus window. A window with no such widget counts
    // as not a dialog.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == finestra) {
            dialogo = qobject_cast<QDialog *>(w) != nullptr;
            break;
        }
    }
    // Example: journal, then launcher gives false for both flags and runs the activation;
    // launcher, then a message box sets the dialog flag, so the return to the launcher does not
    // run it.
    const bool attiva = questa && !m_ultimaEraQuesta && !m_ultimaEraDialogo;
    m_ultimaEraQuesta = questa;
    m_ultimaEraDialogo = dialogo;
    if (attiva)
        Form_Activate();
}

void AvvioSelezione::ritornoDalGiornale()
{
    // Raising and activating lets the window take the focus, and finestraAttivaCambiata then
    // decides whether an activation runs.
    show();
    raise();
    activateWindow();
}

void AvvioSelezione::ApriChiudiImpostazioni(bool apri)
{
    // With the panel open the band would cover the first frame's heading, so it is hidden.
    m_primaLinea->setVisible(!apri);
    // Closed, 4050 + 600 = 4650 twips shows only the upper picture and the band. Open, 8370 + 700
    // = 9070 twips reaches past the second line's bottom at 8670.
    const int altezza = apri ? AltoSecondaLinea + 700 : AltoPrimaLinea + 600;
    setFixedSize(twips(Larghezza), twips(altezza));
    m_impostazioniAperte = apri;
}

void AvvioSelezione::Impostazioni_Click()
{
    // Each click switches between the two heights, following the flag that ApriChiudiImpostazioni
    // last stored.
    ApriChiudiImpostazioni(!m_impostazioniAperte);
}
