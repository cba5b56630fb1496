#include "Importi.h"

#include "shared/db/ErroreDb.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

QString FormattaImporto(double importo)
{
    if (!std::isfinite(importo))
        return {};
    // Qt's fixed notation is locale-free and exact for any magnitude; only the separators change.
    const QString cifre = QString::number(std::fabs(importo), 'f', 2);
    const qsizetype punto = cifre.size() - 3;

    QString testo;
    testo.reserve(cifre.size() + punto / 3 + 1);
    for (qsizetype i = 0; i < punto; ++i) {
        if (i > 0 && (punto - i) % 3 == 0)
            testo.append(QLatin1Char('.'));
        testo.append(cifre[i]);
    }
    testo.append(QLatin1Char(','));
    testo.append(QStringView(cifre).right(2));

    const bool zero = testo == QLatin1String("0,00");
    if (importo < 0 && !zero)
        testo.prepend(QLatin1Char('-'));
    return testo;
}

double ConvertiInImporto(const QString &testo)
{
    std::string numero; // only ASCII digits and one '.', the decimal separator
    bool virgola = false;
    bool negativo = false;
    for (QChar c : testo) {
        if (c == QLatin1Char(',')) {
            if (!virgola)
                numero.push_back('.');
            virgola = true;
        } else if (c == QLatin1Char('-')) {
            negativo = !negativo;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            numero.push_back(static_cast<char>(c.unicode()));
        }
    }
    if (numero.empty() || numero == ".")
        return 0.0;

    double valore = 0.0;
    const auto [fine, esito] =
        std::from_chars(numero.data(), numero.data() + numero.size(), valore);
    if (esito == std::errc::result_out_of_range) {
        // Too small to tell from zero is zero; too large is an overflow the caller must see.
        const auto intera = numero.substr(0, numero.find('.'));
        if (intera.find_first_not_of('0') != std::string::npos)
            throw ErroreDb::di(NumeroErrore::Overflow);
        return 0.0;
    }
    if (valore == 0.0)
        return 0.0; // never a negative zero
    return negativo ? -valore : valore;
}

namespace {

const QChar Euro(0x20AC);

bool cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "1.234", "12.345.678": a first group of one to three digits that does not begin with 0, then
// groups of exactly three, each after a ".".
bool raggruppataInMigliaia(QStringView intera)
{
    static const QRegularExpression migliaia(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    return migliaia.match(intera).hasMatch();
}

// The digits of a number typed with no sign or currency: the integer digits and the decimal
// digits, or nothing when the separators leave any doubt.
struct CifreImporto {
    QString intera;
    QString decimali;
};

std::optional<CifreImporto> cifreImporto(QStringView numero)
{
    if (numero.isEmpty() || !std::all_of(numero.begin(), numero.end(), [](QChar c) {
            return cifra(c) || c == QLatin1Char('.') || c == QLatin1Char(',');
        }))
        return std::nullopt;
    const auto senzaPunti = [](QStringView t) { return t.toString().remove(QLatin1Char('.')); };
    CifreImporto cifre;
    const qsizetype virgola = numero.indexOf(QLatin1Char(','));
    if (virgola >= 0) {
        const QStringView intera = numero.left(virgola);
        const QStringView decimali = numero.mid(virgola + 1);
        if (decimali.contains(QLatin1Char(',')) || decimali.contains(QLatin1Char('.')))
            return std::nullopt;
        if (intera.contains(QLatin1Char('.')) && !raggruppataInMigliaia(intera))
            return std::nullopt;
        cifre = {senzaPunti(intera), decimali.toString()};
    } else if (!numero.contains(QLatin1Char('.')) || raggruppataInMigliaia(numero)) {
        cifre.intera = senzaPunti(numero);
    } else if (numero.count(QLatin1Char('.')) == 1) {
        const qsizetype punto = numero.indexOf(QLatin1Char('.'));
        cifre = {numero.left(punto).toString(), numero.mid(punto + 1).toString()};
    } else {
        return std::nullopt;
    }
    if (cifre.intera.isEmpty() && cifre.decimali.isEmpty())
        return std::nullopt;
    return cifre;
}

// The amount in cents, rounded half away from zero on the typed digits themselves, so no
// binary fraction decides which way a typed half cent goes; nothing beyond the largest amount.
std::optional<qint64> centesimi(const CifreImporto &cifre)
{
    constexpr qint64 massimo = 99999999999999; // ImportoMassimoDigitato in cents
    QString tutte = cifre.intera + cifre.decimali.left(2).leftJustified(2, QLatin1Char('0'));
    qsizetype zeri = 0;
    while (zeri < tutte.size() && tutte.at(zeri) == QLatin1Char('0'))
        ++zeri;
    tutte.remove(0, zeri);
    if (tutte.size() > 14)
        return std::nullopt;
    qint64 valore = tutte.isEmpty() ? 0 : tutte.toLongLong();
    if (cifre.decimali.size() > 2 && cifre.decimali.at(2) >= QLatin1Char('5'))
        ++valore;
    if (valore > massimo)
        return std::nullopt;
    return valore;
}

} // namespace

std::optional<double> LeggiImportoDigitato(const QString &testo)
{
    QStringView resto = QStringView(testo).trimmed();
    if (resto.isEmpty())
        return 0.0;
    int segni = 0;
    int euro = 0;
    // The sign and the currency stand outside the number, before or after it.
    const auto togli = [&](QChar c) {
        if (c == QLatin1Char('-'))
            ++segni;
        else if (c == Euro)
            ++euro;
        else
            return false;
        return true;
    };
    while (!resto.isEmpty() && togli(resto.front()))
        resto = resto.mid(1).trimmed();
    while (!resto.isEmpty() && togli(resto.back()))
        resto = resto.chopped(1).trimmed();
    if (segni > 1 || euro > 1)
        return std::nullopt;
    const auto cifre = cifreImporto(resto);
    if (!cifre)
        return std::nullopt;
    const auto cent = centesimi(*cifre);
    if (!cent)
        return std::nullopt;
    if (*cent == 0)
        return 0.0; // never a negative zero
    const double valore = double(*cent) / 100.0;
    return segni == 1 ? -valore : valore;
}

bool PuntoDigitatoSoloDecimale(QStringView prima, QStringView dopo)
{
    const auto separatore = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); };
    const auto haSeparatore = [&](QStringView t) {
        return std::any_of(t.begin(), t.end(), separatore);
    };
    // A second separator, or a point typed in front of digits, is left for the reader to judge.
    if (haSeparatore(prima) || haSeparatore(dopo) || std::any_of(dopo.begin(), dopo.end(), cifra))
        return false;
    QString cifre;
    for (QChar c : prima) {
        if (cifra(c))
            cifre.append(c);
    }
    // No thousands group begins with 0, nor follows more than three digits.
    return cifre.isEmpty() || cifre.size() > 3 || cifre.front() == QLatin1Char('0');
}
