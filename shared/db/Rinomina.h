#pragma once

#include <QString>

namespace db {

// Renames `da` to `a` unless something already stands at `a`. Returns 0, or the errno of the
// failure (EEXIST when the destination exists). The archive's own files live on local disks and
// on network shares alike, and not every file system can refuse the replacement in the rename
// itself, so this falls back to what each one offers.
int rinominaSenzaSostituire(const QString &da, const QString &a);

// The fallbacks, reachable by tests on a local disk.
namespace rinomina {
// A hard link to the new name, which fails when the name is taken, then the old name removed.
int conCollegamento(const QByteArray &da, const QByteArray &a);
// For a file system without hard links: a look at the destination, then a plain rename. Only
// safe while the caller holds the archive's lock, as every caller of the move does.
int dopoControllo(const QByteArray &da, const QByteArray &a);
} // namespace rinomina

} // namespace db
