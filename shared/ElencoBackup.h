#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The backups of a folder as the configuration window lists them.

struct VoceBackup {
    QString nome;
    QDate data; // null when the name does not begin with a ddmmyy date
};

inline constexpr int MassimoVociBackup = 1000;

// The day a backup was made, read from the first six characters of its name ("150313" is
// 15/03/2013); null when they are no date.
QDate DataDelBackup(const QString &nome);

// The "*.mdb" files of the folder (a Windows or native folder text), newest first: equal days in
// the order of their names, names that begin with no date last, in the order of their names.
// At most MassimoVociBackup: the newest. Nothing when the folder is missing or holds no file at
// all.
std::optional<QList<VoceBackup>> ElencoBackup(const QString &cartella);

// The folder text and a file name joined by one separator, in the native form.
QString FileNellaCartella(const QString &cartella, const QString &nome);
