#include "Totali.h"

#include "QuerySelezione.h"

#include "shared/Importi.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

namespace {
const QString Euro = QStringLiteral("€ ");
}

Totali CalcolaTotali(const QString &percorsoArchivio, const StatoFiltro &stato)
{
    const CondizioniFiltro filtro = QuerySelezione(stato);
    const QString sql = QStringLiteral("SELECT SUM(Avere) AS Entrate, SUM(Dare) AS Uscite, "
                                       "COUNT(*) AS Movimenti FROM TabellaMovimenti WHERE "
                                       "Indice > 0") +
                        filtro.sql;
    Totali t;
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    esegui([&] { archivio = db::Database::apri(percorsoArchivio); });
    esegui([&] { rs = archivio.apriRecordset(sql, filtro.valori); });
    esegui([&] {
        if (!rs.impostato() || rs.eof())
            return;
        // SUM of no row is Null: nothing matched.
        t.entrate = rs.campo(QStringLiteral("Entrate")).toDouble();
        t.uscite = rs.campo(QStringLiteral("Uscite")).toDouble();
        t.movimenti = rs.campo(QStringLiteral("Movimenti")).toLongLong();
    });
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
    return t;
}

QString TestoTotale(double totale)
{
    const QString importo = FormattaImporto(totale);
    return Euro + (importo.isEmpty() ? QStringLiteral("0,00") : importo);
}

QString TestoSaldo(const QString &testoUscite, const QString &testoEntrate, bool inverti)
{
    const double u = ConvertiInImporto(testoUscite);
    const double e = ConvertiInImporto(testoEntrate);
    return Euro + FormattaImporto(inverti ? e - u : u - e);
}

TestiTotali TestiDiTotali(const Totali &totali, bool inverti)
{
    TestiTotali t;
    t.entrate = TestoTotale(totali.entrate);
    t.uscite = TestoTotale(totali.uscite);
    t.saldo = TestoSaldo(t.uscite, t.entrate, inverti);
    t.movimenti = QString::number(totali.movimenti);
    return t;
}

QString DidascaliaSaldo(const QString &nomeDare, const QString &nomeAvere, bool inverti)
{
    return inverti ? nomeAvere + QStringLiteral(" - ") + nomeDare + QStringLiteral(": ")
                   : nomeDare + QStringLiteral(" - ") + nomeAvere + QStringLiteral(": ");
}
