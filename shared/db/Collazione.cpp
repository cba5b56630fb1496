#include "Collazione.h"

#include <QDate>

#include <sqlite3.h>

namespace db {
namespace {

bool soloAscii(const unsigned char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

int confrontaUtf8(void *, int n1, const void *v1, int n2, const void *v2)
{
    const auto *a = static_cast<const unsigned char *>(v1);
    const auto *b = static_cast<const unsigned char *>(v2);
    // Most texts are plain ASCII; folding them byte by byte orders them exactly as the
    // Unicode path below would, without building a QString per comparison.
    if (soloAscii(a, n1) && soloAscii(b, n2)) {
        const int n = std::min(n1, n2);
        for (int i = 0; i < n; ++i) {
            const int ca = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
            const int cb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }
    return confrontaTesti(QString::fromUtf8(reinterpret_cast<const char *>(a), n1),
                          QString::fromUtf8(reinterpret_cast<const char *>(b), n2));
}

QString testoArgomento(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// like(pattern, text) as SQLite calls it for "text LIKE pattern".
void funzioneLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, corrispondeLike(testoArgomento(argv[1]), testoArgomento(argv[0])));
}

QDate dataArgomento(sqlite3_value *v)
{
    const QString t = testoArgomento(v);
    return QDate::fromString(t.left(10), Qt::ISODate);
}

void funzioneAnno(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDate d = dataArgomento(argv[0]);
    if (!d.isValid())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, d.year());
}

void funzioneMese(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDate d = dataArgomento(argv[0]);
    if (!d.isValid())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, d.month());
}

// Wildcard match that backtracks only to the last '%', so it stays linear on ordinary texts.
bool corrisponde(const QString &t, const QString &m)
{
    const QChar tutto = QLatin1Char('%'), uno = QLatin1Char('_');
    qsizetype i = 0, j = 0, stella = -1, ripresa = 0;
    while (i < t.size()) {
        if (j < m.size() && m.at(j) != tutto && (m.at(j) == uno || m.at(j) == t.at(i))) {
            ++i;
            ++j;
        } else if (j < m.size() && m.at(j) == tutto) {
            stella = j++;
            ripresa = i;
        } else if (stella >= 0) {
            j = stella + 1;
            i = ++ripresa;
        } else {
            return false;
        }
    }
    while (j < m.size() && m.at(j) == tutto)
        ++j;
    return j == m.size();
}

} // namespace

int confrontaTesti(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

bool corrispondeLike(const QString &testo, const QString &modello)
{
    return corrisponde(testo.toCaseFolded(), modello.toCaseFolded());
}

void registraFunzioni(sqlite3 *c)
{
    const int testo = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation_v2(c, NomeCollazione, SQLITE_UTF8, nullptr, confrontaUtf8, nullptr);
    sqlite3_create_function_v2(c, "like", 2, testo, nullptr, funzioneLike, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(c, "year", 1, testo, nullptr, funzioneAnno, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(c, "month", 1, testo, nullptr, funzioneMese, nullptr, nullptr,
                               nullptr);
}

} // namespace db
