#include "Database.h"

#include "Collazione.h"
#include "Colonne.h"
#include "Connessione.h"
#include "FileProvvisorio.h"
#include "LimitiNomi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace db {
namespace {

// Marks a file as one of our archives ("CTBR").
constexpr int IdApplicazione = 0x43544252;
// SQLite's own wait on a lock stays short: the program's retry policy does the waiting and
// tells the user.
constexpr int AttesaSqliteMs = 100;

// Prefixes of the index names we store. Index names are per archive in SQLite and per table
// in the program, so the table's name is part of the stored one.
const QString PrefissoPrimario = QStringLiteral("pk|");
const QString PrefissoIndice = QStringLiteral("ix|");

// Each column's field as its declaration gives it; nothing for a computed column.
std::vector<std::optional<DefinizioneCampo>> campiDelleColonne(const Istruzione &ist)
{
    std::vector<std::optional<DefinizioneCampo>> campi;
    for (int i = 0; i < ist.colonne(); ++i)
        campi.push_back(campoDaDichiarazione(ist.nomeColonna(i), ist.tipoDichiarato(i), false));
    return campi;
}

// The current row's value in a column, typed as its field is.
QVariant valoreDellaColonna(const Istruzione &ist, int i,
                            const std::optional<DefinizioneCampo> &campo)
{
    const QVariant grezzo = ist.valoreGrezzo(i);
    return campo ? valoreLetto(campo->tipo, grezzo) : grezzo;
}

// Connections may be opened and closed beside the main thread (the lookup lists read in
// parallel): the registers every connection shares are taken under this lock.
std::mutex &registriConnessioni()
{
    static std::mutex m;
    return m;
}

std::set<Connessione *> &connessioniAperte()
{
    static std::set<Connessione *> s;
    return s;
}

// Checks that the path names one of our archives by reading its header, before SQLite touches
// the file: a file of any other kind is refused and left exactly as it was. Answers the identity
// of the archive's schema: the file, and the schema cookie SQLite changes with every change of
// the tables, so table definitions read once can be shared by later opens of the same schema.
struct Intestazione {
    QString identitaSchema;
    bool wal = false;           // another tool switched the archive to write-ahead logging
    int versioneCollazione = 0; // the text order its indexes were built with
};

// The low byte of the header's user version holds the collation version; the rest is left
// as other tools set it.
constexpr int MascheraCollazione = 0xFF;

// Rebuilds the indexes of an archive built with another text order, once: the check is
// repeated under the write lock, so two copies opening it together do the work only once.
void aggiornaCollazione(sqlite3 *c)
{
    TransazioneScrittura t(c);
    const int versione = valoreSingolo(c, QStringLiteral("PRAGMA user_version")).toInt();
    if ((versione & MascheraCollazione) != VersioneCollazione) {
        eseguiSql(c, QStringLiteral("REINDEX ") + QLatin1String(NomeCollazione));
        eseguiSql(c, QStringLiteral("PRAGMA user_version = %1")
                         .arg((versione & ~MascheraCollazione) | VersioneCollazione));
    }
    t.conferma();
}

Intestazione verificaArchivio(const QString &percorso)
{
    if (percorso.isEmpty())
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido, percorso);
    const QByteArray nome = QFile::encodeName(percorso);
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // A link whose file is gone is no missing archive: one made anew would go wherever the
        // link points.
        if (e == ENOENT && QFileInfo(percorso).isSymLink())
            throw ErroreDb::di(NumeroErrore::PercorsoNonValido,
                               QStringLiteral("Il collegamento porta a un file che non esiste: ") +
                                   percorso);
        if (e == ENOENT)
            throw ErroreDb::di(QFileInfo(QFileInfo(percorso).path()).isDir()
                                   ? NumeroErrore::FileNonTrovato
                                   : NumeroErrore::PercorsoNonValido,
                               percorso);
        // A loop of links or a name too long is no archive someone holds: nothing to wait for.
        if (e == ENAMETOOLONG)
            throw erroreNomeTroppoLungo(percorso);
        if (e == ENOTDIR || e == ELOOP)
            throw ErroreDb::di(NumeroErrore::PercorsoNonValido, percorso);
        throw ErroreDb::di(NumeroErrore::AperturaNegata, percorso);
    }
    unsigned char intestazione[100];
    const ssize_t letti = ::pread(fd, intestazione, sizeof intestazione, 0);
    const int e = errno;
    struct stat info {};
    const bool conInfo = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (letti < 0)
        throw ErroreDb::di(e == EISDIR ? NumeroErrore::FormatoNonRiconosciuto
                                       : NumeroErrore::ErroreDiscoORete,
                           percorso);
    static const char firma[] = "SQLite format 3";
    const auto intero = [&](int da) {
        return (quint32(intestazione[da]) << 24) | (quint32(intestazione[da + 1]) << 16) |
               (quint32(intestazione[da + 2]) << 8) | quint32(intestazione[da + 3]);
    };
    const auto id = [&] { return intero(68); };
    if (letti < ssize_t(sizeof intestazione) ||
        std::memcmp(intestazione, firma, sizeof firma) != 0 || id() != quint32(IdApplicazione))
        throw ErroreDb::di(NumeroErrore::FormatoNonRiconosciuto, percorso);
    // Bytes 18 and 19 are 2 in a write-ahead-log database, 1 with a rollback journal.
    const bool wal = intestazione[18] == 2 || intestazione[19] == 2;
    const int collazione = int(intero(60)) & MascheraCollazione;
    if (!conInfo)
        return {{}, wal, collazione};
    // Size and modification time too: a file put in place of another may reuse its inode and
    // carry the same cookie (copies made through the backup interface all do).
    return {QStringLiteral("%1:%2:%3:%4:%5.%6")
                .arg(quint64(info.st_dev))
                .arg(quint64(info.st_ino))
                .arg(intero(40))
                .arg(qint64(info.st_size))
                .arg(qint64(info.st_mtim.tv_sec))
                .arg(qint64(info.st_mtim.tv_nsec)),
            wal, collazione};
}

