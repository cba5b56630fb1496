#pragma once

#include "Impaginazione.h"
#include "LetturaFormula.h"
#include "RichiestaReport.h"

#include "journal/FormatiGriglia.h"

#include "shared/StampaPagine.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

#include "shared/db/Database.h"

// One movement as the print shows it, in the grid's formats.
using RigaReport = TestiMovimento;

// What the template reads from the archive's configuration record: the column captions the
// journal wrote before the print, the company header and the logo with their switches.
struct RecordStampa {
    // Data, Descrizione, Tipo, Soggetto, TipologiaConto, DataCompetenza, Dare, Avere.
    std::array<QString, 8> didascalie;
    QStringList azienda; // the company's lines, its name first; empty lines left out
    bool mostraIntestazione = false;
    bool mostraLogo = false;
    QImage logo;
};

// Everything a page shows besides its rows.
struct ContenutoReport {
    RecordStampa record;
    QHash<QString, QString> parametri; // by name, letter case ignored (stored lower case)
    FiltriFormula filtri;              // what the formula narrows beyond the parameters
    QString totaleUscite, totaleEntrate;
    qint64 movimenti = 0;
    QDate data;

    QString parametro(const char *nome) const;
};

// The journal print of one request, as pages: opening it checks the template, reads the
// formula and the sort order, and copies the selected movements aside in one reading of the
// archive. Every page, the totals and the count come from that copy, so an edit made while the
// preview is open can never put newer rows under older totals, and a print from the preview
// prints what it showed. A page's rows are read from the copy only when that page is painted.
class ReportGiornale final : public SorgentePagine {
public:
    struct Apertura {
        std::unique_ptr<ReportGiornale> report;
        QString errore; // why it cannot print; empty when `report` is there
    };
    static Apertura apri(const RichiestaReport &richiesta);
    ~ReportGiornale() override;
    ReportGiornale(const ReportGiornale &) = delete;
    ReportGiornale &operator=(const ReportGiornale &) = delete;

    int numeroPagine() const override;
    QPageLayout impaginazione() const override;
    void disegnaPagina(QPainter &pittore, int pagina) override;

    std::vector<RigaReport> righeDi(int pagina) const;
    const ContenutoReport &contenuto() const { return m_contenuto; }
    // The movements printed, in their order.
    std::vector<qint32> chiavi() const;

private:
    ReportGiornale() = default;

    QString m_fileCopia;
    mutable db::Database m_copia;
    Impaginazione::Pagine m_pagine;
    ContenutoReport m_contenuto;
};

// "Pagina k di N".
QString TestoPagina(int pagina, int numeroPagine);
