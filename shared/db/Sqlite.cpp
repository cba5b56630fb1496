/*
 * Wraps the SQLite C interface. Istruzione prepares one statement, binds QVariant values, steps
 * through it and finalizes it on destruction. eseguiSql and valoreSingolo run a statement in one
 * call, and TransazioneScrittura holds a write transaction that rolls back unless confirmed. Every
 * SQLite failure passes through erroreSqlite, which maps the result code to the program's numbered
 * errors.
 */
#include "Sqlite.h"

#include <QFile>

#include <cerrno>

namespace db {

ErroreDb erroreNomeTroppoLungo(const QString &percorso)
{
    QString testo =
        QStringLiteral("Il nome dell'archivio è troppo lungo per i file che lo accompagnano.");
    if (!percorso.isEmpty())
        testo += QLatin1Char(' ') + percorso;
    return ErroreDb::di(NumeroErrore::PercorsoNonValido, testo);
}

ErroreDb erroreSqlite(sqlite3 *connessione, int codice)
{
    // With no connection, the code given is the only source of both the extended code and the
    // message.
    const int esteso = connessione ? sqlite3_extended_errcode(connessione) : codice;
    const QString messaggio = connessione ? QString::fromUtf8(sqlite3_errmsg(connessione))
                                          : QString::fromUtf8(sqlite3_errstr(codice));
    using namespace NumeroErrore;
    // A name the file system refuses as too long (the archive's "-journal", say): no one holds
    // the archive, and waiting would not help.
    const int primario = codice & 0xff;
    if ((primario == SQLITE_CANTOPEN || primario == SQLITE_IOERR) && connessione &&
        sqlite3_system_errno(connessione) == ENAMETOOLONG)
        return erroreNomeTroppoLungo(QFile::decodeName(sqlite3_db_filename(connessione, "main")));
    switch (primario) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErroreDb::di(RecordBloccato);
    case SQLITE_FULL:
        return ErroreDb::di(SpazioEsaurito);
    case SQLITE_IOERR:
        return ErroreDb::di(ErroreDiscoORete, messaggio);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ErroreDb::di(FormatoNonRiconosciuto);
    case SQLITE_READONLY:
        return ErroreDb::di(SolaLettura);
    case SQLITE_CANTOPEN:
        return ErroreDb::di(AperturaNegata);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ErroreDb::di(AperturaNegata);
    case SQLITE_TOOBIG:
        return ErroreDb::di(CampoTroppoPiccolo);
    case SQLITE_CONSTRAINT:
        // Constraint failures are told apart by extended code; unique, primary-key and any other
        // kind all report a duplicate value.
        switch (esteso) {
        case SQLITE_CONSTRAINT_NOTNULL:
            return ErroreDb::di(NullNonAmmesso);
        case SQLITE_CONSTRAINT_CHECK: // the only checks are "no empty text"
            return ErroreDb::di(StringaVuotaNonAmmessa);
        default:
            return ErroreDb::di(ValoreDuplicato);
        }
    default:
        break;
    }
    // Codes not mapped above fall back to the message text. For example, "no such table: Clienti"
    // yields the name after the colon, trimmed.
    if (messaggio.startsWith(QLatin1String("no such table")))
        return ErroreDb::di(TabellaNonTrovata,
                            messaggio.mid(messaggio.indexOf(QLatin1Char(':')) + 1).trimmed());
    if (messaggio.startsWith(QLatin1String("no such column")))
        return ErroreDb::di(CampoNonTrovato,
                            messaggio.mid(messaggio.indexOf(QLatin1Char(':')) + 1).trimmed());
    return ErroreDb::di(ErroreSintassi, messaggio);
}

Istruzione::Istruzione(sqlite3 *connessione, const QString &sql)
    : m_connessione(connessione)
{
    // Fails before prepare, so a statement is never built without a connection.
    if (!connessione)
        throw ErroreDb::di(NumeroErrore::OggettoNonImpostato);
    const QByteArray testo = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(connessione, testo.constData(), int(testo.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        throw erroreSqlite(connessione, rc);
}

Istruzione::~Istruzione()
{
    sqlite3_finalize(m_stmt);
}

void Istruzione::lega(int posizione, const QVariant &valore)
{
    int rc = SQLITE_OK;
    if (valore.isNull()) {
        rc = sqlite3_bind_null(m_stmt, posizione);
    } else {
        switch (valore.typeId()) {
        case QMetaType::Bool:
            // True is stored as -1 and false as 0.
            rc = sqlite3_bind_int(m_stmt, posizione, valore.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(m_stmt, posizione, valore.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, posizione, valore.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = valore.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since b goes out of scope at the end
            // of this case.
            rc = sqlite3_bind_blob64(m_stmt, posizione, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            // The date is bound as ISO text such as 2024-03-01, copied because the UTF-8 buffer is
            // a temporary.
            rc = sqlite3_bind_text(m_stmt, posizione,
                                   valore.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        // Any other type, strings included, is bound as its text form in UTF-8.
        default: {
            const QByteArray t = valore.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, posizione, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw erroreSqlite(m_connessione, rc);
}

void Istruzione::legaTutti(const QVariantList &valori)
{
    for (int i = 0; i < valori.size(); ++i)
        lega(i + 1, valori.at(i));
}

bool Istruzione::passo()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reset before throwing, so the statement leaves its running state.
    sqlite3_reset(m_stmt);
    throw erroreSqlite(m_connessione, rc);
}

void Istruzione::esegui()
{
    // Steps until done, discarding any rows.
    while (passo()) {
    }
}

int Istruzione::colonne() const
{
    return sqlite3_column_count(m_stmt);
}

QString Istruzione::nomeColonna(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString Istruzione::tipoDichiarato(int i) const
{
    const char *t = sqlite3_column_decltype(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

QVariant Istruzione::valoreGrezzo(int i) const
{
    // Typed by what each value holds, not by the column's declared type: integers as qlonglong and
    // NULL as an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    case SQLITE_BLOB: {
        const int n = sqlite3_column_bytes(m_stmt, i);
        const void *dati = sqlite3_column_blob(m_stmt, i);
        return QByteArray(static_cast<const char *>(dati), n);
    }
    default:
        return {};
    }
}

void eseguiSql(sqlite3 *connessione, const QString &sql, const QVariantList &valori)
{
    Istruzione ist(connessione, sql);
    ist.legaTutti(valori);
    ist.esegui();
}

QVariant valoreSingolo(sqlite3 *connessione, const QString &sql, const QVariantList &valori)
{
    Istruzione ist(connessione, sql);
    ist.legaTutti(valori);
    return ist.passo() ? ist.valoreGrezzo(0) : QVariant();
}

QString identificatore(const QString &nome)
{
    QString q = nome;
    // Inner double quotes are doubled: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

TransazioneScrittura::TransazioneScrittura(sqlite3 *connessione)
    : m_connessione(connessione)
{
    // IMMEDIATE takes the write lock at once, so a busy archive fails here with RecordBloccato
    // rather than at the first write.
    eseguiSql(connessione, QStringLiteral("BEGIN IMMEDIATE"));
}

TransazioneScrittura::~TransazioneScrittura()
{
    // Reached after an exception or without conferma. The rollback's result is ignored, since a
    // destructor must not throw.
    if (m_aperta)
        sqlite3_exec(m_connessione, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TransazioneScrittura::conferma()
{
    eseguiSql(m_connessione, QStringLiteral("COMMIT"));
    // Cleared only after COMMIT succeeds, so a failed commit is still rolled back by the
    // destructor.
    m_aperta = false;
}

} // namespace db
