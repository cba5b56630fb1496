#include "ListeRicerca.h"

#include "settings/ListaVoci.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"

#include <algorithm>
#include <system_error>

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

const QString Movimenti = QStringLiteral("TabellaMovimenti");

// The column's history in one run of seeks.
QStringList storicoIntero(db::Database &archivio, const QString &colonna)
{
    return archivio.leggiValoriDistinti(Movimenti, colonna);
}

// A run of seeks costs one step per distinct value: over many movements the column is cut into
// runs of about this many movements each, read side by side.
constexpr qint64 MovimentiPerParte = 100'000;
constexpr int MassimoParti = 4;

// Values that cut the column into such runs: those of evenly spaced movements, in the column's
// order, each once.
QStringList puntiDiTaglio(db::Database &archivio, const QString &colonna)
{
    db::Recordset ultimo =
        archivio.apriRecordset(QStringLiteral("SELECT MAX(Indice) AS N FROM TabellaMovimenti"));
    const qint64 ultimoIndice = ultimo.campo(QStringLiteral("N")).toLongLong();
    const int parti = int(std::clamp<qint64>(ultimoIndice / MovimentiPerParte, 1, MassimoParti));
    QStringList tagli;
    for (int k = 1; k < parti; ++k) {
        db::Recordset r = archivio.apriRecordset(
            QStringLiteral("SELECT %1 AS V FROM TabellaMovimenti WHERE Indice >= ? ORDER BY "
                           "Indice LIMIT 1")
                .arg(colonna),
            {ultimoIndice * k / parti});
        const QString v = r.eof() ? QString() : r.campo(QStringLiteral("V")).toString();
        if (!v.isEmpty())
            tagli.append(v);
    }
    std::sort(tagli.begin(), tagli.end(),
              [](const QString &a, const QString &b) { return db::confrontaTesti(a, b) < 0; });
    tagli.erase(std::unique(tagli.begin(), tagli.end(),
                            [](const QString &a, const QString &b) {
                                return db::confrontaTesti(a, b) == 0;
                            }),
                tagli.end());
    return tagli;
}

// The column's history read in runs side by side, each run beyond the first on a connection of
// its own. A failure of any run goes out as from the whole read.
QStringList storicoInParti(const QString &percorso, db::Database &archivio, const QString &colonna)
{
    const QStringList tagli = puntiDiTaglio(archivio, colonna);
    const auto fine = [&](qsizetype k) {
        return k < tagli.size() ? std::optional(tagli[k]) : std::nullopt;
    };
    std::vector<std::future<QStringList>> seguenti;
    for (qsizetype k = 0; k < tagli.size(); ++k)
        seguenti.push_back(std::async(std::launch::async, [&, k] {
            db::Database propria = db::Database::apri(percorso);
            return propria.leggiValoriDistinti(Movimenti, colonna, tagli[k], fine(k + 1));
        }));
    QStringList valori = archivio.leggiValoriDistinti(Movimenti, colonna, {}, fine(0));
    for (auto &parte : seguenti)
        valori += parte.get();
    return valori;
}

template <class Esecutore, class LetturaStorico>
ListaRicerca lista(Esecutore &esegui, db::Database &archivio, CampoLista campo,
                   OrigineLista origine, LetturaStorico leggiStorico)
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
        esegui([&] { usati = leggiStorico(archivio, QLatin1String(d.colonna)); });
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

// One list read off the main thread, or nothing when any of its statements failed.
std::optional<ListaRicerca> listaSenzaPolitica(const QString &percorso, CampoLista campo,
                                               OrigineLista origine)
{
    try {
        EsecutoreSenzaPolitica esegui;
        db::Database archivio = db::Database::apri(percorso);
        ListaRicerca l =
            lista(esegui, archivio, campo, origine, [&](db::Database &a, const QString &c) {
                return storicoInParti(percorso, a, c);
            });
        archivio.chiudi();
        return l;
    } catch (...) {
        // Whatever stopped it, a thread that would not start included: the main thread reads it.
        return std::nullopt;
    }
}

// Runs `leggi` on one connection, every statement under the shared retry policy.
template <class Lettura> void sottoPolitica(const QString &percorso, Lettura leggi)
{
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(percorso); });
    leggi(esegui, archivio);
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
}

} // namespace

ListeInLettura::ListeInLettura(const QString &percorsoArchivio, const OriginiListe &origini)
    : m_percorso(percorsoArchivio)
    , m_origini(origini)
{
    const auto origine = perCampo(origini);
    for (std::size_t i = 0; i < CampiListe.size(); ++i) {
        try {
            m_letture[i] = std::async(std::launch::async, listaSenzaPolitica, m_percorso,
                                      CampiListe[i], origine[i]);
        } catch (const std::system_error &) {
            // No thread for it: prendi() reads it on the main thread.
        }
    }
}

ListeRicerca ListeInLettura::prendi()
{
    std::array<std::optional<ListaRicerca>, 3> lette;
    for (std::size_t i = 0; i < CampiListe.size(); ++i)
        lette[i] = m_letture[i].valid() ? m_letture[i].get() : std::nullopt;
    if (std::any_of(lette.begin(), lette.end(), [](const auto &l) { return !l; })) {
        const auto origine = perCampo(m_origini);
        sottoPolitica(m_percorso, [&](EsecutoreDati &esegui, db::Database &archivio) {
            for (std::size_t i = 0; i < CampiListe.size(); ++i)
                if (!lette[i])
                    lette[i] = lista(esegui, archivio, CampiListe[i], origine[i], storicoIntero);
        });
    }
    return {std::move(*lette[0]), std::move(*lette[1]), std::move(*lette[2])};
}

ListeRicerca CaricaListe(const QString &percorsoArchivio, const OriginiListe &origini)
{
    return ListeInLettura(percorsoArchivio, origini).prendi();
}

ListaRicerca CaricaLista(const QString &percorsoArchivio, CampoLista campo, OrigineLista origine)
{
    ListaRicerca l;
    sottoPolitica(percorsoArchivio, [&](EsecutoreDati &esegui, db::Database &archivio) {
        l = lista(esegui, archivio, campo, origine, storicoIntero);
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
