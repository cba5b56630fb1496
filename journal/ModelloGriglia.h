#pragma once

#include "shared/db/ErroreDb.h"

#include <optional>

#include "FormatiGriglia.h"
#include "QuerySelezione.h"
#include "StatoFiltro.h"
#include "Totali.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace db {
class Database;
}

// The rows of the journal grid `RigheArt`. A refresh reads only the keys (`Indice`) of the
// shown movements, in the shown order; a row's fields are read when the view first asks for
// them, a block of neighbouring rows at a time, and a few blocks stay in memory. So a million
// movements show at once and scroll smoothly, at a few bytes per row.
//
// Every read opens the archive by its path and closes it again, like every data procedure of
// the program: nothing holds the archive between two events. A refresh opens it once: the keys,
// the totals and the rows first in view come through one connection. Each statement runs under the
// shared retry policy, which lets queued events run while a busy archive is waited for; one of
// them may refresh or empty the model meanwhile. A block read that outlives the rows it was
// read for is thrown away: it never lands under the rows of a later refresh.
//
// Painting never reads: data() shows a row not in memory as blank and asks for its block; a
// queued step reads the blocks asked for, outside the paint, and announces their rows
// (dataChanged). So the retry policy's waits, its busy notice and the events they let run never
// happen inside a paint.
class ModelloGriglia : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Colonna {
        ColIndice, // hidden: the movement's key
        ColData,   // dd/mm/yyyy
        ColDescrizione,
        ColTipo,
        ColSoggetto,
        ColTipologiaConto,
        ColDataCompetenza, // dd/mm/yyyy, empty when none
        ColDare,           // expense, "1.234,56", empty when zero
        ColAvere,          // income, the same way
        ColMarca,          // `MarcaSelezione`: "X" on a marked row
        ColNascosto,       // hidden: "-1" hidden, "0" visible
        NumeroColonne
    };

    static constexpr int RigheBlocco = 128;
    static constexpr int BlocchiInMemoria = 16;
    // Rows in view at once; the ascending order shows the newest of them at the bottom.
    static constexpr int RigheInVista = 22;

    // The captions the user gave the fields, for the header row.
    struct NomiCampi {
        QString data, descrizione, tipo, soggetto, tipologiaConto, dataCompetenza, dare, avere;
    };

    explicit ModelloGriglia(QObject *genitore = nullptr);
    ~ModelloGriglia() override;

    // The refresh's reading: the keys under the filter and its order, with the totals of the same
    // movements summed on the way (one pass, so they always describe the rows shown); drops every
    // mark and every cached row, and reads the rows that will be in view first. False when the
    // keys query was skipped after a failure: the grid is then empty and every total 0.
    bool aggiorna(const QString &percorsoArchivio, const StatoFiltro &stato);
    // The totals line of the last refresh: income, expense and the number of movements.
    const Totali &totali() const { return m_totali; }
    // Why the last refresh could not read the movements' keys, when it could not.
    const std::optional<ErroreDb> &erroreLettura() const { return m_erroreLettura; }
    void svuota();

    int rowCount(const QModelIndex &genitore = {}) const override;
    int columnCount(const QModelIndex &genitore = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;

    // The text of a cell as the grid shows it (the entry row loads a clicked row from these).
    QString testo(int riga, int colonna) const;
    // Whether the row's fields were read from the archive for its own movement, reading its block
    // when it is not in memory. False for a row whose read was skipped after a failure and for a
    // movement deleted since the refresh (both show blank cells), for a row whose block is not in
    // memory while another block is being read, and when the rows changed while its block was
    // read. Only a row read is loaded into the entry row.
    bool letta(int riga) const;
    // A block of rows is being read: the retry policy may be waiting on a busy archive.
    bool leggendo() const { return m_leggendo; }
    // Rows painted blank wait for their blocks: the queued step has not read them yet.
    bool righeRichieste() const { return !m_richiesti.empty(); }
    // The archive the last refresh read.
    const QString &percorsoArchivio() const { return m_percorso; }
    qint32 chiave(int riga) const { return m_chiavi.at(size_t(riga)); }
    const std::vector<qint32> &chiavi() const { return m_chiavi; }
    // The row of a movement, or -1.
    int rigaDi(qint32 chiave) const;
    // The row the view should show at the top after the refresh: the top in descending order;
    // in ascending order the row that puts the last RigheInVista rows in view.
    int primaRigaVisibile() const;

    // Multi-selection marks (column 9); every refresh drops them.
    bool marcata(int riga) const { return m_marche.at(size_t(riga)); }
    void commutaMarca(int riga);
    void marcaTutte();
    void togliMarche();
    int numeroMarcate() const { return m_numeroMarcate; }
    // The keys of the marked rows, in grid order.
    std::vector<qint32> chiaviMarcate() const;

    // The row the user clicked, painted from ColonnaInizioEvidenziazione to the income column,
    // blue, or yellow in multi-selection; -1 for none. Every refresh drops it.
    void evidenzia(int riga);
    void togliEvidenziazione() { evidenzia(-1); }
    int rigaEvidenziata() const { return m_evidenziata; }

    // Layout the header row follows.
    void impostaNomiCampi(const NomiCampi &nomi);
    void impostaCompetenzaAttiva(bool attiva);
    void impostaSelezioneMultipla(bool attiva);

    // Bytes the model holds now: keys, marks and cached rows.
    std::size_t memoriaOccupata() const;
    // Blocks read from the archive since the last refresh.
    int blocchiLetti() const { return m_blocchiLetti; }

private:
    struct Riga : TestiMovimento {
        bool nascosto = false;
        // Filled from the archive; a blank row of a skipped read or of a deleted movement is not.
        bool letta = false;
    };
    struct Blocco {
        int numero = -1;
        std::uint64_t uso = 0;
        std::vector<Riga> righe;
    };

    // The row when its block is in memory, read or not; reads nothing.
    const Riga *rigaInMemoria(int r) const;
    // The row, reading its block when it is not in memory: for the window's own procedures,
    // never for painting.
    const Riga *riga(int r) const;
    // The cell's text from its row; nullptr stands for a row not available.
    QString testoCella(int r, int colonna, const Riga *dati) const;
    // For painting: the row in memory, else nullptr, its block asked for.
    const Riga *rigaDaMostrare(int r) const;
    void richiedi(int numero) const;
    void programmaLettura() const;
    // The queued step: reads the blocks asked for, the latest first, and announces their rows.
    void leggiRichiesti();
    void annuncia(int numero);
    // The archive is opened for the read unless the caller has it open already. Nothing when the
    // model was refreshed or emptied while the read waited: the block belongs to rows that are
    // gone.
    std::optional<Blocco> leggiBlocco(int numero, db::Database *aperto = nullptr) const;
    void tieniBlocco(Blocco b) const;
    void cambiaIntestazione();

    QString m_percorso;
    Visibilita m_visibilita = Visibilita::Visibili;
    bool m_decrescente = true;
    std::vector<qint32> m_chiavi;
    Totali m_totali;
    // Changes at every refresh and every emptying: a read that began under another value read
    // other rows.
    std::uint64_t m_generazione = 0;
    std::optional<ErroreDb> m_erroreLettura;
    std::vector<bool> m_marche;
    int m_numeroMarcate = 0;
    int m_evidenziata = -1;
    mutable std::vector<Blocco> m_blocchi;
    mutable std::uint64_t m_orologio = 0;
    mutable int m_blocchiLetti = 0;
    mutable bool m_leggendo = false;
    // Blocks painted blank, oldest first; at most BlocchiInMemoria of them.
    mutable std::vector<int> m_richiesti;
    mutable bool m_letturaProgrammata = false;
    NomiCampi m_nomi;
    bool m_competenzaAttiva = false;
    bool m_selezioneMultipla = false;
};

