#pragma once

#include <QString>
#include <QStringList>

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

struct ListeRicerca {
    QStringList tipo;
    QStringList soggetto;
    QStringList tipologiaConto;
};

// `CaricaCombo_Click`: the three lists, top to bottom: the managed entries in their stored order
// (empty ones left out), the separator (for "S+T", when any movement carries a value), then the
// distinct values of the movements in ascending order, hidden movements included. Values that
// differ only in letter case are one entry; a party or a category of blanks only is left out,
// while an account of blanks is listed like any other. The archive is
// opened once; each statement runs under the shared retry policy, so a skipped one leaves its
// part of a list empty.
//
// The history is read by seeking from one distinct value to the next on the column's index, so
// it costs one step per distinct value however many movements there are.
ListeRicerca CaricaListe(const QString &percorsoArchivio, const OriginiListe &origini);

// One field's list (`CaricaTipo`, `CaricaSoggetto`, `CaricaTipologia`).
QStringList CaricaLista(const QString &percorsoArchivio, CampoLista campo, OrigineLista origine);
