#pragma once

#include <QString>

// The text of a PDF file as a second reader sees it (pdftotext of poppler-utils, page layout
// kept); "" when it cannot be read.
QString TestoPdf(const QString &percorso);

// The folder where the cups-pdf queue writes the jobs of this user, from cups-pdf's own
// settings; "" when cups-pdf is not set up.
QString CartellaCupsPdf();