// The refresh's statements, as the grid runs them: the keys of the movements under the filter in
// the grid's order, each with its income and its expense (the totals are summed from these), and
// the fields of `righe` movements named by their keys.
QString SqlChiaviETotali(const CondizioniFiltro &filtro, bool decrescente);
QString SqlRigheGriglia(qsizetype righe);

// Widths, in twips, of the entry-row controls the columns lie under.
struct LarghezzeIngresso {
    int data = 1050;
    int descrizione = 3645;
    int tipo = 1845;
    int soggetto = 2505;
    int dataCompetenza = 1050;
    int dare = 1200;
    int avere = 1200;
};

// The entry box `TipologiaConto` shares its room with `DataCompetenza` while the competence
// date is in use.
int LarghezzaTipologiaConto(bool competenzaAttiva, int larghezzaDataCompetenza);

// Column widths in twips, columns 0 to 10.
std::array<int, ModelloGriglia::NumeroColonne>
LarghezzeColonne(const LarghezzeIngresso &ingresso, bool competenzaAttiva, bool selezioneMultipla);

namespace ColoriGriglia {
inline const QColor DataNascosto{255, 255, 128};        // column 1 of a hidden movement, all shown
inline const QColor DataVisibile{192, 255, 192};        // column 1 of a visible one
inline const QColor Marca{255, 128, 128};               // column 9 of every row
inline const QColor Evidenziata{192, 192, 255};         // the clicked row, single selection
inline const QColor EvidenziataMultipla{255, 255, 128}; // the clicked row, multi-selection
} // namespace ColoriGriglia

// The first column the row highlight paints: under "all" column 1 keeps its colour.
int ColonnaInizioEvidenziazione(Visibilita v);
