/*
 * Renames without replacing: first with RENAME_NOREPLACE, then, where the file system refuses that
 * flag, by hard link and unlink, and only where hard links are unsupported too, by a check
 * followed by a plain rename. Each step reports 0 or an errno.
 */
#include "Rinomina.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace rinomina {

int conCollegamento(const QByteArray &da, const QByteArray &a)
{
    if (::link(da.constData(), a.constData()) != 0)
        return errno;
    if (::unlink(da.constData()) != 0) {
        const int e = errno;
        ::unlink(a.constData()); // the file keeps its old name only
        return e;
    }
    return 0;
}

int dopoControllo(const QByteArray &da, const QByteArray &a)
{
    struct stat st {};
    if (::lstat(a.constData(), &st) == 0)
        return EEXIST;
    return ::rename(da.constData(), a.constData()) == 0 ? 0 : errno;
}

} // namespace rinomina

int rinominaSenzaSostituire(const QString &da, const QString &a)
{
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, destinazione.constData(),
                    RENAME_NOREPLACE) == 0)
        return 0;
    // NFS and some other file systems do not take the flag at all.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    const int e = rinomina::conCollegamento(origine, destinazione);
    // Any other outcome of the link, EEXIST and success included, is final; only a missing
    // hard-link feature falls through.
    if (e != EPERM && e != EOPNOTSUPP && e != ENOSYS)
        return e;
    return rinomina::dopoControllo(origine, destinazione);
}

} // namespace db
