#include "Info.h"

#include "shared/Globali.h"
#include "shared/ui/Collegamento.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/FinestraCaricata.h"
#include "shared/ui/TastiFinestra.h"
#include "shared/ui/Twips.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

const QString Info::Produttore = QStringLiteral("Contabrio");
const QString Info::PostaProduttore = QStringLiteral("info@contabrio.it");
const QString Info::SitoProduttore = QStringLiteral("https://www.contabrio.it");

namespace {

using Caricata = FinestraCaricata<Info>;

const QRect AreaPosta = inTwip(360, 2760, 2925, 345);
const QRect AreaSito = inTwip(3480, 2790, 2805, 285);

// The picture laid over a link while the mouse or the focus is on it. The mouse goes through it
// to the link under it.
QLabel *evidenziazione(QWidget &genitore, const QString &nome, const QString &testo,
                       const QRect &posto)
{
    QLabel *l = etichetta(genitore, nome, testo, posto);
    l->setAlignment(Qt::AlignCenter);
    impostaSfondo(*l, QColor(220, 232, 255));
    impostaColoreTesto(*l, QColor(0, 0, 200));
    QFont f = arial(9, true);
    f.setUnderline(true);
    l->setFont(f);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    return l;
}

// A link of the box: its text, where the picture showed it.
Collegamento *collegamento(QWidget &genitore, const QString &nome, const QString &testo,
                           const QRect &posto)
{
    auto *c = new Collegamento(nome, testo, genitore);
    c->setGeometry(posto);
    c->setAlignment(Qt::AlignCenter);
    c->setFont(arial(9, true));
    impostaColoreTesto(*c, QColor(0, 0, 160));
    c->setMouseTracking(true);
    return c;
}

// A text of the box's picture, readable as text.
void testoInfo(QWidget &genitore, const QString &nome, const QString &testo, const QRect &posto,
               const QFont &carattere, const QColor &colore)
{
    QLabel *l = etichetta(genitore, nome, testo, posto);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setFont(carattere);
    impostaColoreTesto(*l, colore);
}

} // namespace

Info &Info::mostra()
{
    return Caricata::mostraNonModale();
}

Info *Info::aperta()
{
    return Caricata::attuale();
}

Info::Info()
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QString titolo = QStringLiteral("info «%1»").arg(Produttore);
    setObjectName(QStringLiteral("info"));
    impostaTitolo(*this, titolo);
    setFixedSize(twips(9000), twips(4230));
    impostaSfondo(*this, coloreBgr(0x00FFFFFF));
    setMouseTracking(true);
    installEventFilter(this);

    testoInfo(*this, QStringLiteral("NomeProgramma"), QStringLiteral("Contabrio"),
              inTwip(360, 360, 8280, 900), arial(24, true), QColor(0, 0, 128));
    testoInfo(*this, QStringLiteral("VersioneProgramma"),
              QStringLiteral("Versione ") + VersioneProgramma, inTwip(360, 1320, 8280, 360),
              arial(10), Qt::black);
    testoInfo(*this, QStringLiteral("DescrizioneProgramma"), QStringLiteral("Prima nota di cassa"),
              inTwip(360, 1740, 8280, 360), arial(10), Qt::black);

    m_annulla = pulsante(*this, QStringLiteral("annulla"), QStringLiteral("Chiudi"),
                         inTwip(240, 3600, 1215, 375));
    m_visibileInfo =
        collegamento(*this, QStringLiteral("VisibileInfo"), PostaProduttore, AreaPosta);
    m_visibileWWW = collegamento(*this, QStringLiteral("VisibileWWW"), SitoProduttore, AreaSito);
    m_infoEmail = evidenziazione(*this, QStringLiteral("info_email"), PostaProduttore, AreaPosta);
    m_infoWeb = evidenziazione(*this, QStringLiteral("info_web"), SitoProduttore, AreaSito);
    m_visibileInfo->installEventFilter(this);
    m_visibileWWW->installEventFilter(this);

    connect(m_annulla, &QPushButton::clicked, this, &Info::annulla_Click);
    connect(m_visibileInfo, &Collegamento::seguito, this, &Info::VisibileInfo_Click);
    connect(m_visibileWWW, &Collegamento::seguito, this, &Info::VisibileWWW_Click);
    // The focus on a link shows it as the mouse over it does.
    connect(m_visibileInfo, &Collegamento::fuoco, this,
            [this](bool preso) { preso ? VisibileInfo_MouseMove() : Form_MouseMove(); });
    connect(m_visibileWWW, &Collegamento::fuoco, this,
            [this](bool preso) { preso ? VisibileWWW_MouseMove() : Form_MouseMove(); });
    escPreme(*this, *m_annulla);
    invioPreme(*this, *m_annulla);
}

void Info::Form_Load()
{
    centraFinestra(*this);
    // Return presses "Chiudi" from the start; Tab goes on to the two links.
    m_annulla->setFocus();
}

void Info::annulla_Click()
{
    close();
}

void Info::VisibileInfo_Click()
{
    // The desktop opens the link; a desktop that cannot is passed over.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + PostaProduttore));
}

void Info::VisibileWWW_Click()
{
    QDesktopServices::openUrl(QUrl(SitoProduttore));
}

void Info::Form_MouseMove()
{
    m_infoWeb->hide();
    m_infoEmail->hide();
}

void Info::VisibileInfo_MouseMove()
{
    m_infoEmail->show();
    m_infoWeb->hide();
}

void Info::VisibileWWW_MouseMove()
{
    m_infoWeb->show();
    m_infoEmail->hide();
}

bool Info::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() != QEvent::MouseMove)
        return QWidget::eventFilter(oggetto, evento);
    if (oggetto == this) {
        Form_MouseMove();
    } else if (oggetto == m_visibileInfo || oggetto == m_visibileWWW) {
        oggetto == m_visibileInfo ? VisibileInfo_MouseMove() : VisibileWWW_MouseMove();
        // A move over a link is the link's alone: passed on to the box, it would hide the
        // highlight it just showed.
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}
