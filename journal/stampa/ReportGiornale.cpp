#include "ReportGiornale.h"

#include "LetturaFormula.h"
#include "PittoreGiornale.h"

#include "journal/FormatiGriglia.h"
#include "journal/Totali.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

#include <QPageSize>
#include <QPainter>

#include <unordered_map>

namespace {

// The one template this program prints the journal with.
const QString ModelloGiornale = QStringLiteral("stampa.rpt");

const QString CampiRiga =
    QStringLiteral("SELECT Indice, Data, Descrizione, Tipo, Soggetto, TipologiaConto, "
                   "DataCompetenza, Dare, Avere FROM TabellaMovimenti WHERE Indice IN (");

const char *const ColonneDidascalie[] = {"Data",           "Descrizione",    "Tipo", "Soggetto",
                                         "TipologiaConto", "DataCompetenza", "Dare", "Avere"};

// "name;value;TRUE": the value runs from the first ";" to the closing ";TRUE", so a ";" typed
// in a box stays in its value.
std::pair<QString, QString> parametroLetto(const QString &testo)
{
    const qsizetype primo = testo.indexOf(QLatin1Char(';'));
    if (primo < 0)
        return {testo.toLower(), QString()};
    QString valore = testo.mid(primo + 1);
    const QString coda = QStringLiteral(";TRUE");
    if (valore.endsWith(coda, Qt::CaseInsensitive))
        valore.chop(coda.size());
    return {testo.left(primo).toLower(), valore};
}

// A switch of the record: on unless it holds 0.
bool acceso(const QVariant &v)
{
    return v.isNull() || v.toLongLong() != 0;
}

QString testoDi(const db::Recordset &rs, const char *colonna)
{
    return rs.campo(QLatin1String(colonna)).toString().trimmed();
}

QStringList righeAzienda(const db::Recordset &rs)
{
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
    r.logo = QImage::fromData(rs.campo(QStringLiteral("Logo")).toByteArray());
    return r;
}

QString segnaposti(qsizetype n)
{
    QString s;
    s.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        s += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return s + QLatin1Char(')');
}

} // namespace

QString ContenutoReport::parametro(const char *nome) const
{
    return parametri.value(QString::fromLatin1(nome).toLower());
}

QString TestoPagina(int pagina, int numeroPagine)
{
    return QStringLiteral("Pagina %1 di %2").arg(pagina + 1).arg(numeroPagine);
}

ReportGiornale::Apertura ReportGiornale::apri(const RichiestaReport &richiesta)
{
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

    std::unique_ptr<ReportGiornale> report(new ReportGiornale);
    report->m_percorso = richiesta.fileDati[0];
    ContenutoReport &c = report->m_contenuto;
    for (const QString &p : richiesta.parametri)
        c.parametri.insert(parametroLetto(p).first, parametroLetto(p).second);
    c.data = QDate::currentDate();

    const QString dove =
        QStringLiteral(" FROM TabellaMovimenti WHERE Indice > 0") + formula.condizioni.sql;
    const QVariantList &valori = formula.condizioni.valori;
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(report->m_percorso); });
    const bool letto = esegui([&] {
        report->m_chiavi = archivio.leggiChiavi(
            QStringLiteral("SELECT Indice") + dove +
                (ordine->isEmpty() ? QStringLiteral(" ORDER BY Indice") : *ordine),
            valori);
    });
    Totali totali;
    esegui([&] {
        db::Recordset rs = archivio.apriRecordset(
            QStringLiteral("SELECT SUM(Avere) AS Entrate, SUM(Dare) AS Uscite") + dove, valori);
        totali.entrate = rs.campo(QStringLiteral("Entrate")).toDouble();
        totali.uscite = rs.campo(QStringLiteral("Uscite")).toDouble();
    });
    esegui([&] {
        db::Recordset rs = archivio.apriRecordset(
            QStringLiteral("SELECT * FROM Configurazioni ORDER BY Indice LIMIT 1"));
        if (!rs.vuoto())
            c.record = recordDi(rs);
    });
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
    if (!letto)
        return {
            nullptr,
            QStringLiteral("Impossibile leggere i movimenti da stampare (%1): la stampa non "
                           "è stata eseguita.")
                .arg(esegui.ultimoSaltato() ? esegui.ultimoSaltato()->descrizione() : QString())};

    report->m_chiavi.shrink_to_fit();
    report->m_pagine.righe = qint64(report->m_chiavi.size());
    c.movimenti = report->m_pagine.righe;
    c.totaleUscite = TestoTotale(totali.uscite);
    c.totaleEntrate = TestoTotale(totali.entrate);
    return {std::move(report), QString()};
}

int ReportGiornale::numeroPagine() const
{
    return m_pagine.numero();
}

QPageLayout ReportGiornale::impaginazione() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
}

std::vector<RigaReport> ReportGiornale::righeDi(int pagina, db::Database *aperto) const
{
    const auto [inizio, quante] = m_pagine.righeDi(pagina);
    std::vector<RigaReport> righe(static_cast<size_t>(quante));
    if (quante == 0)
        return righe;
    QVariantList valori;
    std::unordered_map<qint32, size_t> posizione;
    for (int i = 0; i < quante; ++i) {
        const qint32 chiave = m_chiavi[size_t(inizio + i)];
        valori.append(chiave);
        posizione.emplace(chiave, size_t(i));
    }
    EsecutoreDati esegui;
    db::Database proprio;
    if (!aperto)
        esegui([&] { proprio = db::Database::apri(m_percorso); });
    db::Database &archivio = aperto ? *aperto : proprio;
    esegui([&] {
        db::Recordset rs = archivio.apriRecordset(CampiRiga + segnaposti(valori.size()), valori);
        // A movement deleted since the print began keeps its place, blank.
        for (; !rs.eof(); rs.muoviSuccessivo()) {
            const auto dove = posizione.find(qint32(rs.campo(QStringLiteral("Indice")).toInt()));
            if (dove == posizione.end())
                continue;
            righe[dove->second] = TestiDiRiga(rs);
        }
    });
    esegui([&] {
        if (proprio.impostato())
            proprio.chiudi();
    });
    return righe;
}

void ReportGiornale::disegnaPagina(QPainter &pittore, int pagina)
{
    const int n = numeroPagine();
    DisegnaPaginaGiornale(pittore, m_contenuto,
                          righeDi(pagina, m_archivio.impostato() ? &m_archivio : nullptr),
                          {pagina, n, pagina == n - 1});
}

void ReportGiornale::inizioSequenza()
{
    EsecutoreDati esegui;
    esegui([&] { m_archivio = db::Database::apri(m_percorso); });
}

void ReportGiornale::fineSequenza()
{
    EsecutoreDati esegui;
    esegui([&] {
        if (m_archivio.impostato())
            m_archivio.chiudi();
    });
    m_archivio = {};
}
