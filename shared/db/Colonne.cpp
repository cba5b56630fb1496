/*
 * Turns field definitions into SQLite column declarations and back, and converts values between
 * the program and the store. dichiarazioneColonna writes a declared type whose words
 * campoDaDichiarazione parses back: the first word picks the type, NONEMPTY marks a field refusing
 * empty text, and "(n)" holds a text's size. valoreLetto shapes raw stored values into program
 * types, while valoreDaScrivere checks assigned values and throws ErroreDb when one cannot be
 * stored. dataIso is the quick path both date readers try first.
 */
#include "Colonne.h"

#include "Collazione.h"
#include "ErroreDb.h"
#include "Sqlite.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace db {
namespace {

// campoDaDichiarazione looks for this same word in the declared type, so writing and reading must
// share it.
const QString NonVuoto = QStringLiteral("NONEMPTY");

// For a Testo of size 50 that refuses empty text this gives "TEXT NONEMPTY(50)"; a Memo that
// allows it stays "MEMO TEXT".
QString tipoTesto(const DefinizioneCampo &c, const QString &base)
{
    QString t = base;
    if (!c.consentiLunghezzaZero)
        t += QLatin1Char(' ') + NonVuoto;
    if (c.tipo == TipoCampo::Testo)
        t += QStringLiteral("(%1)").arg(c.dimensione);
    return t;
}

} // namespace

QString dichiarazioneColonna(const DefinizioneCampo &c)
{
    const QString nome = identificatore(c.nome);
    // Checked before the type, so a counter is always declared this way whatever its tipo; it
    // reads back as a Lungo counter only when declared exactly INTEGER as primary key.
    if (c.contatore)
        return nome + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    switch (c.tipo) {
    case TipoCampo::SiNo:
        // NOT NULL agrees with valoreDaScrivere, which refuses a Null for a Yes/No field.
        return nome + QStringLiteral(" YESNO INTEGER NOT NULL DEFAULT 0");
    case TipoCampo::Lungo:
        return nome + QStringLiteral(" LONG INTEGER");
    case TipoCampo::Doppio:
        return nome + QStringLiteral(" DOUBLE");
    case TipoCampo::DataOra:
        return nome + QStringLiteral(" DATETIME TEXT");
    case TipoCampo::BinarioLungo:
        return nome + QStringLiteral(" LONGBINARY BLOB");
    case TipoCampo::Testo:
    case TipoCampo::Memo: {
        // A Testo of size 50 refusing empty text becomes "<name> TEXT NONEMPTY(50) COLLATE
        // UNICODE_NOCASE CHECK (<name> <> '')".
        QString d = nome + QLatin1Char(' ') +
                    tipoTesto(c, c.tipo == TipoCampo::Testo ? QStringLiteral("TEXT")
                                                            : QStringLiteral("MEMO TEXT")) +
                    QStringLiteral(" COLLATE ") + QLatin1String(NomeCollazione);
        if (!c.consentiLunghezzaZero)
            d += QStringLiteral(" CHECK (%1 <> '')").arg(nome);
        return d;
    }
    }
    return nome;
}

std::optional<DefinizioneCampo>
campoDaDichiarazione(const QString &nome, const QString &tipoDichiarato, bool chiavePrimaria)
{
    // Upper-cased so the keyword tests below ignore the letter case of the stored declaration.
    const QString t = tipoDichiarato.toUpper().trimmed();
    DefinizioneCampo c;
    c.nome = nome;
    if (t == QLatin1String("INTEGER") && chiavePrimaria) {
        c.tipo = TipoCampo::Lungo;
        c.contatore = true;
        return c;
    }
    // Built once: compiling the pattern cost more than the rest of reading a table's fields.
    static const QRegularExpression separatore(QStringLiteral("[ (]"));
    // The text before the first blank or parenthesis: "TEXT NONEMPTY(50)" gives "TEXT", "MEMO
    // TEXT" gives "MEMO".
    const QString primo = t.section(separatore, 0, 0);
    if (primo == QLatin1String("YESNO"))
        c.tipo = TipoCampo::SiNo;
    else if (primo == QLatin1String("LONG"))
        c.tipo = TipoCampo::Lungo;
    else if (primo == QLatin1String("DOUBLE"))
        c.tipo = TipoCampo::Doppio;
    else if (primo == QLatin1String("DATETIME"))
        c.tipo = TipoCampo::DataOra;
    else if (primo == QLatin1String("LONGBINARY"))
        c.tipo = TipoCampo::BinarioLungo;
    else if (primo == QLatin1String("MEMO"))
        c.tipo = TipoCampo::Memo;
    else if (primo == QLatin1String("TEXT"))
        c.tipo = TipoCampo::Testo;
    else
        return std::nullopt;
    if (c.tipo == TipoCampo::Testo || c.tipo == TipoCampo::Memo) {
        // Without a "(n)" in the type the size keeps DefinizioneCampo's default.
        c.consentiLunghezzaZero = !t.contains(NonVuoto);
        static const QRegularExpression dimensione(QStringLiteral("\\((\\d+)\\)"));
        const auto m = dimensione.match(t);
        if (m.hasMatch())
            c.dimensione = m.captured(1).toInt();
    }
    return c;
}

