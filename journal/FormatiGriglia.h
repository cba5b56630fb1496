#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Recordset;
}

// A movement's stored values as the grid shows them; the print shows them the same way.

// dd/mm/yyyy; empty for no date.
QString TestoDataGriglia(const QVariant &valore);

// "1.234,56"; empty when there is none, or when it shows as zero.
QString TestoImportoGriglia(const QVariant &valore);

// The amount the grid shows, as a number: rounded to the cent as its text is; nothing where the
// grid's cell is blank.
std::optional<double> ImportoGriglia(const QVariant &valore);

// The eight shown fields of a movement.
struct TestiMovimento {
    QString data, descrizione, tipo, soggetto, tipologiaConto, dataCompetenza, dare, avere;
};

// The current row's fields (Data, Descrizione, ... Avere, by name) in the grid's formats.
TestiMovimento TestiDiRiga(const db::Recordset &rs);
