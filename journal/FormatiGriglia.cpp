#include "FormatiGriglia.h"

#include "shared/Importi.h"
#include "shared/TestiData.h"
#include "shared/db/Recordset.h"

#include <QDate>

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