ConnessionePtr apriSqlite(const QString &percorso, int flag)
{
    // No memory statistics: kept, they take one lock of the whole process on every allocation,
    // which connections reading side by side would queue on. Set before SQLite first starts.
    static const int senzaStatistiche = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(senzaStatistiche);
    sqlite3 *grezza = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(percorso).constData(), &grezza,
                                   flag | SQLITE_OPEN_NOMUTEX, nullptr);
    ConnessionePtr c(grezza);
    if (rc != SQLITE_OK)
        throw ErroreDb::di(NumeroErrore::AperturaNegata, percorso);
    sqlite3_extended_result_codes(c.get(), 1);
    sqlite3_busy_timeout(c.get(), AttesaSqliteMs);
    registraFunzioni(c.get());
    return c;
}

std::shared_ptr<Connessione> nuovaConnessione(const QString &percorso, ConnessionePtr sqlite,
                                              BloccoArchivio blocco)
{
    auto c = std::make_shared<Connessione>();
    c->sqlite = std::move(sqlite);
    c->blocco = std::move(blocco);
    c->percorso = percorso;
    const std::lock_guard registri(registriConnessioni());
    connessioniAperte().insert(c.get());
    return c;
}

BloccoArchivio bloccoCondiviso(const QString &percorso)
{
    BloccoArchivio b;
    if (b.prendi(percorso, BloccoArchivio::Modo::Condiviso) == BloccoArchivio::Esito::Occupato)
        throw ErroreDb::di(NumeroErrore::AccessoEsclusivoAltrui, percorso);
    return b;
}

bool esisteTabella(sqlite3 *c, const QString &nome)
{
    return valoreSingolo(c,
                         QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                        "name = ? COLLATE NOCASE"),
                         {nome})
        .isValid();
}

QString nomeTabellaMemorizzato(sqlite3 *c, const QString &nome)
{
    const QVariant v = valoreSingolo(c,
                                     QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                    "'table' AND name = ? COLLATE NOCASE"),
                                     {nome});
    if (!v.isValid())
        throw ErroreDb::di(NumeroErrore::TabellaNonTrovata, nome);
    return v.toString();
}

// Several reads under one shared lock. Each statement outside a transaction takes and drops
// the archive's lock on its own, and checks for a hot journal each time: a dozen system calls.
class LetturaUnica {
public:
    explicit LetturaUnica(sqlite3 *c)
        : m_c(sqlite3_get_autocommit(c) ? c
                                        : nullptr) // inside a transaction already: nothing to do
    {
        if (m_c)
            eseguiSql(m_c, QStringLiteral("BEGIN"));
    }
    ~LetturaUnica()
    {
        if (m_c)
            sqlite3_exec(m_c, "COMMIT", nullptr, nullptr, nullptr);
    }
    LetturaUnica(const LetturaUnica &) = delete;
    LetturaUnica &operator=(const LetturaUnica &) = delete;

private:
    sqlite3 *m_c;
};

