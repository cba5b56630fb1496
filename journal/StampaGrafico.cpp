/*
 * Prints a chart image on one page. StampaGrafico takes a printer name from StampanteDelGrafico,
 * checks the system still knows it and records it as StampanteCorrente. StampaImmagine then scales
 * the image from its own resolution to the printer's, shrinking it to the printable area if
 * needed.
 */
#include "StampaGrafico.h"

#include "journal/ImpostazioniGiornale.h"
#include "shared/Globali.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

// Gives the image's horizontal resolution in dots per inch. An image with no stored resolution (0
// dots per metre) counts as 96 dpi, so a 960-pixel-wide one prints ten inches wide.
qreal risoluzione(const QImage &immagine)
{
    constexpr qreal PolliciPerMetro = 0.0254;
    constexpr qreal Schermo = 96;
    const qreal dpi = immagine.dotsPerMeterX() * PolliciPerMetro;
    return dpi > 0 ? dpi : Schermo;
}

} // namespace

EsitoStampa StampaImmagine(const QImage &immagine, QPrinter &stampante)
{
    QPainter pittore;
    if (immagine.isNull() || !pittore.begin(&stampante))
        return EsitoStampa::Errore;
    // A 96 dpi image on a 1200 dpi printer gives scala 12.5, so each image pixel covers 12.5
    // printer pixels.
    const qreal scala = stampante.resolution() / risoluzione(immagine);
    QSizeF dimensione = QSizeF(immagine.size()) * scala;
    const QRectF pagina = stampante.pageLayout().paintRectPixels(stampante.resolution());
    if (dimensione.width() > pagina.width() || dimensione.height() > pagina.height())
        dimensione.scale(pagina.size(), Qt::KeepAspectRatio);
    pittore.setRenderHint(QPainter::SmoothPixmapTransform);
    pittore.drawImage(QRectF(QPointF(0, 0), dimensione), immagine);
    return pittore.end() ? EsitoStampa::Stampata : EsitoStampa::Errore;
}

QString StampanteDelGrafico()
{
    if (StampanteDisponibile && !StampanteConfigurata.isEmpty())
        return StampanteConfigurata;
    if (!StampanteCorrente.isEmpty())
        return StampanteCorrente;
    return QPrinterInfo::defaultPrinterName();
}

EsitoStampa StampaGrafico(const QImage &immagine)
{
    const QString nome = StampanteDelGrafico();
    if (nome.isEmpty() || QPrinterInfo::printerInfo(nome).isNull())
        return EsitoStampa::NessunaStampante;
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setPrinterName(nome);
    if (!stampante.isValid())
        return EsitoStampa::NessunaStampante;
    // The name is remembered only once the printer proved valid, so a later chart without an
    // available configured printer falls back to it.
    StampanteCorrente = nome;
    return StampaImmagine(immagine, stampante);
}
