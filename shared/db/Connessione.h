#pragma once

// Engine internals shared by Database and Recordset.

#include "BloccoArchivio.h"
#include "Definizioni.h"
#include "Sqlite.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <thread>
#include <vector>

namespace db {

struct Connessione {
    ConnessionePtr sqlite;
    BloccoArchivio blocco;
    QString percorso;
    QHash<QString, DefinizioneTabella> definizioni; // by lower-case table name
    QString identitaSchema; // the schema as the header told at opening; "" to share nothing
    std::thread::id proprietario = std::this_thread::get_id(); // the thread that opened it

    ~Connessione();
    bool aperta() const { return sqlite != nullptr; }
    sqlite3 *handle() const; // 91 once closed
    void chiudi();
    const DefinizioneTabella &definizione(const QString &tabella);
    void dimenticaDefinizione(const QString &tabella);
};

struct Riga {
    qint64 rowid = 0;
    std::vector<QVariant> valori;
    bool eliminata = false;
};

struct DatiRecordset {
    enum class Tipo { Istantanea, Dinamico, Tabella };

    std::shared_ptr<Connessione> connessione;
    Tipo tipo = Tipo::Istantanea;
    QString tabella;                                    // Dinamico, Tabella
    QStringList nomi;                                   // column names as read
    std::vector<std::optional<DefinizioneCampo>> campi; // known definitions, by column
    std::vector<Riga> righe;
    qsizetype posizione = -1; // -1 before the first (BOF); size() past the last (EOF)
    bool chiuso = false;

    enum class Modo { Nessuno, Aggiunta, Modifica };
    Modo modo = Modo::Nessuno;
    std::vector<std::optional<QVariant>> modifiche; // pending values by column
    qint64 ultimoModificato = 0;

    QString indiceCorrente; // Tabella: the chosen index's column
    bool nessunaCorrispondenza = false;
    bool righeCaricate = true; // Tabella: rows are read on first move

    int colonna(const QString &nome) const; // 3265 when missing
    void verificaAperto() const;
};

// "SELECT rowid, <every column> FROM <table>" for a table-based recordset.
QString selezioneTabella(const DatiRecordset &d);

} // namespace db
