#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPainter;

// A printed document as pages that can be painted one at a time, in any order: the preview
// paints only the page in view, and a print or a PDF streams them one after the other, so no
// document is ever held whole in memory.
class SorgentePagine {
public:
    virtual ~SorgentePagine() = default;

    // Known before any page is painted.
    virtual int numeroPagine() const = 0;
    // The paper, its orientation; the pages paint their own margins.
    virtual QPageLayout impaginazione() const = 0;
    // Paints page `pagina` (from 0) with the painter's origin at the paper's corner, at the
    // resolution of the painter's device.
    virtual void disegnaPagina(QPainter &pittore, int pagina) = 0;

    // Around a run over every page, in order: a source may hold what the pages read meanwhile.
    virtual void inizioSequenza() {}
    virtual void fineSequenza() {}
};

// Every page onto the device, one after the other. The reason when it could not be done.
std::optional<QString> StampaPagine(SorgentePagine &sorgente, QPagedPaintDevice &dispositivo);

// Every page into a PDF file, written as the pages are painted.
std::optional<QString> StampaPdf(SorgentePagine &sorgente, const QString &percorso,
                                 const QString &titolo);

// Every page to the CUPS queue `stampante`, as a job named `titolo`.
std::optional<QString> StampaSuStampante(SorgentePagine &sorgente, const QString &stampante,
                                         const QString &titolo);
