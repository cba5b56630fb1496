/*
 * Shows the about box: a fixed-size window whose texts are painted, with two link areas laid over
 * the painted mail and web texts. Each area is an empty label that takes the mouse. The event
 * filter watches the box and both areas: a move over an area shows its highlight, a move over the
 * rest of the box hides both, and a left-button release over an area opens its link. The box is
 * deleted when closed and is reached through FinestraCaricata.
 */
#include "Info.h"

#include "shared/Globali.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/FinestraCaricata.h"
#include "shared/ui/Twips.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

// These texts appear in the title, the picture and the highlights; the last two are also what the
// links open.
const QString Info::Produttore = QStringLiteral("Contabrio");
const QString Info::PostaProduttore = QStringLiteral("info@contabrio.it");
const QString Info::SitoProduttore = QStringLiteral("https://www.contabrio.it");

namespace {

using Caricata = FinestraCaricata<Info>;

// Each link's rectangle in twips, shared by its painted text, its highlight and its clickable area
// so that the three line up.
const QRect AreaPosta = inTwip(360, 2760, 2925, 345);
const QRect AreaSito = inTwip(3480, 2790, 2805, 285);

// The picture laid over a link while the mouse is on it.
QLabel *evidenziazione(QWidget &genitore, const QString &nome, const QString &testo,
                       const QRect &posto)
{
    auto *l = new QLabel(testo, &genitore);
    nomina(*l, nome, testo);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(posto);
    l->setAlignment(Qt::AlignCenter);
    // A filled background lets the highlight cover the painted text beneath it.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(220, 232, 255));
    p.setColor(QPalette::WindowText, QColor(0, 0, 200));
    l->setPalette(p);
    QFont f = arial(9, true);
    f.setUnderline(true);
    l->setFont(f);
    // Hidden until the mouse moves over its link.
    l->hide();
    return l;
}

// A transparent area over a link of the picture, which takes the mouse.
QLabel *areaCliccabile(QWidget &genitore, const QString &nome, const QString &testo,
                       const QRect &posto)
{
    auto *l = new QLabel(&genitore);
    nomina(*l, nome, testo);
    l->setGeometry(posto);
    // Mouse tracking delivers moves with no button held, which the filter needs in order to show
    // the highlight.
    l->setMouseTracking(true);
    l->setCursor(Qt::PointingHandCursor);
    return l;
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
    // Closing deletes the box together with its children.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString titolo = QStringLiteral("info «%1»").arg(Produttore);
    setObjectName(QStringLiteral("info"));
    impostaTitolo(*this, titolo);
    setFixedSize(twips(9000), twips(4230));
    impostaSfondo(*this, coloreBgr(0x00FFFFFF));
    // Tracking on the box itself lets a move off the links hide both highlights.
    setMouseTracking(true);
    installEventFilter(this);

    // The highlights are made before the areas, so the areas lie above them and keep taking the
    // mouse while a highlight shows.
    m_infoEmail = evidenziazione(*this, QStringLiteral("info_email"), PostaProduttore, AreaPosta);
    m_infoWeb = evidenziazione(*this, QStringLiteral("info_web"), SitoProduttore, AreaSito);
    m_infoWeb->setCursor(Qt::PointingHandCursor);
    m_visibileInfo =
        areaCliccabile(*this, QStringLiteral("VisibileInfo"), PostaProduttore, AreaPosta);
    m_visibileWWW = areaCliccabile(*this, QStringLiteral("VisibileWWW"), SitoProduttore, AreaSito);
    m_visibileInfo->installEventFilter(this);
    m_visibileWWW->installEventFilter(this);

    m_annulla = pulsante(*this, QStringLiteral("annulla"), QStringLiteral("Chiudi"),
                         inTwip(240, 3600, 1215, 375));
    connect(m_annulla, &QPushButton::clicked, this, &Info::annulla_Click);
}

void Info::Form_Load()
{
    centraFinestra(*this);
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
    const bool mossa = evento->type() == QEvent::MouseMove;
    // Only a left-button release counts as a click; a release of any other button over an area is
    // neither acted on nor consumed.
    const bool rilascio = evento->type() == QEvent::MouseButtonRelease &&
                          static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton;
    if (oggetto == this && mossa) {
        Form_MouseMove();
    } else if (oggetto == m_visibileInfo || oggetto == m_visibileWWW) {
        const bool posta = oggetto == m_visibileInfo;
        if (mossa)
            posta ? VisibileInfo_MouseMove() : VisibileWWW_MouseMove();
        else if (rilascio)
            posta ? VisibileInfo_Click() : VisibileWWW_Click();
        // A move over a link is the link's alone: passed on to the box, it would hide the
        // highlight it just showed.
        return mossa || rilascio;
    }
    return QWidget::eventFilter(oggetto, evento);
}

// The box's picture: the program's name and version, and the two links' texts under the areas
// that take the mouse.
void Info::paintEvent(QPaintEvent *evento)
{
    QWidget::paintEvent(evento);
    QPainter pittore(this);
    pittore.setPen(QColor(0, 0, 128));
    pittore.setFont(arial(24, true));
    pittore.drawText(inTwip(360, 360, 8280, 900), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Contabrio"));
    pittore.setFont(arial(10));
    pittore.setPen(Qt::black);
    pittore.drawText(inTwip(360, 1320, 8280, 360), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Versione ") + VersioneProgramma);
    pittore.drawText(inTwip(360, 1740, 8280, 360), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Prima nota di cassa"));
    pittore.setFont(arial(9, true));
    pittore.setPen(QColor(0, 0, 160));
    // The link texts are painted in the same rectangles as the areas and highlights, so a shown
    // highlight covers its text.
    pittore.drawText(AreaPosta, Qt::AlignCenter, PostaProduttore);
    pittore.drawText(AreaSito, Qt::AlignCenter, SitoProduttore);
}
