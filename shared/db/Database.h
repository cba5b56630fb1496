#pragma once

#include "BloccoArchivio.h"
#include "Definizioni.h"
#include "ErroreDb.h"
#include "Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

namespace db {

struct Connessione;

// One open archive. A default-constructed handle is "not set": every call on it fails with 91,
// as does every call after chiudi(). Copies share the same open archive.
class Database {
public:
    Database() = default;

    // Opens an existing archive, shared, for reading and writing. Never creates a file.
    // 3024 missing file, 3044 missing folder, 3051 no access, 3343 not one of our archives,
    // 3356 held exclusively by someone else, 3260 busy.
    static Database apri(const QString &percorso);

    // Opens an archive whose exclusive lock the caller holds already (a BloccoArchivio of its
    // own), which a shared open would wait on.
    static Database apriSottoBlocco(const QString &percorso);

    // Opens an archive that is only to be read and checked (a backup, a file the user picked):
    // nothing is made beside it and nothing in it changes, not even to bring it up to date.
    // Writing through this handle fails.
    static Database apriInSolaLettura(const QString &percorso);

    // Creates a new, empty archive and opens it. 3204 when a file already stands there; 3044,
    // saying so, when its name is longer than LunghezzaMassimaNomeFileArchivio bytes.
    static Database crea(const QString &percorso);

    bool impostato() const;
    const QString &percorso() const;
    void chiudi();

    // Read-only rows of any SELECT, with bound values for every '?'.
    Recordset apriRecordset(const QString &sql, const QVariantList &valori = {});

    // The first column of every row of a SELECT as 32-bit whole numbers (Null reads as 0),
    // read straight from the engine without building a recordset: for long lists of keys.
    std::vector<qint32> leggiChiavi(const QString &sql, const QVariantList &valori = {});
    // Every row of a SELECT handed to `riga` as it is read, its values as a recordset gives them
    // (a date field as a date), without building a recordset: for walks over many rows that keep
    // none of them. The list passed is reused for the next row.
    void leggiRighe(const QString &sql, const QVariantList &valori,
                    const std::function<void(const QVariantList &riga)> &riga);

    // A copy of the rows of `tabella` that `condizioni` ("WHERE ...") selects, in the order of
    // `ordine` ("ORDER BY ..."), taken in one reading: one consistent state of the archive, for a
    // reader that comes back to the rows long after (a print preview) without holding the
    // archive meanwhile. The rows go into a table of the same name in a new SQLite file at
    // `file` (whatever stood there is replaced), with `colonne` declared as in the archive and a
    // first column "Posizione" that numbers them from 1 in that order. Answers the copy, open for
    // reading; the caller removes the file once done with it.
    Database copiaRighe(const QString &file, const QString &tabella, const QStringList &colonne,
                        const QString &condizioni, const QVariantList &valori,
                        const QString &ordine);

    // Updatable rows of one table: "WHERE ..." and "ORDER BY ..." parts are optional.
    Recordset apriTabella(const QString &tabella, const QString &condizione = {},
                          const QVariantList &valori = {}, const QString &ordine = {});

    // The table itself, for seeking on one of its indexes (see Recordset::impostaIndice).
    Recordset apriTabellaDiretta(const QString &tabella);

    // The first column of every row as leggiChiavi reads it, and the sums of the other columns
    // over the same rows (Null and text that is no number add nothing): a list and its totals
    // from one pass, one consistent state of the archive.
    struct ChiaviESomme {
        std::vector<qint32> chiavi;
        std::vector<double> somme; // one per column after the first
    };
    ChiaviESomme leggiChiaviESomme(const QString &sql, const QVariantList &valori = {});

