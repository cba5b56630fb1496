/*
 * Parses the print formula with the recursive-descent Lettore. leggi reads comparisons joined by
 * "and"; each checks its field against Colonne and appends an " AND ..." clause to
 * CondizioniFiltro, with its values as bound parameters. Year, amount and hidden filters are also
 * noted in FiltriFormula. Any failure throws Errore with a position, which LeggiFormula turns into
 * the errore text with empty conditions. LeggiOrdinamento maps up to two signed field references
 * onto the same column table.
 */
#include "LetturaFormula.h"

#include "shared/TestiData.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace {

// A column's kind decides which operators and which value syntax a comparison on it accepts.
enum class Genere { Numero, Importo, Data, Testo, SiNo };

struct Colonna {
    const char *nome; // as the formula names it, letter case ignored
    const char *sql;  // the column
    Genere genere;
};

// Only sql reaches the query text, so these ten column names are the only identifiers a formula
// can put into it.
constexpr Colonna Colonne[] = {
    {"indice", "Indice", Genere::Numero},
    {"data", "Data", Genere::Data},
    {"datacompetenza", "DataCompetenza", Genere::Data},
    {"descrizione", "Descrizione", Genere::Testo},
    {"tipo", "Tipo", Genere::Testo},
    {"soggetto", "Soggetto", Genere::Testo},
    {"tipologiaconto", "TipologiaConto", Genere::Testo},
    {"dare", "Dare", Genere::Importo},
    {"avere", "Avere", Genere::Importo},
    {"nascosto", "Nascosto", Genere::SiNo},
};

struct Errore {
    QString testo;
};

// A hand-written reader over the text: each method consumes what it recognises or throws Errore.
class Lettore {
public:
    // m_t is a reference, so the text must outlive the reader; LeggiFormula's temporary Lettore
    // lives only for the call.
    explicit Lettore(const QString &testo)
        : m_t(testo)
    {
    }

    FormulaLetta leggi()
    {
        CondizioniFiltro c;
        confronto(c);
        while (parola("and"))
            confronto(c);
        // Trailing blanks are allowed; any other leftover, such as "or" or a second comparison
        // without "and", is an error.
        spazi();
        if (m_p != m_t.size())
            errore(QStringLiteral("testo inatteso"));
        return {c, m_filtri, {}};
    }

private:
    [[noreturn]] void errore(const QString &perche) const
    {
        // The position is one-based: a failure at the first character reports position 1.
        throw Errore{perche + QStringLiteral(" alla posizione ") + QString::number(m_p + 1)};
    }

    void spazi()
    {
        while (m_p < m_t.size() && m_t.at(m_p).isSpace())
            ++m_p;
    }

    bool simbolo(QStringView s)
    {
        spazi();
        if (!QStringView(m_t).mid(m_p).startsWith(s))
            return false;
        m_p += s.size();
        return true;
    }

    void atteso(QStringView s)
    {
        if (!simbolo(s))
            errore(QStringLiteral("atteso \"") + s.toString() + QLatin1Char('"'));
    }

    // A keyword, letter case ignored, not followed by more letters.
    bool parola(const char *p)
    {
        spazi();
        const QLatin1String w(p);
        if (!QStringView(m_t).mid(m_p).startsWith(w, Qt::CaseInsensitive))
            return false;
        const qsizetype fine = m_p + w.size();
        // "andata" does not match "and" because a letter follows, and "and_x" fails on the
        // underscore.
        if (fine < m_t.size() && (m_t.at(fine).isLetterOrNumber() || m_t.at(fine) == u'_'))
            return false;
        m_p = fine;
        return true;
    }