DefinizioneTabella leggiDefinizione(sqlite3 *c, const QString &richiesto)
{
    const LetturaUnica lettura(c);
    DefinizioneTabella def;
    def.nome = nomeTabellaMemorizzato(c, richiesto);
    // The plain PRAGMA statements: their table-valued forms build a virtual table on every
    // call, which cost more than the rest of opening a table.
    const QString tabella = identificatore(def.nome);
    {
        Istruzione info(c, QStringLiteral("PRAGMA table_info(%1)").arg(tabella));
        while (info.passo()) { // cid, name, type, notnull, dflt_value, pk
            const QString nome = info.valoreGrezzo(1).toString();
            auto campo = campoDaDichiarazione(nome, info.valoreGrezzo(2).toString(),
                                              info.valoreGrezzo(5).toInt() == 1);
            if (!campo) {
                campo = DefinizioneCampo{};
                campo->nome = nome;
                campo->tipo = TipoCampo::Memo;
                campo->consentiLunghezzaZero = true;
            }
            def.campi.append(*campo);
        }
    }
    struct IndiceMemorizzato {
        qint64 seq;
        QString nome;
        bool univoco;
    };
    std::vector<IndiceMemorizzato> memorizzati;
    {
        Istruzione lista(c, QStringLiteral("PRAGMA index_list(%1)").arg(tabella));
        while (lista.passo()) { // seq, name, unique, origin, partial
            const QString nome = lista.valoreGrezzo(1).toString();
            if (nome.startsWith(PrefissoPrimario) || nome.startsWith(PrefissoIndice))
                memorizzati.push_back(
                    {lista.valoreGrezzo(0).toLongLong(), nome, lista.valoreGrezzo(2).toInt() == 1});
        } // the rest are the engine's own
    }
    std::sort(memorizzati.begin(), memorizzati.end(),
              [](const auto &a, const auto &b) { return a.seq > b.seq; });
    for (const auto &m : memorizzati) {
        Istruzione colonne(c, QStringLiteral("PRAGMA index_info(%1)").arg(identificatore(m.nome)));
        while (colonne.passo()) { // seqno, cid, name
            DefinizioneIndice ind;
            ind.nome = m.nome.section(QLatin1Char('|'), 2);
            ind.campo = colonne.valoreGrezzo(2).toString();
            ind.primario = m.nome.startsWith(PrefissoPrimario);
            ind.univoco = m.univoco;
            def.indici.append(ind);
        }
    }
    return def;
}

} // namespace

// --- Connessione ---

Connessione::~Connessione()
{
    chiudi();
}

sqlite3 *Connessione::handle() const
{
    if (!sqlite)
        throw ErroreDb::di(NumeroErrore::OggettoNonImpostato);
    return sqlite.get();
}

void Connessione::chiudi()
{
    if (sqlite) {
        sqlite.reset();
        const std::lock_guard registri(registriConnessioni());
        connessioniAperte().erase(this);
    }
    blocco.rilascia();
}

namespace {
// Definitions already read, by schema identity and table, for every connection of the process.
QHash<QString, DefinizioneTabella> &definizioniCondivise()
{
    static QHash<QString, DefinizioneTabella> h;
    return h;
}
} // namespace

const DefinizioneTabella &Connessione::definizione(const QString &tabella)
{
    const QString chiave = tabella.toLower();
    auto it = definizioni.find(chiave);
    if (it != definizioni.end())
        return *it;
    const QString condivisa =
        identitaSchema.isEmpty() ? QString() : identitaSchema + QLatin1Char('|') + chiave;
    auto &condivise = definizioniCondivise();
    if (!condivisa.isEmpty()) {
        const std::lock_guard registri(registriConnessioni());
        const auto trovata = condivise.constFind(condivisa);
        if (trovata != condivise.constEnd())
            return *definizioni.insert(chiave, *trovata);
    }
    const DefinizioneTabella letta = leggiDefinizione(handle(), tabella);
    if (!condivisa.isEmpty()) {
        const std::lock_guard registri(registriConnessioni());
        if (condivise.size() > 256)
            condivise.clear();
        condivise.insert(condivisa, letta);
    }
    return *definizioni.insert(chiave, letta);
}

void Connessione::dimenticaDefinizione(const QString &tabella)
{
    // This connection changed the schema since it read the cookie: share nothing from now on.
    identitaSchema.clear();
    definizioni.remove(tabella.toLower());
}

// --- Database ---

Database::Database(std::shared_ptr<Connessione> c)
    : m_c(std::move(c))
{
}

Database Database::apri(const QString &percorso)
{
    return apriConBlocco(percorso, true);
}

Database Database::apriSottoBlocco(const QString &percorso)
{
    return apriConBlocco(percorso, false);
}

