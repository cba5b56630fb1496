#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <future>
#include <optional>

// The proposals of the journal's three lookup lists: account (`Tipo`), party (`Soggetto`) and
// category (`TipologiaConto`). The entry box and the filter box of a field always hold the same
// list; the window keeps each box's text across a refill.

enum class OrigineLista {
    Tabella,       // "T": the managed list only
    Storico,       // "S": the values used in the movements only
    StoricoTabella // "S+T": both, managed entries first
};

// "T", "S" and "S+T" as the window holds them; any other text is the managed list.
OrigineLista OrigineDaTesto(const QString &testo);

enum class CampoLista { Tipo, Soggetto, TipologiaConto };

// Between the managed entries and the history, as an ordinary entry.
inline const QString SeparatoreLista = QStringLiteral("----------------------------------");

struct OriginiListe {
    OrigineLista tipo = OrigineLista::Tabella;
    OrigineLista soggetto = OrigineLista::Tabella;
    OrigineLista tipologiaConto = OrigineLista::Tabella;
};

// The three fields in the order of the three lists, and their sources in that order.
inline constexpr std::array<CampoLista, 3> CampiListe{CampoLista::Tipo, CampoLista::Soggetto,
                                                      CampoLista::TipologiaConto};
inline std::array<OrigineLista, 3> perCampo(const OriginiListe &o)
{
    return {o.tipo, o.soggetto, o.tipologiaConto};
}

// One field's list, top to bottom: the managed entries in their stored order (empty ones left
// out), the separator (for "S+T", when any movement carries a value), then the distinct values
// of the movements in ascending order, hidden movements included. Values that differ only in
// letter case are one entry; a party or a category of blanks only is left out, while an account
// of blanks is listed like any other.
struct ListaRicerca {
    QStringList voci;
    OrigineLista origine = OrigineLista::Tabella; // the source it was read from
    qsizetype inizioStorico = 0;                  // where the history begins in `voci`
};

struct ListeRicerca {
    ListaRicerca tipo;
    ListaRicerca soggetto;
    ListaRicerca tipologiaConto;
};

// The three lists being read, each on a connection of its own in a thread of its own: they cost
// what the longest of them costs, and the window may refresh its grid meanwhile. Those threads
// neither wait nor show anything: what failed there is read again by prendi() under the shared
// retry policy, on one connection, as CaricaListe always read, so a skipped statement leaves
// its part of a list empty and the user meets each failure once.
//
// The history is read by seeking from one distinct value to the next on an index that starts
// with the column (db::Database::leggiValoriDistinti), so it costs one step per distinct value
// however many movements there are.
class ListeInLettura {
public:
    ListeInLettura(const QString &percorsoArchivio, const OriginiListe &origini);
    ListeRicerca prendi();

private:
    QString m_percorso;
    OriginiListe m_origini;
    std::array<std::future<std::optional<ListaRicerca>>, 3> m_letture;
};

// `CaricaCombo_Click`: the three lists, read as ListeInLettura reads them.
ListeRicerca CaricaListe(const QString &percorsoArchivio, const OriginiListe &origini);

// One field's list (`CaricaTipo`, `CaricaSoggetto`, `CaricaTipologia`).
ListaRicerca CaricaLista(const QString &percorsoArchivio, CampoLista campo, OrigineLista origine);

// Whether a movement saved with `valore` in the field gives the list's history a value the list
// does not hold yet: only then does the list need reading again to show what was saved. Never
// for a list without history, nor for a value the history leaves out.
bool ValoreNuovoPerLista(const ListaRicerca &lista, CampoLista campo, const QString &valore);
