#include "Importi.h"

#include "shared/db/ErroreDb.h"

#include <QRegularExpression>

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

bool ImportoDigitatoValido(const QString &testo)
{
    // A digit or separator, then an "e" and a digit, optionally signed: 1e3, 2,5E-4, 1.e+9.
    static const QRegularExpression esponente(QStringLiteral("[0-9.,]\\s*[eE]\\s*[-+]?\\s*[0-9]"));
    static const QRegularExpression nonNumero(QStringLiteral("\\b(inf|infinity|nan)\\b|\u221e"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::UseUnicodePropertiesOption);
    if (testo.contains(esponente) || testo.contains(nonNumero))
        return false;
    try {
        return std::fabs(ConvertiInImporto(testo)) <= ImportoMassimoDigitato;
    } catch (const ErroreDb &) {
        return false; // beyond what a double holds
    }
}
