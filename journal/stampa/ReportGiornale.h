#pragma once

#include "Impaginazione.h"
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
    QString totaleUscite, totaleEntrate;
    qint64 movimenti = 0;
    QDate data;

    QString parametro(const char *nome) const;
};

// The journal print of one request, as pages: opening it checks the template, reads the
// formula and the sort order, and reads the keys of the selected movements and their totals;
// a page's rows are read only when that page is painted.
class ReportGiornale final : public SorgentePagine {
public:
    struct Apertura {
        std::unique_ptr<ReportGiornale> report;
        QString errore; // why it cannot print; empty when `report` is there
    };
    static Apertura apri(const RichiestaReport &richiesta);

    int numeroPagine() const override;
    QPageLayout impaginazione() const override;
    void disegnaPagina(QPainter &pittore, int pagina) override;

    // The rows of a page, read from the archive open in `aperto` or opened for the purpose.
    std::vector<RigaReport> righeDi(int pagina, db::Database *aperto = nullptr) const;
    const ContenutoReport &contenuto() const { return m_contenuto; }
    const std::vector<qint32> &chiavi() const { return m_chiavi; }

    // The archive stays open while every page is painted in a row (a print, a PDF).
    void inizioSequenza() override;
    void fineSequenza() override;

private:
    ReportGiornale() = default;

    QString m_percorso;
    std::vector<qint32> m_chiavi;
    Impaginazione::Pagine m_pagine;
    ContenutoReport m_contenuto;
    db::Database m_archivio;
};

// "Pagina k di N".
QString TestoPagina(int pagina, int numeroPagine);