    const Colonna &campo()
    {
        atteso(u"{");
        // \G anchors the match at m_p, so the name must follow the brace with no blanks; the
        // closing brace is part of the match.
        static const QRegularExpression nome(QStringLiteral("\\GTabellaMovimenti\\.([A-Za-z]+)\\}"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = nome.match(m_t, m_p);
        if (!m.hasMatch())
            errore(QStringLiteral("campo non ammesso"));
        for (const Colonna &c : Colonne) {
            if (m.captured(1).compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) {
                m_p = m.capturedEnd();
                return c;
            }
        }
        // Reached for a well-formed but unknown name, such as {TabellaMovimenti.importo}.
        errore(QStringLiteral("campo non ammesso"));
    }

    QString operatore()
    {
        // Two-character operators are tried first, so "<=" is not read as "<" followed by a stray
        // "=".
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (simbolo(QString::fromLatin1(op)))
                return QString::fromLatin1(op);
        }
        errore(QStringLiteral("operatore atteso"));
    }

    QString testoTraApici()
    {
        atteso(u"'");
        QString t;
        for (;;) {
            if (m_p >= m_t.size())
                errore(QStringLiteral("testo non chiuso"));
            const QChar ch = m_t.at(m_p++);
            if (ch != u'\'') {
                t += ch;
                continue;
            }
            // A doubled quote stands for one quote: 'l''anno' reads as l'anno.
            if (m_p < m_t.size() && m_t.at(m_p) == u'\'') {
                t += ch;
                ++m_p;
                continue;
            }
            return t;
        }
    }

    double numero()
    {
        spazi();
        // Up to fifteen digits on each side of the point; a minus is allowed, but no plus or
        // exponent.
        static const QRegularExpression cifre(QStringLiteral("\\G-?\\d{1,15}(\\.\\d{1,15})?"));
        const auto m = cifre.match(m_t, m_p);
        if (!m.hasMatch())
            errore(QStringLiteral("numero atteso"));
        m_p = m.capturedEnd();
        return m.captured().toDouble();
    }

    QDate data()
    {
        if (!parola("datevalue"))
            errore(QStringLiteral("atteso datevalue"));
        atteso(u"(");
        const qsizetype inizio = m_p;
        const QDate d = DataDaTesto(testoTraApici());
        atteso(u")");
        if (!d.isValid()) {
            // The error reports the position of the date's opening quote rather than the position
            // after the closing parenthesis.
            m_p = inizio;
            errore(QStringLiteral("data non valida"));
        }
        return d;
    }

    void confronto(CondizioniFiltro &c)
    {
        if (parola("year")) {
            atteso(u"(");
            const Colonna &col = campo();
            if (col.genere != Genere::Data)
                errore(QStringLiteral("year vuole un campo data"));
            atteso(u")");
            atteso(u"=");
            const double n = numero();
            // Only a whole year on Data is noted for the printout; a year on DataCompetenza still
            // filters but is not named.
            if (QLatin1String(col.sql) == QLatin1String("Data") && n == std::floor(n))
                m_filtri.anno = qint64(n);
            anno(c, col, n);
            return;
        }
        const Colonna &col = campo();
        const QString op = operatore();
        switch (col.genere) {
        case Genere::Testo:
            if (op != QLatin1String("=") && op != QLatin1String("<>"))
                errore(QStringLiteral("un testo si confronta solo con = o <>"));
            aggiungi(c, QLatin1String(col.sql) + QLatin1Char(' ') + op + QStringLiteral(" ?"),
                     testoTraApici());
            return;
        case Genere::Numero:
            aggiungi(c, QLatin1String(col.sql) + QLatin1Char(' ') + op + QStringLiteral(" ?"),
                     numero());
            return;
        case Genere::Importo: {
            const double n = numero();
            // Only "<> 0" sets the income or expense note; "> 0" or "<> 5" filter without it.
            if (n == 0 && op == QLatin1String("<>"))
                (QLatin1String(col.sql) == QLatin1String("Avere") ? m_filtri.conEntrate
                                                                  : m_filtri.conUscite) = true;
            // An amount never filled in is no amount, as in the grid.
            aggiungi(c,
                     QStringLiteral("COALESCE(%1, 0) ").arg(QLatin1String(col.sql)) + op +
                         QStringLiteral(" ?"),
                     n);
            return;
        }
        case Genere::SiNo:
            siNo(c, col, op);
            return;
        case Genere::Data:
            giorno(c, col, op, data());
            return;
        }
    }

    void siNo(CondizioniFiltro &c, const Colonna &col, const QString &op)
    {
        if (op != QLatin1String("=") && op != QLatin1String("<>"))
            errore(QStringLiteral("un sì/no si confronta solo con = o <>"));
        bool vero = false;
        if (parola("true"))
            vero = true;
        else if (!parola("false"))
            errore(QStringLiteral("atteso true o false"));
        if (op == QLatin1String("<>"))
            vero = !vero;
        // If the field appears twice, the last comparison's value is the one kept.
        m_filtri.nascosti = vero;
        // The yes/no value is written into the SQL text as a comparison with 0, not as a
        // parameter; "<> true" becomes "= 0".
        c.sql +=
            QStringLiteral(" AND %1 %2 0")
                .arg(QLatin1String(col.sql), vero ? QStringLiteral("<>") : QStringLiteral("="));
    }

    // A date compares by whole days: a time stored on the day still belongs to it.
    static void giorno(CondizioniFiltro &c, const Colonna &col, const QString &op, const QDate &d)
    {
        const QString inizio = d.toString(Qt::ISODate);
        const QString dopo = d.addDays(1).toString(Qt::ISODate);
        const QLatin1String n(col.sql);
        // Each operator becomes a day-bounded range of ISO date parameters. For 15/03/2024, "="
        // gives >= 2024-03-15 AND < 2024-03-16, ">" gives >= 2024-03-16, and "<=" gives <
        // 2024-03-16.
        if (op == QLatin1String("="))
            aggiungi(c, QStringLiteral("%1 >= ? AND %1 < ?").arg(n), inizio, dopo);
        else if (op == QLatin1String("<>"))
            aggiungi(c, QStringLiteral("(%1 < ? OR %1 >= ?)").arg(n), inizio, dopo);
        else if (op == QLatin1String(">="))
            aggiungi(c, QStringLiteral("%1 >= ?").arg(n), inizio);
        else if (op == QLatin1String(">"))
            aggiungi(c, QStringLiteral("%1 >= ?").arg(n), dopo);
        else if (op == QLatin1String("<="))
            aggiungi(c, QStringLiteral("%1 < ?").arg(n), dopo);
        else
            aggiungi(c, QStringLiteral("%1 < ?").arg(n), inizio);
    }

    // A year no date can be written in holds no movement.
    static void anno(CondizioniFiltro &c, const Colonna &col, double n)
    {
        // Fractional years, or years outside 1..9998, add " AND 0", which no row satisfies; 9998
        // keeps y + 1 within four digits.
        if (n != std::floor(n) || n < 1 || n > 9998) {
            c.sql += QStringLiteral(" AND 0");
            return;
        }
        const int y = int(n);
        aggiungi(c, QStringLiteral("%1 >= ? AND %1 < ?").arg(QLatin1String(col.sql)),
                 QDate(y, 1, 1).toString(Qt::ISODate), QDate(y + 1, 1, 1).toString(Qt::ISODate));
    }

    template <typename... Valori>
    static void aggiungi(CondizioniFiltro &c, const QString &condizione, Valori &&...valori)
    {
        c.sql += QStringLiteral(" AND ") + condizione;
        (c.valori.append(QVariant(std::forward<Valori>(valori))), ...);
    }

    const QString &m_t;
    qsizetype m_p = 0;
    FiltriFormula m_filtri;
};

} // namespace