std::optional<QDate> dataIso(const QString &s)
{
    // Only the shape and the digits are checked here: "2024-02-30" passes them and comes back as
    // an invalid QDate, not as nothing.
    if (s.size() != 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return std::nullopt;
    const auto numero = [&](qsizetype da, qsizetype a) -> std::optional<int> {
        int n = 0;
        for (qsizetype i = da; i < a; ++i) {
            if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
                return std::nullopt;
            n = n * 10 + (s[i].unicode() - '0');
        }
        return n;
    };
    const auto anno = numero(0, 4), mese = numero(5, 7), giorno = numero(8, 10);
    if (!anno || !mese || !giorno)
        return std::nullopt;
    return QDate(*anno, *mese, *giorno);
}

QVariant valoreLetto(TipoCampo tipo, const QVariant &grezzo)
{
    // A Null reads as an invalid QVariant whatever the field's type.
    if (grezzo.isNull())
        return {};
    switch (tipo) {
    case TipoCampo::SiNo:
        return grezzo.toLongLong() != 0;
    case TipoCampo::Lungo:
        return grezzo.toInt();
    case TipoCampo::Doppio:
        return grezzo.toDouble();
    // The quick form first, then texts of up to ten characters as ISO dates, and longer ones as
    // ISO date-times.
    case TipoCampo::DataOra: {
        const QString s = grezzo.toString();
        if (const std::optional<QDate> data = dataIso(s))
            return *data;
        if (s.size() <= 10)
            return QDate::fromString(s, Qt::ISODate);
        return QDateTime::fromString(s, Qt::ISODate);
    }
    case TipoCampo::BinarioLungo:
        return grezzo.toByteArray();
    case TipoCampo::Testo:
    case TipoCampo::Memo:
        return grezzo.toString();
    }
    return grezzo;
}

namespace {

QVariant numeroLungo(const QVariant &v)
{
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString)
        d = v.toString().trimmed().toDouble(&ok);
    else
        d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw ErroreDb::di(NumeroErrore::ConversioneTipo);
    // 2.5 gives 2 and 3.5 gives 4; the range test comes after rounding, so 2147483647.4 passes as
    // 2147483647.
    d = std::nearbyint(d); // rounds half to even, as the program always has
    if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
        throw ErroreDb::di(NumeroErrore::Overflow);
    return qlonglong(d);
}

QVariant numeroDoppio(const QVariant &v)
{
    bool ok = false;
    const double d =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok)
        throw ErroreDb::di(NumeroErrore::ConversioneTipo);
    return d;
}

QVariant dataOra(const QVariant &v)
{
    QDateTime dt;
    if (v.typeId() == QMetaType::QDate) {
        if (!v.toDate().isValid())
            throw ErroreDb::di(NumeroErrore::ConversioneTipo);
        return v.toDate().toString(Qt::ISODate);
    }
    if (v.typeId() == QMetaType::QDateTime) {
        dt = v.toDateTime();
    } else {
        // A text is tried as a date first, so "2024-03-01" is stored as a date without going
        // through QDateTime.
        const QString s = v.toString().trimmed();
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            return d.toString(Qt::ISODate);
        dt = QDateTime::fromString(s, Qt::ISODate);
    }
    if (!dt.isValid())
        throw ErroreDb::di(NumeroErrore::ConversioneTipo);
    // A midnight time is stored as the date alone, so it reads back as a QDate: "2024-03-01T00:00"
    // gives "2024-03-01", while 14:30 gives "2024-03-01 14:30:00".
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QVariant valoreDaScrivere(const DefinizioneCampo &campo, const QVariant &valore)
{
    // Tested before Null, so assigning anything to a counter throws, even Null.
    if (campo.contatore)
        throw ErroreDb::di(NumeroErrore::CampoNonAggiornabile, campo.nome);
    if (valore.isNull()) {
        if (campo.tipo == TipoCampo::SiNo)
            throw ErroreDb::di(NumeroErrore::NullNonAmmesso, campo.nome);
        return {};
    }
    switch (campo.tipo) {
    case TipoCampo::SiNo:
        if (valore.typeId() == QMetaType::Bool)
            return qlonglong(valore.toBool() ? -1 : 0);
        return qlonglong(numeroDoppio(valore).toDouble() != 0 ? -1 : 0);
    case TipoCampo::Lungo:
        return numeroLungo(valore);
    case TipoCampo::Doppio:
        return numeroDoppio(valore);
    case TipoCampo::DataOra:
        return dataOra(valore);
    case TipoCampo::BinarioLungo:
        return valore.toByteArray();
    case TipoCampo::Testo:
    case TipoCampo::Memo: {
        const QString t = valore.toString();
        // The length is counted in QString units and only for Testo; a Memo has no limit. It is
        // checked before the empty-text rule.
        if (campo.tipo == TipoCampo::Testo && t.size() > campo.dimensione)
            throw ErroreDb::di(NumeroErrore::CampoTroppoPiccolo, campo.nome);
        if (t.isEmpty() && !campo.consentiLunghezzaZero)
            throw ErroreDb::di(NumeroErrore::StringaVuotaNonAmmessa, campo.nome);
        return t;
    }
    }
    return valore;
}

} // namespace db
