/*
 * Opens a journal print by checking the template name and parsing the selection formula and the
 * sort order. In one pass over the archive it then copies the selected movements into a private
 * temporary database, reads the configuration record and closes the archive. The totals and the
 * row count come from that copy, and pages later read only the copy, one page at a time by its
 * Posizione column. The destructor closes the copy and deletes its file, so the copy lives as long
 * as the report object.
 */
#include "ReportGiornale.h"

#include "LetturaFormula.h"
#include "PittoreGiornale.h"

#include "journal/FormatiGriglia.h"
#include "journal/Totali.h"
#include "shared/FileLavoro.h"
#include "shared/PoliticaErrori.h"
#include "shared/PrimaRigaConfigurazione.h"
#include "shared/db/Database.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QUuid>

namespace {

// The one template this program prints the journal with.
const QString ModelloGiornale = QStringLiteral("stampa.rpt");

// What a printed row shows, and its key.
const QStringList ColonneRiga{
    QStringLiteral("Indice"),         QStringLiteral("Data"),     QStringLiteral("Descrizione"),
    QStringLiteral("Tipo"),           QStringLiteral("Soggetto"), QStringLiteral("TipologiaConto"),
    QStringLiteral("DataCompetenza"), QStringLiteral("Dare"),     QStringLiteral("Avere")};

// In RecordStampa::didascalie order; recordDi reads caption i from the column named here.
const char *const ColonneDidascalie[] = {"Data",           "Descrizione",    "Tipo", "Soggetto",
                                         "TipologiaConto", "DataCompetenza", "Dare", "Avere"};

// "name;value;TRUE": the value runs from the first ";" to the closing ";TRUE", so a ";" typed
// in a box stays in its value.
std::pair<QString, QString> parametroLetto(const QString &testo)
{
    // Split at the first ";" only; e.g. "Tipo;a;b;TRUE" gives name "tipo" and value "a;b".
    const qsizetype primo = testo.indexOf(QLatin1Char(';'));
    if (primo < 0)
        return {testo.toLower(), QString()};
    QString valore = testo.mid(primo + 1);
    const QString coda = QStringLiteral(";TRUE");
    if (valore.endsWith(coda, Qt::CaseInsensitive))
        valore.chop(coda.size());
    // Names are lower-cased so parametro finds them whatever case the request used.
    return {testo.left(primo).toLower(), valore};
}

// A switch of the record: on unless it holds 0.
bool acceso(const QVariant &v)
{
    // A Null field also counts as on; only a value that converts to 0 turns it off.
    return v.isNull() || v.toLongLong() != 0;
}

QString testoDi(const db::Recordset &rs, const char *colonna)
{
    return rs.campo(QLatin1String(colonna)).toString().trimmed();
}

QStringList righeAzienda(const db::Recordset &rs)
{
    // Joins only non-empty parts, so a missing part leaves no doubled separator.
    const auto unisci = [](const QStringList &parti, const QString &separatore) {
        QStringList piene;
        for (const QString &p : parti)
            if (!p.isEmpty())
                piene.append(p);
        return piene.join(separatore);
    };
    const auto prefisso = [](const QString &etichetta, const QString &valore) {
        return valore.isEmpty() ? QString() : etichetta + valore;
    };
    const QString provincia = testoDi(rs, "Provincia");
    QStringList righe{
        testoDi(rs, "RagSociale"),
        testoDi(rs, "Indirizzo"),
        unisci({testoDi(rs, "Cap"), testoDi(rs, "Comune"),
                provincia.isEmpty() ? QString() : QLatin1Char('(') + provincia + QLatin1Char(')')},
               QStringLiteral(" ")),
        unisci({prefisso(QStringLiteral("P.IVA "), testoDi(rs, "Piva")),
                prefisso(QStringLiteral("C.F. "), testoDi(rs, "CodiceFiscale"))},
               QStringLiteral("   ")),
        unisci({prefisso(QStringLiteral("Tel. "), testoDi(rs, "Tel")),
                prefisso(QStringLiteral("Fax "), testoDi(rs, "Fax"))},
               QStringLiteral("   ")),
    };
    // Lines left empty, such as with neither phone nor fax, are dropped, so the name stays first
    // and no blank line prints.
    righe.removeAll(QString());
    return righe;
}

RecordStampa recordDi(const db::Recordset &rs)
{
    RecordStampa r;
    for (size_t i = 0; i < r.didascalie.size(); ++i)
        r.didascalie[i] = rs.campo(QLatin1String(ColonneDidascalie[i])).toString();
    r.azienda = righeAzienda(rs);
    r.mostraIntestazione = acceso(rs.campo(QStringLiteral("VisualizzaIntestazione")));
    r.mostraLogo = acceso(rs.campo(QStringLiteral("VisualizzaLogo")));
    // A missing or unreadable logo gives a null image, which the header skips.
    r.logo = QImage::fromData(rs.campo(QStringLiteral("Logo")).toByteArray());
    return r;
}

} // namespace

