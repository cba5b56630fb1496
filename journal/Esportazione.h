#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <variant>

// The spreadsheet export, apart from the window: the template workbook "repxls", read for the
// cells it already holds, and the exported workbook, written row by row so that a grid of any
// size needs the memory of one row.

// The sheet every workbook of the export has.
inline const QString NomeFoglio = QStringLiteral("Foglio1");
// The template's file name in the program folder.
inline const QString NomeModello = QStringLiteral("repxls");

// The cells of the template's sheet "Foglio1", by row and column (both from 0): texts (shared,
// inline or formula results) as QString, numbers as double.
struct ModelloFoglio {
    std::map<int, std::map<int, QVariant>> celle;
    // The row's column-A cell holds something: the grid's row is not written there.
    bool colonnaAPiena(int riga) const;
};

// Reads the template: its workbook, relationships, shared strings and sheet "Foglio1",
// through minizip, the zip library libxlsxwriter itself uses.
// Nothing when the file is missing, is no workbook, has no such sheet, or has a part that would
// unpack to more than a template holds, refused before it fills the memory.
std::optional<ModelloFoglio> LeggiModello(const QString &percorso);

// A workbook with the empty sheet "Foglio1": the template the program ships. False on failure.
bool CreaModelloVuoto(const QString &percorso);

// One exported cell, typed so that a spreadsheet can sum, count and sort it: a text, an amount
// (shown "#,##0.00", which an Italian spreadsheet shows as 1.234,50) or a date (shown dd/mm/yyyy).
// The empty text leaves the cell blank.
using CellaEsportata = std::variant<QString, double, QDate>;

// The eight exported columns of one grid row (date, description, account, party, category,
// competence date, expense, income) with the values the grid shows; row 0 is the header.
using RigaEsportata = std::array<CellaEsportata, 8>;

struct SorgenteRighe {
    int righe = 0; // header included
    std::function<RigaEsportata(int riga)> riga;
};

// "dd.mm.yyyy.xlsx" for the given day.
QString NomeFileEsportazione(const QDate &giorno);

enum class EsitoScrittura { Scritto, Fallito };

// Writes the workbook at `percorso`: sheet row i + 1 takes grid row i when the template leaves
// its column A empty, the template's own cells otherwise; every template cell the grid does not
// cover is kept. Empty texts leave their cell blank. `avanzamento` hears how many grid rows are
// done at the pace of RitmoAvanzamento: at most every few hundredths of a second, and always of
// the last grid row, the moment it is done.
// The file is written under a provisional name of its own in the same folder (db::FileProvvisorio),
// read back, and renamed into place only when complete: a failure (a full disk, a file-size
// limit) leaves any earlier file of that name as it was.
EsitoScrittura ScriviEsportazione(const QString &percorso, const ModelloFoglio &modello,
                                  const SorgenteRighe &sorgente,
                                  const std::function<void(int fatte)> &avanzamento = {});
