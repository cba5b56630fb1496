/*
 * Shows a print preview window that paints one page of its page source at a time into an image at
 * 96 dots an inch and shows it in a scroll area. Every way of moving, whether the four buttons or
 * a typed number, goes through vaiAPagina, which clamps the index and calls mostraPagina only when
 * the page really changes. mostraPagina updates the number field and the buttons, then paints the
 * page. The window's size is chosen before it is first shown, from an estimated frame, and the
 * print button hands the same page source to StampaSuStampante.
 */
#include "AnteprimaStampa.h"

#include "shared/Messaggi.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/TastiFinestra.h"

#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The screen's usual resolution: a page shows at its real size.
constexpr double PuntiPerPollice = 96.0;

// Wide enough for a landscape page at its real size, when the screen has the room.
constexpr QSize DimensioneVoluta(1180, 900);

// The desktop's frame around a window is known only once it is shown: a title bar of about two
// and a half lines of text and a thin border.
QMargins cornicePrevista(const QWidget &finestra)
{
    // With a font 16 pixels high the title bar is taken as 40 pixels, giving margins of 4, 40, 4
    // and 4.
    const int bordo = 4;
    const int titolo = finestra.fontMetrics().height() * 5 / 2;
    return {bordo, titolo, bordo, bordo};
}

} // namespace

// The result is the window's inner area, so its frame still fits inside the free area. With
// 1366×728 free and a frame of 4, 40, 4 and 4, the interior is 1358×684 and a wanted 1180×900
// becomes 1180×684, centred in it.
QRect GeometriaNelloSchermo(const QSize &voluta, const QRect &disponibile, const QMargins &cornice)
{
    const QRect interno = disponibile.marginsRemoved(cornice);
    QRect r(QPoint(), voluta.boundedTo(interno.size()));
    r.moveCenter(interno.center());
    return r;
}

// m_numeroPagine reads from m_pagine in the initializer list, which works only because m_pagine is
// declared before it in the class.
AnteprimaStampa::AnteprimaStampa(std::unique_ptr<SorgentePagine> pagine, const QString &titolo,
                                 QWidget *proprietario, const QString &stampante)
    : QWidget(proprietario, Qt::Window)
    , m_pagine(std::move(pagine))
    , m_stampante(stampante)
    , m_numeroPagine(m_pagine->numeroPagine())
{
    setObjectName(QStringLiteral("AnteprimaStampa"));
    impostaTitolo(*this, titolo);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *barra = new QHBoxLayout;
    m_primo = pulsante(*this, QStringLiteral("PrimaPagina"), QStringLiteral("|<"), {},
                       QStringLiteral("Prima pagina"));
    m_precedente = pulsante(*this, QStringLiteral("PaginaPrecedente"), QStringLiteral("<"), {},
                            QStringLiteral("Pagina precedente"));
    m_numero = new QLineEdit(this);
    nomina(*m_numero, QStringLiteral("NumeroPagina"));
    // The upper bound never drops below 1, so a source with no pages still gives the validator a
    // range of 1 to 1.
    m_numero->setValidator(new QIntValidator(1, std::max(1, m_numeroPagine), m_numero));
    m_numero->setMaximumWidth(80);
    m_totale = new QLabel(QStringLiteral("di %1").arg(m_numeroPagine), this);
    nomina(*m_totale, QStringLiteral("TotalePagine"), m_totale->text());
    m_successivo = pulsante(*this, QStringLiteral("PaginaSuccessiva"), QStringLiteral(">"), {},
                            QStringLiteral("Pagina successiva"));
    m_ultimo = pulsante(*this, QStringLiteral("UltimaPagina"), QStringLiteral(">|"), {},
                        QStringLiteral("Ultima pagina"));
    auto *stampa =
        pulsante(*this, QStringLiteral("StampaAnteprima"), QStringLiteral("Stampa"), {},
                 m_stampante.isEmpty() ? QString() : QStringLiteral("Stampa con ") + m_stampante);
    auto *chiudi = pulsante(*this, QStringLiteral("ChiudiAnteprima"), QStringLiteral("Chiudi"));
    for (QWidget *w : {static_cast<QWidget *>(m_primo), static_cast<QWidget *>(m_precedente),
                       static_cast<QWidget *>(m_numero), static_cast<QWidget *>(m_totale),
                       static_cast<QWidget *>(m_successivo), static_cast<QWidget *>(m_ultimo)})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(stampa);
    barra->addWidget(chiudi);

    // It is made without a parent; setWidget below gives it to the scroll area.
    m_foglio = new QLabel;
    nomina(*m_foglio, QStringLiteral("Foglio"));
    m_area = new QScrollArea(this);
    nomina(*m_area, QStringLiteral("AreaFoglio"));
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setWidget(m_foglio);

    auto *colonna = new QVBoxLayout(this);
    colonna->addLayout(barra);
    colonna->addWidget(m_area);

    connect(m_primo, &QPushButton::clicked, this, [this] { vaiAPagina(0); });
    // On the first page this asks for -1, which vaiAPagina clamps back to 0 and then ignores as
    // the same page.
    connect(m_precedente, &QPushButton::clicked, this, [this] { vaiAPagina(m_pagina - 1); });
    connect(m_successivo, &QPushButton::clicked, this, [this] { vaiAPagina(m_pagina + 1); });
    connect(m_ultimo, &QPushButton::clicked, this, [this] { vaiAPagina(m_numeroPagine - 1); });
    // Because of the validator, returnPressed fires only for text it accepts.
    connect(m_numero, &QLineEdit::returnPressed, this, &AnteprimaStampa::paginaDigitata);
    connect(stampa, &QPushButton::clicked, this, &AnteprimaStampa::stampa);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    escPreme(*this, *chiudi);

    setGeometry(GeometriaNelloSchermo(DimensioneVoluta, screen()->availableGeometry(),
                                      cornicePrevista(*this)));
    // m_pagina starts at -1, so this call always differs from it and paints the first page. With
    // no pages the clamp gives 0, the field shows 1 and every button stays disabled.
    vaiAPagina(0);
}