FormulaLetta LeggiFormula(const QString &formula)
{
    try {
        return Lettore(formula).leggi();
    } catch (const Errore &e) {
        // On failure the conditions and notes are empty, so callers must check errore before using
        // them.
        return {{}, {}, e.testo};
    }
}

std::optional<QString> LeggiOrdinamento(const std::array<QString, 2> &campi)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\s*([+-])\\{TabellaMovimenti\\.([A-Za-z]+)\\}\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList parti;
    // Blank fields are skipped, so two blank fields give an empty string and no ORDER BY; one
    // malformed field rejects the whole sort.
    for (const QString &campo : campi) {
        if (campo.trimmed().isEmpty())
            continue;
        const auto m = forma.match(campo);
        if (!m.hasMatch())
            return std::nullopt;
        const Colonna *trovata = nullptr;
        for (const Colonna &c : Colonne) {
            if (m.captured(2).compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
                trovata = &c;
        }
        if (!trovata)
            return std::nullopt;
        parti.append(QLatin1String(trovata->sql) +
                     (m.captured(1) == QLatin1String("-") ? QStringLiteral(" DESC") : QString()));
    }
    if (parti.isEmpty())
        return QString();
    return QStringLiteral(" ORDER BY ") + parti.join(QStringLiteral(", "));
}