Database Database::apriConBlocco(const QString &percorso, bool condiviso)
{
    Intestazione intestazione;
    try {
        intestazione = verificaArchivio(percorso);
    } catch (const ErroreDb &e) {
        // A compaction moves the file aside and back under its exclusive lock: the archive is
        // busy then, not gone, and an open is worth retrying.
        if (e.numero() == NumeroErrore::FileNonTrovato && BloccoArchivio::inUsoEsclusivo(percorso))
            throw ErroreDb::di(NumeroErrore::AccessoEsclusivoAltrui, percorso);
        throw;
    }
    BloccoArchivio blocco = condiviso ? bloccoCondiviso(percorso) : BloccoArchivio();
    ConnessionePtr sqlite = apriSqlite(percorso, SQLITE_OPEN_READWRITE);
    // Archives may sit on a network share, where a write-ahead log is not safe: back to the
    // rollback journal the program always uses.
    if (intestazione.wal)
        eseguiSql(sqlite.get(), QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (intestazione.versioneCollazione != VersioneCollazione)
        aggiornaCollazione(sqlite.get());
    auto c = nuovaConnessione(percorso, std::move(sqlite), std::move(blocco));
    c->identitaSchema = intestazione.identitaSchema;
    return Database(std::move(c));
}

Database Database::apriInSolaLettura(const QString &percorso)
{
    const Intestazione intestazione = verificaArchivio(percorso);
    // No lock file, no conversion, no reindexing: the file is only looked at.
    auto c =
        nuovaConnessione(percorso, apriSqlite(percorso, SQLITE_OPEN_READONLY), BloccoArchivio());
    c->identitaSchema = intestazione.identitaSchema;
    return Database(std::move(c));
}

Database Database::crea(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (percorso.isEmpty() || !QFileInfo(info.path()).isDir())
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido, percorso);
    // An archive whose backups and compactions could never be made is not made either.
    if (QFile::encodeName(info.fileName()).size() > LunghezzaMassimaNomeFileArchivio)
        throw erroreNomeTroppoLungo(percorso);
    // O_EXCL: two copies creating the same archive at once cannot both believe they made it.
    const int fd = ::open(QFile::encodeName(percorso).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            throw ErroreDb::di(NumeroErrore::DatabaseEsistente, percorso);
        if (errno == ENOSPC)
            throw ErroreDb::di(NumeroErrore::SpazioEsaurito, percorso);
        if (errno == ENAMETOOLONG)
            throw erroreNomeTroppoLungo(percorso);
        throw ErroreDb::di(NumeroErrore::AperturaNegata, percorso);
    }
    ::close(fd);
    try {
        BloccoArchivio blocco = bloccoCondiviso(percorso);
        ConnessionePtr sqlite = apriSqlite(percorso, SQLITE_OPEN_READWRITE);
        eseguiSql(sqlite.get(), QStringLiteral("PRAGMA journal_mode = DELETE"));
        eseguiSql(sqlite.get(), QStringLiteral("PRAGMA application_id = %1").arg(IdApplicazione));
        eseguiSql(sqlite.get(), QStringLiteral("PRAGMA user_version = %1").arg(VersioneCollazione));
        return Database(nuovaConnessione(percorso, std::move(sqlite), std::move(blocco)));
    } catch (const ErroreDb &) {
        QFile::remove(percorso); // only the empty file we made ourselves
        throw;
    }
}

bool Database::impostato() const
{
    return m_c && m_c->aperta();
}

Connessione &Database::connessione() const
{
    if (!m_c || !m_c->aperta())
        throw ErroreDb::di(NumeroErrore::OggettoNonImpostato);
    return *m_c;
}

const QString &Database::percorso() const
{
    return connessione().percorso;
}

void Database::chiudi()
{
    connessione().chiudi();
    m_c.reset();
}

Recordset Database::apriRecordset(const QString &sql, const QVariantList &valori)
{
    Connessione &c = connessione();
    auto d = std::make_shared<DatiRecordset>();
    d->connessione = m_c;
    Istruzione ist(c.handle(), sql);
    ist.legaTutti(valori);
    const int n = ist.colonne();
    for (int i = 0; i < n; ++i)
        d->nomi.append(ist.nomeColonna(i));
    d->campi = campiDelleColonne(ist);
    while (ist.passo()) {
        Riga r;
        r.valori.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            r.valori.push_back(valoreDellaColonna(ist, i, d->campi[size_t(i)]));
        d->righe.push_back(std::move(r));
    }
    d->posizione = 0;
    return Recordset(d);
}

void Database::leggiRighe(const QString &sql, const QVariantList &valori,
                          const std::function<void(const QVariantList &riga)> &riga)
{
    Istruzione ist(connessione().handle(), sql);
    ist.legaTutti(valori);
    const auto campi = campiDelleColonne(ist);
    QVariantList letti(qsizetype(campi.size()));
    while (ist.passo()) {
        for (int i = 0; i < int(campi.size()); ++i)
            letti[i] = valoreDellaColonna(ist, i, campi[size_t(i)]);
        riga(letti);
    }
}

std::vector<qint32> Database::leggiChiavi(const QString &sql, const QVariantList &valori)
{
    Istruzione ist(connessione().handle(), sql);
    ist.legaTutti(valori);
    std::vector<qint32> chiavi;
    while (ist.passo())
        chiavi.push_back(qint32(sqlite3_column_int64(ist.handle(), 0)));
    return chiavi;
}

