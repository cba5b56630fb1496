#include "FormatiGriglia.h"

#include "shared/Importi.h"
#include "shared/TestiData.h"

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
