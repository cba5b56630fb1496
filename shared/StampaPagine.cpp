/*
 * Paints a page source onto any paged device, page by page, and wraps that for a PDF file and for
 * a named printer. Each wrapper sets the device's layout from the source before painting and turns
 * a failure into a message naming the file or the printer.
 */
#include "StampaPagine.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

std::optional<QString> StampaPagine(SorgentePagine &sorgente, QPagedPaintDevice &dispositivo)
{
    QPainter pittore;
    if (!pittore.begin(&dispositivo))
        return QStringLiteral("Impossibile iniziare la stampa.");
    sorgente.inizioSequenza();
    // Runs fineSequenza on every return past this point, the early return on a failed new page
    // included.
    const auto fine = qScopeGuard([&] { sorgente.fineSequenza(); });
    const int pagine = sorgente.numeroPagine();
    for (int k = 0; k < pagine; ++k) {
        // The first page is open once begin succeeds, so only later pages need newPage: three
        // pages call it twice.
        if (k > 0 && !dispositivo.newPage())
            return QStringLiteral("La stampa si è interrotta alla pagina %1.").arg(k + 1);
        sorgente.disegnaPagina(pittore, k);
    }
    if (!pittore.end())
        return QStringLiteral("Impossibile completare la stampa.");
    return std::nullopt;
}

std::optional<QString> StampaPdf(SorgentePagine &sorgente, const QString &percorso,
                                 const QString &titolo)
{
    QPdfWriter pdf(percorso);
    pdf.setTitle(titolo);
    pdf.setCreator(QStringLiteral("Contabrio"));
    pdf.setResolution(300);
    pdf.setPageLayout(sorgente.impaginazione());
    // StampaPagine's own reason is dropped for one that names the file.
    if (StampaPagine(sorgente, pdf))
        return QStringLiteral("Impossibile scrivere il file \"%1\".").arg(percorso);
    return std::nullopt;
}

std::optional<QString> StampaSuStampante(SorgentePagine &sorgente, const QString &stampante,
                                         const QString &titolo)
{
    if (stampante.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(stampante))
        return QStringLiteral("Nessuna stampante disponibile: la stampa non è stata eseguita.");
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(stampante);
    printer.setDocName(titolo);
    printer.setFullPage(true);
    if (!printer.isValid())
        return QStringLiteral("La stampante \"%1\" non è disponibile.").arg(stampante);
    printer.setPageLayout(sorgente.impaginazione());
    auto errore = StampaPagine(sorgente, printer);
    // A printer error state still fails the job when the painting itself reported nothing.
    if (!errore && printer.printerState() == QPrinter::Error)
        errore = QStringLiteral("La stampante ha segnalato un errore.");
    if (errore)
        return QStringLiteral("Stampa su \"%1\" non eseguita: %2").arg(stampante, *errore);
    return std::nullopt;
}