    // The distinct values of a text column of a table in the column's order, the empty text and
    // Null left out. Texts equal in that order (letter case aside) are one value, written as the
    // first of them in the index's order. Each value is one seek from the one before on an
    // index that begins with the column: as quick under a million movements as under a thousand.
    QStringList leggiValoriDistinti(const QString &tabella, const QString &colonna);
    // The same for the values from `da` (included; from the start when empty) up to `finoA` (left
    // out; to the end when absent): the runs a reader cuts a column into to read them side by side.
    QStringList leggiValoriDistinti(const QString &tabella, const QString &colonna,
                                    const QString &da, const std::optional<QString> &finoA);

    // Runs one INSERT, UPDATE or DELETE in its own write transaction; answers the rows changed.
    int esegui(const QString &sql, const QVariantList &valori = {});
    // Runs several statements in one write transaction: all of them take effect, or none.
    struct Comando {
        QString sql;
        QVariantList valori;
    };
    void eseguiTutte(const std::vector<Comando> &comandi);

    // Data definition. Each call is one step that fails on its own:
    // 3010 table exists, 3191 field exists, 3284 index exists, 3283 primary key exists,
    // 3022 rows break a unique index, 3078 no such table, 3265 no such field.
    void creaTabella(const QString &nome, const DefinizioneCampo &primoCampo);
    void aggiungiCampo(const QString &tabella, const DefinizioneCampo &campo);
    void aggiungiIndice(const QString &tabella, const DefinizioneIndice &indice);
    DefinizioneTabella tabella(const QString &nome) const;
    QStringList tabelle() const;

    // "ok" when the archive's structure is sound.
    QString verificaIntegrita() const;
    // Whether the archive could only be opened for reading (a read-only file or file system).
    bool solaLettura() const;
    // The same check without comparing indexes with their tables: every page read once, so it
    // takes longer the larger the archive. "ok", or the first fault found.
    QString verificaRapida() const;
    // A check whose cost does not grow with the archive, for each opening by the journal: the
    // file holds every page its header counts, the schema reads, and each table and index can
    // be walked from its root to its first and its last entry. "ok", or the first fault found.
    // A damaged page elsewhere shows when a statement reads it (3343).
    QString verificaLimitata() const;

private:
    explicit Database(std::shared_ptr<Connessione> c);
    static Database apriConBlocco(const QString &percorso, bool condiviso);
    Connessione &connessione() const;
    std::shared_ptr<Connessione> m_c;
};

// Takes the archive exclusively, without waiting: 3024 when it is missing, 3343 when it is not
// one of ours, then as erroreBloccoEsclusivo.
BloccoArchivio bloccoEsclusivo(const QString &percorso);

// Why an exclusive lock on the archive was not had: 3196 while anyone holds it; 3027 when this
// process cannot write it; 3050, with the lock file's path, when that file cannot be opened or
// locked (another user's, in a folder this user may not write): no wait would ever change that.
ErroreDb erroreBloccoEsclusivo(BloccoArchivio::Esito esito, const QString &percorso);

// Compacts an archive into a new file. 3196 while anyone holds the source open; 3204 when the
// destination exists. The destination appears whole or not at all.
void compattaArchivio(const QString &sorgente, const QString &destinazione);
// Compacts an archive into `vuoto`, an empty file made for it (a FileProvvisorio), for a caller
// that puts it in place itself and keeps others from writing the source meanwhile. 3204 when
// the file is not empty.
void compattaInFileVuoto(const QString &sorgente, const QString &vuoto);

// A consistent copy of an archive that others may be writing, taken through SQLite's backup
// interface. With sovrascrivi the copy replaces an existing destination, only once complete.
void copiaArchivio(const QString &sorgente, const QString &destinazione, bool sovrascrivi);
// The same, for a caller that already holds the source's lock (BloccoArchivio).
void copiaArchivioGiaBloccato(const QString &sorgente, const QString &destinazione,
                              bool sovrascrivi);
// The same copy into `vuoto`, as compattaInFileVuoto.
void copiaInFileVuoto(const QString &sorgente, const QString &vuoto);

// Closes every archive this process holds open (used when the program ends at once).
void chiudiTuttiGliArchivi();

} // namespace db
