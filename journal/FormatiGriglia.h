#pragma once

#include <QString>
#include <QVariant>

// A movement's stored values as the grid shows them; the print shows them the same way.

// dd/mm/yyyy; empty for no date.
QString TestoDataGriglia(const QVariant &valore);

// "1.234,56"; empty when there is none, or when it shows as zero.
QString TestoImportoGriglia(const QVariant &valore);