Database Database::copiaRighe(const QString &file, const QString &tabella,
                              const QStringList &colonne, const QString &condizioni,
                              const QVariantList &valori, const QString &ordine)
{
    Connessione &c = connessione();
    sqlite3 *h = c.handle();
    const DefinizioneTabella def = c.definizione(tabella);
    QStringList dichiarate{QStringLiteral("Posizione INTEGER PRIMARY KEY")};
    QStringList nomi;
    for (const QString &nome : colonne) {
        const std::optional<DefinizioneCampo> campo = def.campo(nome);
        if (!campo)
            throw ErroreDb::di(NumeroErrore::CampoNonTrovato, nome);
        // The values as they are: the copy checks nothing and numbers its rows itself.
        DefinizioneCampo copiato = *campo;
        copiato.contatore = false;
        copiato.consentiLunghezzaZero = true;
        dichiarate.append(dichiarazioneColonna(copiato));
        nomi.append(identificatore(campo->nome));
    }
    const QString nomeTabella = identificatore(def.nome);
    const QString elenco = nomi.join(QStringLiteral(", "));

    // A try that failed half way leaves a file behind: start from an empty one, which SQLite
    // reads as an empty database. The archive's connection may not create files itself.
    QFile::remove(file);
    if (QFile nuovo(file); !nuovo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, file);
    eseguiSql(h, QStringLiteral("ATTACH DATABASE ? AS copia"), {file});
    bool attaccata = true;
    const auto stacca = [&] {
        if (attaccata)
            sqlite3_exec(h, "DETACH DATABASE copia", nullptr, nullptr, nullptr);
        attaccata = false;
    };
    try {
        // A scratch file: nothing to recover after a crash, so no journal and no waiting for the
        // disk.
        valoreSingolo(h, QStringLiteral("PRAGMA copia.journal_mode = OFF"));
        eseguiSql(h, QStringLiteral("PRAGMA copia.synchronous = OFF"));
        eseguiSql(h, QStringLiteral("CREATE TABLE copia.%1 (%2)")
                         .arg(nomeTabella, dichiarate.join(QStringLiteral(", "))));
        // One statement, so one reading of the archive.
        eseguiSql(h,
                  QStringLiteral("INSERT INTO copia.%1 (%2) SELECT %2 FROM main.%1 %3 %4")
                      .arg(nomeTabella, elenco, condizioni, ordine),
                  valori);
    } catch (...) {
        stacca();
        QFile::remove(file);
        throw;
    }
    stacca();
    return Database(nuovaConnessione(file, apriSqlite(file, SQLITE_OPEN_READONLY), {}));
}

namespace {

void caricaRighe(DatiRecordset &d, sqlite3 *c, const QString &sql, const QVariantList &valori)
{
    Istruzione ist(c, sql);
    ist.legaTutti(valori);
    d.righe.clear();
    const int n = int(d.campi.size());
    while (ist.passo()) {
        Riga r;
        r.rowid = ist.valoreGrezzo(0).toLongLong();
        r.valori.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            r.valori.push_back(valoreLetto(d.campi[size_t(i)]->tipo, ist.valoreGrezzo(i + 1)));
        d.righe.push_back(std::move(r));
    }
    d.posizione = 0;
}

std::shared_ptr<DatiRecordset> datiTabella(const std::shared_ptr<Connessione> &c,
                                           const QString &tabella, DatiRecordset::Tipo tipo)
{
    const DefinizioneTabella &def = c->definizione(tabella);
    auto d = std::make_shared<DatiRecordset>();
    d->connessione = c;
    d->tipo = tipo;
    d->tabella = def.nome;
    for (const auto &campo : def.campi) {
        d->nomi.append(campo.nome);
        d->campi.push_back(campo);
    }
    return d;
}

} // namespace

QString selezioneTabella(const DatiRecordset &d)
{
    QStringList colonne{QStringLiteral("rowid")};
    for (const auto &n : d.nomi)
        colonne.append(identificatore(n));
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(colonne.join(QLatin1String(", ")), identificatore(d.tabella));
}

Recordset Database::apriTabella(const QString &tabella, const QString &condizione,
                                const QVariantList &valori, const QString &ordine)
{
    Connessione &c = connessione();
    auto d = datiTabella(m_c, tabella, DatiRecordset::Tipo::Dinamico);
    QString sql = selezioneTabella(*d);
    if (!condizione.isEmpty())
        sql += QLatin1Char(' ') + condizione;
    if (!ordine.isEmpty())
        sql += QLatin1Char(' ') + ordine;
    caricaRighe(*d, c.handle(), sql, valori);
    return Recordset(d);
}

Recordset Database::apriTabellaDiretta(const QString &tabella)
{
    connessione();
    auto d = datiTabella(m_c, tabella, DatiRecordset::Tipo::Tabella);
    d->righeCaricate = false;
    return Recordset(d);
}

namespace {

// A running sum that keeps the low digits a plain one loses (Neumaier's compensation): a million
// amounts in cents add up to the cent.
class Somma {
public:
    void aggiungi(double x)
    {
        const double t = m_somma + x;
        m_resto += std::abs(m_somma) >= std::abs(x) ? (m_somma - t) + x : (x - t) + m_somma;
        m_somma = t;
    }
    double valore() const { return m_somma + m_resto; }

private:
    double m_somma = 0;
    double m_resto = 0;
};

} // namespace

