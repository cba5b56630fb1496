#pragma once

#include "ReportGiornale.h"

#include <vector>

class QPainter;

struct PosizionePagina {
    int pagina = 0;
    int numeroPagine = 1;
    bool ultima = true; // the totals and the balance go under its rows
};

// Paints one page of the journal print: on the first page the company header or logo (as the
// parameter "VisualizzaLogoIntestazione" and the record's switches say), the title and the
// filter values; on every page the user's captions as column heads (no competence column when
// its caption is empty), the rows and the footer "Pagina k di N" with the date; on the last the
// totals and the balance. Every text the user wrote is painted as plain text.
void DisegnaPaginaGiornale(QPainter &pittore, const ContenutoReport &contenuto,
                           const std::vector<RigaReport> &righe, const PosizionePagina &posizione);
