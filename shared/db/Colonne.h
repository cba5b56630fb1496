#pragma once

// How a field definition is written into an archive's table and read back from it. Each field
// keeps its type, size and empty-text rule in its declared SQLite type, so the tables stay
// exactly the ones the program defines, with no side tables.

#include "Definizioni.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {

// The column's definition in CREATE TABLE / ALTER TABLE ADD COLUMN.
QString dichiarazioneColonna(const DefinizioneCampo &campo);

// The field described by a column's declared type; nothing for a type the engine did not write.
std::optional<DefinizioneCampo>
campoDaDichiarazione(const QString &nome, const QString &tipoDichiarato, bool chiavePrimaria);

// A stored value as the program sees it: Yes/No as bool, Long as int, dates as QDate or
// QDateTime, texts as QString, binaries as QByteArray, Null as an invalid QVariant.
QVariant valoreLetto(TipoCampo tipo, const QVariant &grezzo);

// A stored date in the one form the engine writes, "yyyy-mm-dd", read digit by digit: walks over
// many rows read dates by the million, and the general ISO reader costs several times more.
// Nothing for any other text, which the general reader takes.
std::optional<QDate> dataIso(const QString &s);

// A value the program assigns to a field, checked and turned into what is stored.
// Throws ErroreDb (3163 too long, 3315 empty text refused, 3421 no conversion, 6 overflow).
QVariant valoreDaScrivere(const DefinizioneCampo &campo, const QVariant &valore);

} // namespace db