Database::ChiaviESomme Database::leggiChiaviESomme(const QString &sql, const QVariantList &valori)
{
    Istruzione ist(connessione().handle(), sql);
    ist.legaTutti(valori);
    sqlite3_stmt *s = ist.handle();
    const int addendi = std::max(0, ist.colonne() - 1);
    std::vector<Somma> somme(std::size_t(addendi), Somma{});
    ChiaviESomme risultato;
    while (ist.passo()) {
        risultato.chiavi.push_back(qint32(sqlite3_column_int64(s, 0)));
        for (int i = 0; i < addendi; ++i)
            somme[std::size_t(i)].aggiungi(sqlite3_column_double(s, i + 1));
    }
    for (const Somma &somma : somme)
        risultato.somme.push_back(somma.valore());
    return risultato;
}

QStringList Database::leggiValoriDistinti(const QString &tabella, const QString &colonna)
{
    return leggiValoriDistinti(tabella, colonna, {}, std::nullopt);
}

QStringList Database::leggiValoriDistinti(const QString &tabella, const QString &colonna,
                                          const QString &da, const std::optional<QString> &finoA)
{
    const QString c = identificatore(colonna);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 %3 ?1%4 ORDER BY %1 LIMIT 1")
                            .arg(c, identificatore(tabella));
    const QString limite = finoA ? QStringLiteral(" AND %1 < ?2").arg(c) : QString();
    sqlite3 *h = connessione().handle();
    // One lock for all the seeks: taking and dropping it costs each seek more than the seek.
    const LetturaUnica lettura(h);
    // Bound as text, so from the start the first value is the first above ''.
    Istruzione primo(h, sql.arg(da.isEmpty() ? QStringLiteral(">") : QStringLiteral(">="), limite));
    Istruzione seguente(h, sql.arg(QStringLiteral(">"), limite));
    const QByteArray fine = finoA ? finoA->toUtf8() : QByteArray();
    QByteArray precedente = da.toUtf8();
    QStringList valori;
    for (Istruzione *ist = &primo;; ist = &seguente) {
        sqlite3_stmt *s = ist->handle();
        sqlite3_bind_text(s, 1, precedente.constData(), int(precedente.size()), SQLITE_STATIC);
        if (finoA)
            sqlite3_bind_text(s, 2, fine.constData(), int(fine.size()), SQLITE_STATIC);
        if (!ist->passo())
            break;
        precedente = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                                sqlite3_column_bytes(s, 0));
        sqlite3_reset(s);
        valori.append(QString::fromUtf8(precedente));
    }
    return valori;
}

int Database::esegui(const QString &sql, const QVariantList &valori)
{
    sqlite3 *h = connessione().handle();
    TransazioneScrittura t(h);
    eseguiSql(h, sql, valori);
    const int cambiate = sqlite3_changes(h);
    t.conferma();
    return cambiate;
}

void Database::eseguiTutte(const std::vector<Comando> &comandi)
{
    sqlite3 *h = connessione().handle();
    TransazioneScrittura t(h);
    for (const Comando &c : comandi)
        eseguiSql(h, c.sql, c.valori);
    t.conferma();
}

void Database::creaTabella(const QString &nome, const DefinizioneCampo &primoCampo)
{
    Connessione &c = connessione();
    sqlite3 *h = c.handle();
    TransazioneScrittura t(h);
    if (esisteTabella(h, nome))
        throw ErroreDb::di(NumeroErrore::TabellaEsistente, nome);
    eseguiSql(h, QStringLiteral("CREATE TABLE %1 (%2)")
                     .arg(identificatore(nome), dichiarazioneColonna(primoCampo)));
    t.conferma();
    c.dimenticaDefinizione(nome);
}

void Database::aggiungiCampo(const QString &tabella, const DefinizioneCampo &campo)
{
    Connessione &c = connessione();
    sqlite3 *h = c.handle();
    c.dimenticaDefinizione(tabella);
    // Checked inside the write transaction: a copy changing the same table at the same moment
    // waits, and its change is seen here.
    TransazioneScrittura t(h);
    const DefinizioneTabella def = leggiDefinizione(h, tabella);
    if (def.campo(campo.nome))
        throw ErroreDb::di(NumeroErrore::CampoDuplicato, campo.nome);
    if (campo.contatore)
        throw ErroreDb::di(NumeroErrore::OperazioneNonSupportata, campo.nome);
    eseguiSql(h, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                     .arg(identificatore(def.nome), dichiarazioneColonna(campo)));
    t.conferma();
}