QString ContenutoReport::parametro(const char *nome) const
{
    // The key is lower-cased the same way parametroLetto stores it.
    return parametri.value(QString::fromLatin1(nome).toLower());
}

QString TestoPagina(int pagina, int numeroPagine)
{
    // Pages are counted from 0, so page 0 of 5 reads "Pagina 1 di 5".
    return QStringLiteral("Pagina %1 di %2").arg(pagina + 1).arg(numeroPagine);
}

ReportGiornale::Apertura ReportGiornale::apri(const RichiestaReport &richiesta)
{
    // Checks run in this order, and each failure returns its reason with no report before the
    // archive or any file is touched.
    if (richiesta.fileReport.compare(ModelloGiornale, Qt::CaseInsensitive) != 0)
        return {nullptr, QStringLiteral("Modello di stampa \"%1\" non trovato: la stampa non è "
                                        "stata eseguita.")
                             .arg(richiesta.fileReport)};
    const FormulaLetta formula = LeggiFormula(richiesta.formulaSelezione);
    if (!formula.errore.isEmpty())
        return {nullptr, QStringLiteral("La formula di selezione non è valida (%1): la stampa non "
                                        "è stata eseguita.")
                             .arg(formula.errore)};
    const std::optional<QString> ordine = LeggiOrdinamento(richiesta.campiOrdinamento);
    if (!ordine)
        return {nullptr, QStringLiteral("L'ordinamento richiesto non è valido: la stampa non è "
                                        "stata eseguita.")};
    const QString cartella = CartellaLavoroPrivata();
    if (cartella.isEmpty())
        return {nullptr, QStringLiteral("Impossibile preparare la stampa: la cartella di lavoro "
                                        "non è disponibile.")};

    std::unique_ptr<ReportGiornale> report(new ReportGiornale);
    // A fresh UUID in the name keeps two open prints from sharing a copy file.
    report->m_fileCopia = QDir(cartella).filePath(
        QStringLiteral("stampa-%1.tmp").arg(QUuid::createUuid().toString(QUuid::Id128)));
    ContenutoReport &c = report->m_contenuto;
    for (const QString &p : richiesta.parametri)
        c.parametri.insert(parametroLetto(p).first, parametroLetto(p).second);
    c.filtri = formula.filtri;
    c.data = QDate::currentDate();

    EsecutoreDati esegui;
    db::Database archivio;
    // Each step runs through EsecutoreDati; the copy's success is kept, but the configuration read
    // and the closing are still attempted before it is checked.
    esegui([&] { archivio = db::Database::apri(richiesta.fileDati[0]); });
    const bool copiato = esegui([&] {
        report->m_copia = archivio.copiaRighe(
            report->m_fileCopia, QStringLiteral("TabellaMovimenti"), ColonneRiga,
            QStringLiteral("WHERE Indice > 0") + formula.condizioni.sql, formula.condizioni.valori,
            ordine->isEmpty() ? QStringLiteral("ORDER BY Indice") : *ordine);
    });
    esegui([&] {
        db::Recordset rs =
            archivio.apriRecordset(SelezionePrimaRigaConfigurazione(QStringLiteral("*")));
        // With no configuration row the record keeps its defaults: empty captions, no header, no
        // logo.
        if (!rs.vuoto())
            c.record = recordDi(rs);
    });
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
    // A failed copy is reported with the description of the step that was skipped, when there is
    // one.
    if (!copiato)
        return {
            nullptr,
            QStringLiteral("Impossibile leggere i movimenti da stampare (%1): la stampa non "
                           "è stata eseguita.")
                .arg(esegui.ultimoSaltato() ? esegui.ultimoSaltato()->descrizione() : QString())};

    // The totals of exactly the rows copied.
    Totali totali;
    esegui([&] {
        // Read from the copy, so the totals and count cover exactly the rows the pages show; SUM
        // over an empty table is Null, read as 0.
        db::Recordset rs = report->m_copia.apriRecordset(
            QStringLiteral("SELECT SUM(Avere) AS Entrate, SUM(Dare) AS Uscite, COUNT(*) AS "
                           "Movimenti FROM TabellaMovimenti"));
        totali.entrate = rs.campo(QStringLiteral("Entrate")).toDouble();
        totali.uscite = rs.campo(QStringLiteral("Uscite")).toDouble();
        totali.movimenti = rs.campo(QStringLiteral("Movimenti")).toLongLong();
    });
    // The row count is what decides how many pages there are.
    report->m_pagine.righe = totali.movimenti;
    c.movimenti = totali.movimenti;
    c.totaleUscite = TestoTotale(totali.uscite);
    c.totaleEntrate = TestoTotale(totali.entrate);
    return {std::move(report), QString()};
}

