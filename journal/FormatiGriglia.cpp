#include "FormatiGriglia.h"

#include "shared/Importi.h"
#include "shared/TestiData.h"
#include "shared/db/Recordset.h"

#include <QDate>

#include <charconv>
#include <cmath>

QString TestoDataGriglia(const QVariant &v)
{
    return v.isNull() ? QString() : TestoDaData(v.toDate());
}

QString TestoImportoGriglia(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString t = FormattaImporto(v.toDouble());
    return ConvertiInImporto(t) == 0 ? QString() : t;
}

std::optional<double> ImportoGriglia(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    const double importo = v.toDouble();
    if (!std::isfinite(importo))
        return std::nullopt;
    double mostrato = 0;
    // Below 2^31 cents the product is off by less than 1e-7, so away from a half cent its rounding
    // gives the text's cents, and the cents divided by 100 are the double nearest to the text's
    // decimal, as reading the text back would give. Only near a half cent, or beyond, are the
    // text's digits made and read back: the export asks this of every amount in the grid.
    const double centesimi = importo * 100;
    const double interi = std::round(centesimi);
    if (std::fabs(interi) < 0x1p31 && std::fabs(std::fabs(centesimi - interi) - 0.5) > 1e-6) {
        mostrato = interi / 100;
    } else {
        const QByteArray cifre = QByteArray::number(importo, 'f', 2);
        std::from_chars(cifre.constData(), cifre.constData() + cifre.size(), mostrato);
    }
    if (mostrato == 0)
        return std::nullopt;
    return mostrato;
}

TestiMovimento TestiDiRiga(const db::Recordset &rs)
{
    const auto testo = [&](const char *campo) { return rs.campo(QLatin1String(campo)).toString(); };
    return {TestoDataGriglia(rs.campo(QStringLiteral("Data"))),
            testo("Descrizione"),
            testo("Tipo"),
            testo("Soggetto"),
            testo("TipologiaConto"),
            TestoDataGriglia(rs.campo(QStringLiteral("DataCompetenza"))),
            TestoImportoGriglia(rs.campo(QStringLiteral("Dare"))),
            TestoImportoGriglia(rs.campo(QStringLiteral("Avere")))};
}
