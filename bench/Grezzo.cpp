/*
 * Runs the journal's refresh and lookup-list statements straight through SQLite's C API, as a
 * baseline for the benchmarks. ApriGrezza and PreparaGrezza supply the connection and bound
 * statements that the other functions build on. The SQL text comes from QuerySelezione,
 * SqlChiaviETotali and SqlRigheGriglia, and the block sizes come from ModelloGriglia, so the raw
 * path reads what the grid reads.
 */
#include "Grezzo.h"

#include "journal/ModelloGriglia.h"
#include "journal/QuerySelezione.h"
#include "shared/db/Collazione.h"

#include <QFile>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

db::ConnessionePtr ApriGrezza(const QString &percorso, int modo)
{
    sqlite3 *c = nullptr;
    // NOMUTEX leaves out the per-connection mutex, so the connection is meant for use from one
    // thread at a time.
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &c, modo | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    db::ConnessionePtr connessione(c);
    db::registraFunzioni(c);
    return connessione;
}

db::IstruzionePtr PreparaGrezza(sqlite3 *c, const QString &sql, const QVariantList &valori)
{
    sqlite3_stmt *s = nullptr;
    const QByteArray testo = sql.toUtf8();
    sqlite3_prepare_v2(c, testo.constData(), int(testo.size()), &s, nullptr);
    int posizione = 1;
    for (const QVariant &v : valori) {
        // Only Int and LongLong are bound as integers; every other type, doubles and dates
        // included, is bound as its toString text. SQLITE_TRANSIENT makes SQLite copy that text,
        // because the temporary UTF-8 buffer dies at the end of the statement.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(s, posizione++, v.toLongLong());
        else
            sqlite3_bind_text(s, posizione++, v.toString().toUtf8().constData(), -1,
                              SQLITE_TRANSIENT);
    }
    return db::IstruzionePtr(s);
}

qint64 AggiornamentoGrezzo(sqlite3 *c, const StatoFiltro &stato)
{
    const CondizioniFiltro filtro = QuerySelezione(stato);
    std::vector<qint32> chiavi;
    double entrate = 0, uscite = 0;
    {
        db::IstruzionePtr s =
            PreparaGrezza(c, SqlChiaviETotali(filtro, stato.decrescente), filtro.valori);
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            chiavi.push_back(sqlite3_column_int(s.get(), 0));
            entrate += sqlite3_column_double(s.get(), 1);
            uscite += sqlite3_column_double(s.get(), 2);
        }
    }
    benchmark::DoNotOptimize(entrate + uscite);
    // With no rows under the filter there is no block to read.
    if (chiavi.empty())
        return 0;
    // The blocks the grid reads for the rows in view, as it reads them.
    const int righe = int(chiavi.size());
    // Descending order shows the newest rows first, so the view starts at row 0; ascending order
    // shows the last ones. For example, with 1000 rows, 30 in view and blocks of 100, prima is 970
    // and ultima is 999, so only block 9 (keys 900 to 999) is read.
    const int prima = stato.decrescente ? 0 : std::max(0, righe - ModelloGriglia::RigheInVista);
    const int ultima = std::min(righe - 1, prima + ModelloGriglia::RigheInVista - 1);
    for (int b = prima / ModelloGriglia::RigheBlocco; b <= ultima / ModelloGriglia::RigheBlocco;
         ++b) {
        const int da = b * ModelloGriglia::RigheBlocco;
        // The last block may be short, and SqlRigheGriglia is given the exact count so its
        // placeholders match the bound keys.
        const int a = std::min(righe, da + ModelloGriglia::RigheBlocco);
        QVariantList valori;
        for (int i = da; i < a; ++i)
            valori.append(chiavi[std::size_t(i)]);
        db::IstruzionePtr s = PreparaGrezza(c, SqlRigheGriglia(a - da), valori);
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            for (int k = 0; k < sqlite3_column_count(s.get()); ++k)
                benchmark::DoNotOptimize(sqlite3_column_text(s.get(), k));
    }
    return righe;
}

std::size_t ListaGrezza(sqlite3 *c, const char *genere, const char *colonna)
{
    std::size_t voci = 0;
    db::IstruzionePtr gestite = PreparaGrezza(
        c,
        QStringLiteral("SELECT Descrizione AS Valore FROM TabellaGenerica WHERE Genere = ? ORDER "
                       "BY Ordine ASC"),
        {QString::fromLatin1(genere)});
    while (sqlite3_step(gestite.get()) == SQLITE_ROW)
        ++voci;
    db::IstruzionePtr seguente = PreparaGrezza(
        c, QStringLiteral("SELECT \"%1\" FROM \"TabellaMovimenti\" WHERE \"%1\" > ? ORDER BY "
                          "\"%1\" LIMIT 1")
               .arg(QLatin1String(colonna)));
    // Starting from the empty string, the first seek finds the smallest value; empty and NULL
    // values are never counted.
    std::string precedente;
    sqlite3_exec(c, "BEGIN", nullptr, nullptr, nullptr);
    for (;;) {
        // The value is bound again on every pass because assign may move precedente's buffer.
        sqlite3_bind_text(seguente.get(), 1, precedente.c_str(), int(precedente.size()),
                          SQLITE_STATIC);
        if (sqlite3_step(seguente.get()) != SQLITE_ROW)
            break;
        precedente.assign(reinterpret_cast<const char *>(sqlite3_column_text(seguente.get(), 0)),
                          std::size_t(sqlite3_column_bytes(seguente.get(), 0)));
        // The reset comes only after the column text has been copied, because the reset
        // invalidates that pointer.
        sqlite3_reset(seguente.get());
        benchmark::DoNotOptimize(QString::fromStdString(precedente));
        ++voci;
    }
    sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    return voci;
}

std::size_t ListeGrezze(sqlite3 *c)
{
    return ListaGrezza(c, "TIPO", "Tipo") + ListaGrezza(c, "SOGGETTO", "Soggetto") +
           ListaGrezza(c, "TIPOLOGIACONTO", "TipologiaConto");
}