void Database::aggiungiIndice(const QString &tabella, const DefinizioneIndice &indice)
{
    Connessione &c = connessione();
    sqlite3 *h = c.handle();
    c.dimenticaDefinizione(tabella);
    TransazioneScrittura t(h); // the checks see what a copy changing the table at once did
    const DefinizioneTabella def = leggiDefinizione(h, tabella);
    if (def.indice(indice.nome))
        throw ErroreDb::di(NumeroErrore::IndiceEsistente, indice.nome);
    const auto campo = def.campo(indice.campo);
    if (!campo)
        throw ErroreDb::di(NumeroErrore::CampoNonTrovato, indice.campo);
    if (indice.primario) {
        for (const auto &esistente : def.indici)
            if (esistente.primario)
                throw ErroreDb::di(NumeroErrore::ChiavePrimariaEsistente, def.nome);
    }
    const QString memorizzato = (indice.primario ? PrefissoPrimario : PrefissoIndice) + def.nome +
                                QLatin1Char('|') + indice.nome;
    // The counter column is SQLite's own row key, already unique and indexed: the index is
    // kept as an empty partial index, so it has its name, column and flags and costs nothing.
    const bool suContatore = campo->contatore;
    const QString sql =
        QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
            .arg(indice.univoco || indice.primario ? QStringLiteral("UNIQUE ") : QString(),
                 identificatore(memorizzato), identificatore(def.nome), identificatore(campo->nome),
                 suContatore ? QStringLiteral(" WHERE 0") : QString());
    eseguiSql(h, sql);
    t.conferma();
}

DefinizioneTabella Database::tabella(const QString &nome) const
{
    return leggiDefinizione(connessione().handle(), nome);
}

QStringList Database::tabelle() const
{
    QStringList nomi;
    Istruzione ist(connessione().handle(),
                   QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                  "NOT LIKE 'sqlite%' ORDER BY rowid"));
    while (ist.passo())
        nomi.append(ist.valoreGrezzo(0).toString());
    return nomi;
}

QString Database::verificaIntegrita() const
{
    return valoreSingolo(connessione().handle(), QStringLiteral("PRAGMA integrity_check"))
        .toString();
}

bool Database::solaLettura() const
{
    return sqlite3_db_readonly(connessione().handle(), "main") == 1;
}

QString Database::verificaRapida() const
{
    return valoreSingolo(connessione().handle(), QStringLiteral("PRAGMA quick_check(1)"))
        .toString();
}

QString Database::verificaLimitata() const
{
    sqlite3 *c = connessione().handle();
    // One state of the file throughout: no copy can write while it is looked at.
    const LetturaUnica lettura(c);
    const qint64 pagine = valoreSingolo(c, QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 dimensionePagina =
        valoreSingolo(c, QStringLiteral("PRAGMA page_size")).toLongLong();
    if (QFileInfo(connessione().percorso).size() < pagine * dimensionePagina)
        return QStringLiteral("il file è più corto di quanto dice la sua intestazione");

    // Each tree with the column it is ordered by: rowid for a table, the first column for an
    // index. Partial indexes (the counter's named ones, kept empty) cannot be walked alone.
    std::vector<std::pair<QString, QString>> alberi; // FROM clause, ORDER BY column
    {
        Istruzione schema(c, QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master "
                                            "WHERE rootpage > 0 AND instr(upper(coalesce(sql, "
                                            "'')), ' WHERE ') = 0"));
        while (schema.passo()) {
            const QString nome = schema.valoreGrezzo(1).toString();
            const QString tabella = identificatore(schema.valoreGrezzo(2).toString());
            if (schema.valoreGrezzo(0).toString() != QLatin1String("index")) {
                alberi.emplace_back(tabella + QStringLiteral(" NOT INDEXED"),
                                    QStringLiteral("rowid"));
                continue;
            }
            Istruzione colonne(c,
                               QStringLiteral("PRAGMA index_info(%1)").arg(identificatore(nome)));
            const QVariant colonna = colonne.passo() ? colonne.valoreGrezzo(2) : QVariant();
            alberi.emplace_back(tabella + QStringLiteral(" INDEXED BY ") + identificatore(nome),
                                colonna.isNull() ? QStringLiteral("rowid")
                                                 : identificatore(colonna.toString()));
        }
    }
    // From the root down to the first entry and to the last: a damaged page on the way fails the
    // statement.
    for (const auto &[da, ordine] : alberi)
        for (const char *verso : {"", " DESC"})
            Istruzione(c, QStringLiteral("SELECT 1 FROM %1 ORDER BY %2%3 LIMIT 1")
                              .arg(da, ordine, QLatin1String(verso)))
                .passo();
    return QStringLiteral("ok");
}

// --- Whole-file operations ---

namespace {

void verificaDestinazione(const QString &destinazione, bool sovrascrivi)
{
    const QFileInfo info(destinazione);
    if (destinazione.isEmpty() || !QFileInfo(info.path()).isDir())
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido, destinazione);
    // The copy is written under a longer provisional name first.
    if (QFile::encodeName(info.fileName()).size() + ByteAggiuntiProvvisorio > NAME_MAX)
        throw erroreNomeTroppoLungo(destinazione);
    if (!sovrascrivi && info.exists())
        throw ErroreDb::di(NumeroErrore::DatabaseEsistente, destinazione);
}

// Nothing is ever written over a file that holds something.
void verificaVuoto(const QString &percorso)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(percorso).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido, percorso);
    if (info.st_size != 0)
        throw ErroreDb::di(NumeroErrore::DatabaseEsistente, percorso);
}

} // namespace

