#include "ListeRicerca.h"

#include "settings/ListaVoci.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

OrigineLista OrigineDaTesto(const QString &testo)
{
    if (testo == QLatin1String("S"))
        return OrigineLista::Storico;
    if (testo == QLatin1String("S+T"))
        return OrigineLista::StoricoTabella;
    return OrigineLista::Tabella;
}

namespace {

struct DescrizioneCampo {
    const char *genere;  // TabellaGenerica.Genere
    const char *colonna; // TabellaMovimenti column
};

DescrizioneCampo descrizione(CampoLista campo)
{
    switch (campo) {
    case CampoLista::Soggetto:
        return {"SOGGETTO", "Soggetto"};
    case CampoLista::TipologiaConto:
        return {"TIPOLOGIACONTO", "TipologiaConto"};
    case CampoLista::Tipo:
        break;
    }
    return {"TIPO", "Tipo"};
}

bool conTabella(OrigineLista o)
{
    return o != OrigineLista::Storico;
}

bool conStorico(OrigineLista o)
{
    return o != OrigineLista::Tabella;
}

QStringList leggiColonna(EsecutoreDati &esegui, db::Database &archivio, const QString &sql,
                         const QVariantList &valori)
{
    QStringList valoriLetti;
    db::Recordset rs;
    esegui([&] { rs = archivio.apriRecordset(sql, valori); });
    esegui([&] {
        for (; rs.impostato() && !rs.eof(); rs.muoviSuccessivo())
            valoriLetti.append(rs.campo(QStringLiteral("Valore")).toString());
    });
    return valoriLetti;
}

// The distinct non-empty values of a column in its collation's order: each step seeks the
// first value above the previous one on the column's index, so equal values (letter case
// ignored) are passed over in one step.
QString sqlStorico(const char *colonna)
{
    return QStringLiteral(
               "WITH RECURSIVE v(Valore) AS ("
               "SELECT (SELECT %1 FROM TabellaMovimenti WHERE %1 > '' ORDER BY %1 LIMIT 1) "
               "UNION ALL "
               "SELECT (SELECT %1 FROM TabellaMovimenti WHERE %1 > v.Valore ORDER BY %1 LIMIT 1) "
               "FROM v WHERE v.Valore IS NOT NULL) "
               "SELECT Valore FROM v WHERE Valore IS NOT NULL")
        .arg(QLatin1String(colonna));
}

QStringList lista(EsecutoreDati &esegui, db::Database &archivio, CampoLista campo,
                  OrigineLista origine)
{
    const DescrizioneCampo d = descrizione(campo);
    QStringList voci;
    if (conTabella(origine)) {
        const QStringList gestite = LeggiListaVoci(esegui, archivio, QString::fromLatin1(d.genere));
        for (const QString &v : gestite)
            if (!v.isEmpty())
                voci.append(v);
    }
    if (conStorico(origine)) {
        const QStringList usati = leggiColonna(esegui, archivio, sqlStorico(d.colonna), {});
        if (!usati.isEmpty() && origine == OrigineLista::StoricoTabella)
            voci.append(SeparatoreLista);
        // The account takes every value the query gives; a party or a category of blanks
        // only is no proposal.
        const bool saltaVuoti = campo != CampoLista::Tipo;
        for (const QString &v : usati)
            if (!saltaVuoti || !v.trimmed().isEmpty())
                voci.append(v);
    }
    return voci;
}

} // namespace

ListeRicerca CaricaListe(const QString &percorsoArchivio, const OriginiListe &origini)
{
    ListeRicerca liste;
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(percorsoArchivio); });
    liste.tipo = lista(esegui, archivio, CampoLista::Tipo, origini.tipo);
    liste.soggetto = lista(esegui, archivio, CampoLista::Soggetto, origini.soggetto);
    liste.tipologiaConto =
        lista(esegui, archivio, CampoLista::TipologiaConto, origini.tipologiaConto);
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
    return liste;
}

QStringList CaricaLista(const QString &percorsoArchivio, CampoLista campo, OrigineLista origine)
{
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(percorsoArchivio); });
    QStringList voci = lista(esegui, archivio, campo, origine);
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
    return voci;
}
