#include "TestiData.h"

#include <array>
#include <optional>

namespace {

bool cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool separatore(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Reads from pos a run of between minimo and massimo ASCII digits and moves pos past it.
std::optional<int> leggiNumero(QStringView testo, qsizetype &pos, int minimo, int massimo)
{
    int valore = 0;
    int lette = 0;
    while (pos < testo.size() && cifra(testo[pos]) && lette < massimo) {
        valore = valore * 10 + (testo[pos].unicode() - '0');
        ++pos;
        ++lette;
    }
    if (lette < minimo || (pos < testo.size() && cifra(testo[pos])))
        return std::nullopt;
    return valore;
}

// A bare number written into the "#" places of a pattern from the right, as the old number formats
// did: insignificant zeros vanish, the pattern's other characters stay. Text that is not a plain
// run of digits comes back unchanged, so nothing the user typed is lost. The callers' texts are as
// long as the pattern has places, so no digit is left over.
QString applicaSchema(const QString &testo, QStringView schema)
{
    if (testo.isEmpty())
        return testo;
    for (QChar c : testo) {
        if (!cifra(c))
            return testo;
    }
    QString cifre = testo;
    while (cifre.startsWith(QLatin1Char('0')))
        cifre.remove(0, 1);

    QString risultato;
    qsizetype prossima = cifre.size() - 1;
    for (qsizetype i = schema.size() - 1; i >= 0; --i) {
        if (schema[i] != QLatin1Char('#')) {
            risultato.prepend(schema[i]);
        } else if (prossima >= 0) {
            risultato.prepend(cifre[prossima--]);
        }
    }
    return risultato;
}

} // namespace

int AnnoCompleto(int anno)
{
    if (anno < 0 || anno > 99)
        return anno;
    return anno <= 29 ? 2000 + anno : 1900 + anno;
}

QDate DataDaTesto(const QString &testo)
{
    const QStringView t = QStringView(testo).trimmed();
    qsizetype pos = 0;
    const auto giorno = leggiNumero(t, pos, 1, 2);
    if (!giorno || pos >= t.size() || !separatore(t[pos]))
        return {};
    const QChar sep = t[pos++];
    const auto mese = leggiNumero(t, pos, 1, 2);
    if (!mese || pos >= t.size() || t[pos] != sep)
        return {};
    ++pos;
    const qsizetype inizioAnno = pos;
    const auto anno = leggiNumero(t, pos, 2, 4);
    const qsizetype cifreAnno = pos - inizioAnno;
    if (!anno || pos != t.size() || cifreAnno == 3)
        return {};
    // Dates the archives can hold begin with year 100.
    const int annoPieno = cifreAnno == 2 ? AnnoCompleto(*anno) : *anno;
    if (annoPieno < 100)
        return {};
    return QDate(annoPieno, *mese, *giorno); // null when the day does not exist
}

QString TestoDaData(const QDate &data)
{
    if (!data.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

int ConvertiMeseInNumero(const QString &mese)
{
    static const std::array<QString, 12> nomi = {
        QStringLiteral("gennaio"), QStringLiteral("febbraio"), QStringLiteral("marzo"),
        QStringLiteral("aprile"),  QStringLiteral("maggio"),   QStringLiteral("giugno"),
        QStringLiteral("luglio"),  QStringLiteral("agosto"),   QStringLiteral("settembre"),
        QStringLiteral("ottobre"), QStringLiteral("novembre"), QStringLiteral("dicembre")};
    const QString minuscolo = mese.toLower();
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        if (minuscolo == nomi[i])
            return static_cast<int>(i) + 1;
    }
    return 0;
}

DataNormalizzata NormalizzaData(const QString &testo)
{
    QString t = testo;
    if (!DataDaTesto(t).isValid()) {
        if (t.size() == 6)
            t = applicaSchema(t, u"##/##/##");
        else if (t.size() == 8)
            t = applicaSchema(t, u"##/##/####");
    }
    if (const QDate data = DataDaTesto(t); data.isValid())
        return {TestoDaData(data), true};
    return {t, t.isEmpty()};
}
