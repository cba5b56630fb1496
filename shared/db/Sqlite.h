#pragma once

// Thin owners of SQLite handles, and the translation of SQLite's failures into the program's
// error numbers. The engine builds on it; benchmarks and tests use the owners for raw access.

#include "ErroreDb.h"

#include <QVariant>
#include <QVariantList>

#include <memory>
#include <sqlite3.h>

namespace db {

struct ChiudiConnessione {
    void operator()(sqlite3 *c) const noexcept { sqlite3_close_v2(c); }
};
using ConnessionePtr = std::unique_ptr<sqlite3, ChiudiConnessione>;

struct FinalizzaIstruzione {
    void operator()(sqlite3_stmt *s) const noexcept { sqlite3_finalize(s); }
};
using IstruzionePtr = std::unique_ptr<sqlite3_stmt, FinalizzaIstruzione>;

// The error for a failed SQLite call on a connection.
ErroreDb erroreSqlite(sqlite3 *connessione, int codice);

// 3044 for a file whose name, or the name of a file made beside it, is longer than a name may be.
ErroreDb erroreNomeTroppoLungo(const QString &percorso = {});

// One prepared statement; finalized when the object goes.
class Istruzione {
public:
    Istruzione(sqlite3 *connessione, const QString &sql);
    ~Istruzione();
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;

    void lega(int posizione, const QVariant &valore); // positions from 1
    void legaTutti(const QVariantList &valori);

    // Runs to the next row: true with a row, false when done.
    bool passo();
    // Runs a statement that returns no rows.
    void esegui();

    int colonne() const;
    QString nomeColonna(int i) const;
    QString tipoDichiarato(int i) const;
    QVariant valoreGrezzo(int i) const;
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_connessione;
    sqlite3_stmt *m_stmt = nullptr;
};

// Runs one statement without results.
void eseguiSql(sqlite3 *connessione, const QString &sql, const QVariantList &valori = {});

// The first column of the first row, or an invalid value when there is none.
QVariant valoreSingolo(sqlite3 *connessione, const QString &sql, const QVariantList &valori = {});

// A double-quoted SQL identifier.
QString identificatore(const QString &nome);

// A write transaction that rolls back unless committed.
class TransazioneScrittura {
public:
    explicit TransazioneScrittura(sqlite3 *connessione);
    ~TransazioneScrittura();
    TransazioneScrittura(const TransazioneScrittura &) = delete;
    TransazioneScrittura &operator=(const TransazioneScrittura &) = delete;
    void conferma();

private:
    sqlite3 *m_connessione;
    bool m_aperta = true;
};

} // namespace db
