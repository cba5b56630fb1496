#pragma once

#include "shared/db/Database.h"

#include <QString>
#include <QVariantList>

#include <optional>

// The description box's help from the movement history: type-ahead while typing, and the
// account, party and category of an earlier movement with the same description. Nothing here
// touches a widget.

// Key codes as the box's key handlers see them.
namespace CodiciTasto {
inline constexpr int Backspace = 8;
inline constexpr int Invio = 13;
inline constexpr int Sinistra = 37;
inline constexpr int Destra = 39;
} // namespace CodiciTasto

// The code of a Qt key: Backspace, Enter (both Return and keypad Enter) and the horizontal
// arrows by their codes above; every other key by a code of its own that none of those has.
int CodiceTasto(int tastoQt);

// Backspace and the horizontal arrows edit or move within what was typed: they never complete.
bool TastoSenzaCompletamento(int codice);

// The box's text after a completion, with the completed part selected.
struct Completamento {
    QString testo;
    int inizioSelezione = 0;
};

// The first stored description (hidden movements included) that begins with `prefisso` under
// the archive's own rule for letter case, accents kept ("Caffe" finds "Caffe macchiato", not
// "Caffè e cornetti"); nothing for an empty prefix. One bound query that an index on Descrizione
// serves, so wildcard characters and quotes are ordinary characters. Raises ErroreDb.
std::optional<QString> PrimaDescrizioneCheIniziaCon(db::Database &archivio,
                                                    const QString &prefisso);

// The statement that search runs, with its values.
struct RicercaDescrizione {
    QString sql;
    QVariantList valori;
};
RicercaDescrizione RicercaPrimaDescrizione(const QString &prefisso);

// The typed text followed by the rest of the found description: the typed part keeps the case
// the user typed it in, the added part has the stored description's.
Completamento Completa(const QString &digitato, const QString &trovata);

// One visit of the description box: the archive stays open from gaining the focus to losing it,
// and each key release runs one query on it. A key that goes down marks the box until its
// release is handled, so a key held down completes once, when it is let go.
class CompletamentoDescrizione {
public:
    // Gaining the focus. An archive that cannot be opened leaves the type-ahead without effect.
    void apri(const QString &percorsoArchivio);
    // Losing the focus.
    void chiudi();
    bool aperto() const { return m_archivio.impostato(); }

    // A key went down: true when the box must ignore what the key does on its way down (a
    // second key while another is still held); a typed character still reaches the box.
    bool tastoGiu(int codice);
    // A key came up over `testo`: the completion to show, when there is one. A failed search
    // adds nothing.
    std::optional<Completamento> tastoSu(int codice, const QString &testo);
    bool tastoPremuto() const { return m_tastoPremuto; }

private:
    db::Database m_archivio;
    bool m_tastoPremuto = false;
};

// What the entry row takes from the first movement with exactly the typed description (letter
// case ignored). A value that is not a text is not taken.
struct Proposta {
    std::optional<QString> tipo;
    std::optional<QString> soggetto;
    std::optional<QString> tipologiaConto;
};

// Nothing when no movement has the description or the archive cannot be read.
std::optional<Proposta> PropostaPerDescrizione(const QString &percorsoArchivio,
                                               const QString &descrizione);

// The boxes still empty take the proposal's values; a box that holds any text, blanks only
// included, keeps it.
struct CampiProposti {
    QString tipo;
    QString soggetto;
    QString tipologiaConto;
};
CampiProposti CompletaCampiVuoti(const CampiProposti &attuali, const Proposta &proposta);
