#pragma once

#include <QString>

// One key at a time in a settings file of the Windows kind ("[section]" headers, "key=value"
// lines), read and written the way the Windows profile functions do it, so files written by
// older installations and by other copies of the program read the same.
//
// Section and key names ignore letter case; the first matching section and the first matching
// key in it count. A missing file, section or key reads "", and so does a file that cannot be
// read. At most 255 characters come back, after the blanks around the value and one pair of
// matching quotes around it have been removed.
QString LeggiValoreIni(const QString &percorso, const QString &sezione, const QString &chiave);

// Writes the key into the section, creating file, section and key as needed; every other line
// of the file stays as it was, byte for byte. Line breaks in the value become blanks. The file
// is replaced whole through a temporary file, so a reader never sees it half written. A file
// that cannot be written (missing folder, read-only file) is silently left as it was.
void ScriviValoreIni(const QString &percorso, const QString &sezione, const QString &chiave,
                     const QString &valore);