ReportGiornale::~ReportGiornale()
{
    EsecutoreDati esegui;
    esegui([&] {
        // Closed first so that no open connection holds the file being removed.
        if (m_copia.impostato())
            m_copia.chiudi();
    });
    QFile::remove(m_fileCopia);
}

int ReportGiornale::numeroPagine() const
{
    return m_pagine.numero();
}

QPageLayout ReportGiornale::impaginazione() const
{
    // Zero margins: the painter places everything from its own margin on the full A4 landscape
    // sheet.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
}

std::vector<RigaReport> ReportGiornale::righeDi(int pagina) const
{
    const auto [inizio, quante] = m_pagine.righeDi(pagina);
    std::vector<RigaReport> righe;
    righe.reserve(static_cast<size_t>(quante));
    // An empty page returns without querying the copy.
    if (quante == 0)
        return righe;
    EsecutoreDati esegui;
    esegui([&] {
        // Posizione in (inizio, inizio + quante]; e.g. inizio 40 and quante 20 read positions 41
        // to 60.
        db::Recordset rs = m_copia.apriRecordset(
            QStringLiteral("SELECT * FROM TabellaMovimenti WHERE Posizione > ? AND Posizione <= ? "
                           "ORDER BY Posizione"),
            {inizio, inizio + quante});
        for (; !rs.eof(); rs.muoviSuccessivo())
            righe.push_back(TestiDiRiga(rs));
    });
    return righe;
}

std::vector<qint32> ReportGiornale::chiavi() const
{
    // In Posizione order, the same order the pages print them in.
    return m_copia.leggiChiavi(
        QStringLiteral("SELECT Indice FROM TabellaMovimenti ORDER BY Posizione"));
}

void ReportGiornale::disegnaPagina(QPainter &pittore, int pagina)
{
    const int n = numeroPagine();
    // Only the last page, index n − 1, gets the totals.
    DisegnaPaginaGiornale(pittore, m_contenuto, righeDi(pagina), {pagina, n, pagina == n - 1});
}
