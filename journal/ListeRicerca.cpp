#include "ListeRicerca.h"

#include "settings/ListaVoci.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"

#include <algorithm>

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

// The account takes every value its query gives; a party or a category of blanks only is no
// proposal.
bool proposta(CampoLista campo, const QString &valore)
{
    return campo == CampoLista::Tipo ? !valore.isEmpty() : !valore.trimmed().isEmpty();
}

ListaRicerca lista(EsecutoreDati &esegui, db::Database &archivio, CampoLista campo,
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
    ListaRicerca l{voci, origine, voci.size()};
    if (conStorico(origine)) {
        QStringList usati;
        esegui([&] {
            usati = archivio.leggiValoriDistinti(QStringLiteral("TabellaMovimenti"),
                                                 QLatin1String(d.colonna));
        });
        if (!usati.isEmpty() && origine == OrigineLista::StoricoTabella) {
            l.voci.append(SeparatoreLista);
            ++l.inizioStorico;
        }
        for (const QString &v : usati)
            if (proposta(campo, v))
                l.voci.append(v);
    }
    return l;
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

ListaRicerca CaricaLista(const QString &percorsoArchivio, CampoLista campo, OrigineLista origine)
{
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(percorsoArchivio); });
    ListaRicerca l = lista(esegui, archivio, campo, origine);
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
    return l;
}

bool ValoreNuovoPerLista(const ListaRicerca &lista, CampoLista campo, const QString &valore)
{
    if (!conStorico(lista.origine) || !proposta(campo, valore))
        return false;
    // The history is in the archive's order, one entry per value.
    const auto inizio = lista.voci.begin() + std::min(lista.inizioStorico, lista.voci.size());
    const auto trovato =
        std::lower_bound(inizio, lista.voci.end(), valore, [](const QString &a, const QString &b) {
            return db::confrontaTesti(a, b) < 0;
        });
    return trovato == lista.voci.end() || db::confrontaTesti(*trovato, valore) != 0;
}