BloccoArchivio bloccoEsclusivo(const QString &percorso)
{
    // A missing or foreign file says so, not "in use", and gets no lock file beside it.
    verificaArchivio(percorso);
    BloccoArchivio esclusivo;
    const BloccoArchivio::Esito esito = esclusivo.prendi(percorso, BloccoArchivio::Modo::Esclusivo);
    if (esito == BloccoArchivio::Esito::Preso)
        return esclusivo;
    throw erroreBloccoEsclusivo(esito, percorso);
}

ErroreDb erroreBloccoEsclusivo(BloccoArchivio::Esito esito, const QString &percorso)
{
    switch (esito) {
    case BloccoArchivio::Esito::NonConsentito:
        return ErroreDb::di(NumeroErrore::SolaLettura, percorso);
    case BloccoArchivio::Esito::NonDisponibile:
        return ErroreDb::di(
            NumeroErrore::BloccoNonApribile,
            QDir::toNativeSeparators(BloccoArchivio::percorsoSidecar(percorso)) +
                QStringLiteral(" (è di un altro utente, o la cartella non ne consente la "
                               "scrittura)"));
    case BloccoArchivio::Esito::Occupato:
    case BloccoArchivio::Esito::Preso:
        break;
    }
    return ErroreDb::di(NumeroErrore::ArchivioInUso, percorso);
}

void compattaArchivio(const QString &sorgente, const QString &destinazione)
{
    const BloccoArchivio esclusivo = bloccoEsclusivo(sorgente);
    verificaDestinazione(destinazione, false);
    FileProvvisorio provvisorio(destinazione);
    compattaInFileVuoto(sorgente, provvisorio.percorso());
    provvisorio.mettiAlPosto(FileProvvisorio::Modo::NonSostituire);
}

void compattaInFileVuoto(const QString &sorgente, const QString &vuoto)
{
    verificaArchivio(sorgente);
    verificaVuoto(vuoto);
    ConnessionePtr c = apriSqlite(sorgente, SQLITE_OPEN_READWRITE);
    eseguiSql(c.get(), QStringLiteral("VACUUM INTO ?"), {vuoto});
}

void copiaArchivio(const QString &sorgente, const QString &destinazione, bool sovrascrivi)
{
    verificaArchivio(sorgente);
    BloccoArchivio blocco = bloccoCondiviso(sorgente);
    copiaArchivioGiaBloccato(sorgente, destinazione, sovrascrivi);
}

void copiaArchivioGiaBloccato(const QString &sorgente, const QString &destinazione,
                              bool sovrascrivi)
{
    verificaArchivio(sorgente);
    verificaDestinazione(destinazione, sovrascrivi);
    FileProvvisorio provvisorio(destinazione);
    copiaInFileVuoto(sorgente, provvisorio.percorso());
    provvisorio.mettiAlPosto(sovrascrivi ? FileProvvisorio::Modo::Sostituisci
                                         : FileProvvisorio::Modo::NonSostituire);
}

void copiaInFileVuoto(const QString &sorgente, const QString &vuoto)
{
    verificaArchivio(sorgente);
    verificaVuoto(vuoto);
    ConnessionePtr da = apriSqlite(sorgente, SQLITE_OPEN_READONLY);
    ConnessionePtr a = apriSqlite(vuoto, SQLITE_OPEN_READWRITE);
    sqlite3_backup *copia = sqlite3_backup_init(a.get(), "main", da.get(), "main");
    if (!copia)
        throw erroreSqlite(a.get(), sqlite3_errcode(a.get()));
    // One step copies every page under one read lock: the copy is one consistent moment.
    const int rc = sqlite3_backup_step(copia, -1);
    sqlite3_backup_finish(copia);
    if (rc != SQLITE_DONE)
        throw erroreSqlite(nullptr, rc);
}

void chiudiTuttiGliArchivi()
{
    // Only this thread's: a connection another thread is reading on is that thread's to close,
    // and the process's end lets its file and its lock go.
    std::vector<Connessione *> aperte;
    {
        const std::lock_guard registri(registriConnessioni());
        for (Connessione *c : connessioniAperte())
            if (c->proprietario == std::this_thread::get_id())
                aperte.push_back(c);
    }
    for (Connessione *c : aperte)
        c->chiudi();
}

// --- DefinizioneTabella ---

std::optional<DefinizioneCampo> DefinizioneTabella::campo(const QString &nomeCampo) const
{
    for (const auto &c : campi)
        if (confrontaTesti(c.nome, nomeCampo) == 0)
            return c;
    return std::nullopt;
}

std::optional<DefinizioneIndice> DefinizioneTabella::indice(const QString &nomeIndice) const
{
    for (const auto &i : indici)
        if (confrontaTesti(i.nome, nomeIndice) == 0)
            return i;
    return std::nullopt;
}

} // namespace db
