#include "Collazione.h"
#include "Colonne.h"

#include <QDate>

#include <algorithm>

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

constexpr char32_t Sostituto = 0xFFFD;

// Code points of UTF-8 bytes; a malformed sequence reads as one replacement character per
// byte, so every byte string has one fixed reading and the order stays total.
class LettoreUtf8 {
public:
    LettoreUtf8(const unsigned char *p, int n)
        : m_p(p)
        , m_fine(p + n)
    {
    }
    bool finito() const { return m_p >= m_fine; }
    char32_t prossimo()
    {
        const unsigned char c = *m_p++;
        if (c < 0x80)
            return c;
        int seguono = 0;
        char32_t cp = 0;
        char32_t minimo = 0;
        if ((c & 0xE0) == 0xC0) {
            seguono = 1;
            cp = c & 0x1F;
            minimo = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            seguono = 2;
            cp = c & 0x0F;
            minimo = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            seguono = 3;
            cp = c & 0x07;
            minimo = 0x10000;
        } else {
            return Sostituto;
        }
        if (m_fine - m_p < seguono)
            return Sostituto;
        for (int i = 0; i < seguono; ++i)
            if ((m_p[i] & 0xC0) != 0x80)
                return Sostituto;
        for (int i = 0; i < seguono; ++i)
            cp = (cp << 6) | (m_p[i] & 0x3F);
        if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return Sostituto;
        m_p += seguono;
        return cp;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_fine;
};

// Code points of a QString; a lone surrogate reads as the replacement character, as
// QString::toUtf8 would write it.
class LettoreUtf16 {
public:
    explicit LettoreUtf16(QStringView s)
        : m_s(s)
    {
    }
    bool finito() const { return m_i >= m_s.size(); }
    char32_t prossimo()
    {
        const QChar c = m_s.at(m_i++);
        if (c.isHighSurrogate() && m_i < m_s.size() && m_s.at(m_i).isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_s.at(m_i++));
        if (c.isSurrogate())
            return Sostituto;
        return c.unicode();
    }

private:
    QStringView m_s;
    qsizetype m_i = 0;
};

char32_t minuscola(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// The letter a character is sorted under: accents and case set aside ("È" -> "e").
char32_t lettera(char32_t c)
{
    if (c < 0x80)
        return minuscola(c);
    while (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString d = QChar::decomposition(c);
        if (d.isEmpty())
            break;
        c = LettoreUtf16(d).prossimo();
    }
    return minuscola(c);
}

bool segnoDiacritico(char32_t c)
{
    return c >= 0x80 && QChar::category(c) == QChar::Mark_NonSpacing;
}

constexpr char32_t Fine = 0xFFFFFFFF;

template <class Lettore> char32_t prossimaLettera(Lettore &l)
{
    while (!l.finito()) {
        const char32_t c = l.prossimo();
        if (!segnoDiacritico(c))
            return lettera(c);
    }
    return Fine;
}

// Italian dictionary order: first the letters alone, so accented letters sit with their plain
// ones; texts equal in that are then told apart by their accents, case still ignored. Ordering
// by this pair of keys makes one total order over any mix of texts.
template <class Lettore> int confrontaLettori(Lettore a1, Lettore b1)
{
    Lettore a2 = a1, b2 = b1;
    for (;;) {
        const char32_t la = prossimaLettera(a1), lb = prossimaLettera(b1);
        if (la == Fine || lb == Fine) {
            if (la != lb)
                return la == Fine ? -1 : 1; // a text sorts before its own continuations
            break;
        }
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    while (!a2.finito() && !b2.finito()) {
        const char32_t ca = minuscola(a2.prossimo()), cb = minuscola(b2.prossimo());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a2.finito() != b2.finito())
        return a2.finito() ? -1 : 1;
    return 0;
}

int confrontaUtf8(void *, int n1, const void *v1, int n2, const void *v2)
{
    return confrontaUtf8Rapido(static_cast<const unsigned char *>(v1), n1,
                               static_cast<const unsigned char *>(v2), n2);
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
    const QString t = testoArgomento(v).left(10);
    if (const std::optional<QDate> data = dataIso(t))
        return *data;
    return QDate::fromString(t, Qt::ISODate);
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
    return confrontaLettori(LettoreUtf16(a), LettoreUtf16(b));
}

int confrontaUtf8Rapido(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    // While both texts are plain ASCII both keys are the lowered bytes, so the first lowered
    // byte that differs decides; most comparisons of an index seek end there, a few bytes in.
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        const int ca = a[i], cb = b[i];
        if ((ca | cb) >= 0x80)
            return confrontaLettori(LettoreUtf8(a, na), LettoreUtf8(b, nb));
        if (ca == cb)
            continue;
        const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (na == nb)
        return 0;
    // One is the other with more after it: a plain ASCII rest makes it the later one, while an
    // accent that adds no letter is for the full comparison to weigh.
    const bool primoPiuLungo = na > nb;
    if (!soloAscii(primoPiuLungo ? a + n : b + n, primoPiuLungo ? na - n : nb - n))
        return confrontaLettori(LettoreUtf8(a, na), LettoreUtf8(b, nb));
    return primoPiuLungo ? 1 : -1;
}

int confrontaUtf8Completo(const QByteArray &a, const QByteArray &b)
{
    const auto *pa = reinterpret_cast<const unsigned char *>(a.constData());
    const auto *pb = reinterpret_cast<const unsigned char *>(b.constData());
    return confrontaLettori(LettoreUtf8(pa, int(a.size())), LettoreUtf8(pb, int(b.size())));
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