AnteprimaStampa::~AnteprimaStampa() = default;

void AnteprimaStampa::vaiAPagina(int pagina)
{
    // The upper bound max(0, n-1) keeps std::clamp's range valid when there are no pages. With 10
    // pages, a request for 12 becomes 9 and a request for -1 becomes 0.
    pagina = std::clamp(pagina, 0, std::max(0, m_numeroPagine - 1));
    // A request for the page already shown paints nothing, so m_disegnate counts only real visits.
    if (pagina == m_pagina)
        return;
    m_pagina = pagina;
    mostraPagina();
}

void AnteprimaStampa::paginaDigitata()
{
    // Unreadable text gives toInt 0, which becomes -1 and is clamped to the first page.
    vaiAPagina(m_numero->text().toInt() - 1);
    // The text is written again here because vaiAPagina leaves the field alone when the page does
    // not change.
    m_numero->setText(QString::number(m_pagina + 1));
}

void AnteprimaStampa::stampa()
{
    // A print that cannot run says why; the preview stays as it was.
    if (const std::optional<QString> errore =
            StampaSuStampante(*m_pagine, m_stampante, windowTitle()))
        MsgBox(*errore, Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
}

void AnteprimaStampa::mostraPagina()
{
    m_numero->setText(QString::number(m_pagina + 1));
    m_primo->setEnabled(m_pagina > 0);
    m_precedente->setEnabled(m_pagina > 0);
    m_successivo->setEnabled(m_pagina + 1 < m_numeroPagine);
    m_ultimo->setEnabled(m_pagina + 1 < m_numeroPagine);
    // With no pages the buttons are updated but no sheet is painted.
    if (m_numeroPagine == 0)
        return;

    // An A4 page of 210 × 297 mm becomes 794 × 1123 pixels at 96 dots an inch.
    const QSizeF mm = m_pagine->impaginazione().fullRect(QPageLayout::Millimeter).size();
    const QSize pixel(qRound(mm.width() / 25.4 * PuntiPerPollice),
                      qRound(mm.height() / 25.4 * PuntiPerPollice));
    QImage foglio(pixel, QImage::Format_RGB32);
    // 96 / 0.0254 rounds to 3780 dots a metre, which gives the image 96 dpi as its logical
    // resolution.
    const int puntiPerMetro = qRound(PuntiPerPollice / 0.0254);
    foglio.setDotsPerMeterX(puntiPerMetro);
    foglio.setDotsPerMeterY(puntiPerMetro);
    foglio.fill(Qt::white);
    {
        // The painter lives in its own block, so it has finished painting before the image is
        // turned into a pixmap.
        QPainter pittore(&foglio);
        pittore.setRenderHint(QPainter::Antialiasing);
        pittore.setRenderHint(QPainter::TextAntialiasing);
        m_pagine->disegnaPagina(pittore, m_pagina);
    }
    ++m_disegnate;
    m_foglio->setPixmap(QPixmap::fromImage(foglio));
    // The label takes the full page size, so the scroll area scrolls when the page is larger than
    // the view.
    m_foglio->resize(pixel);
}
