#pragma once

#include <QImage>
#include <QString>

class QPrinter;

// Printing the chart's picture: one page, the picture at its top-left corner.

enum class EsitoStampa { Stampata, NessunaStampante, Errore };

// Paints `immagine` on one page of `stampante` at the size it has on the screen: its pixels are
// scaled from its own resolution to the printer's, and shrunk further only when the page is
// smaller. Errore when the printer cannot be opened or the page not ended.
EsitoStampa StampaImmagine(const QImage &immagine, QPrinter &stampante);

// The printer a chart goes to: the configured one when it was found, otherwise the program's
// current printer (StampanteCorrente), else the system's default. Empty when there is none.
QString StampanteDelGrafico();

// Prints on StampanteDelGrafico; NessunaStampante when there is none or it is gone.
EsitoStampa StampaGrafico(const QImage &immagine);
