/*
 * Supplies the file helpers behind the tests' archives. Archives come from a template the build
 * made or, failing that, from the program's own table-by-table schema creation. The other helpers
 * read and write raw bytes, list a folder, and set or read permission bits.
 */
#include "ArchivioTemporaneo.h"

#include "archive/SchemaArchivio.h"
#include "shared/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

void memorizzaVersione(const QString &percorso, const QString &versione)
{
    db::Database::apri(percorso).esegui(
        QStringLiteral("INSERT INTO TabellaVersione (Versione) VALUES (?)"), {versione});
}

void costruisciArchivioCompleto(const QString &percorso)
{
    db::Database::crea(percorso).chiudi();
    // Each table is created through the program's own table check, one check at a time.
    for (const auto &controllo : ControlliTabelle())
        ControllaTabella(controllo, percorso, {});
}

void copiaModello(const QString &nome, const QString &percorso,
                  void (*costruisci)(const QString &percorso))
{
    // Making the schema waits on the disk at every table; a copy does not. A file already at
    // `percorso` is left to the making, which refuses it as the program does.
    const QString modello = QStringLiteral(CONTABRIO_MODELLI_ARCHIVIO "/") + nome;
    // An existing file, a missing template or a failed copy all fall back to costruisci.
    if (QFileInfo::exists(percorso) || !QFileInfo::exists(modello) ||
        !QFile::copy(modello, percorso))
        costruisci(percorso);
}

void creaArchivioCompleto(const QString &percorso)
{
    copiaModello(QStringLiteral("Completo.mdb"), percorso, costruisciArchivioCompleto);
}

void scriviFile(const QString &percorso, const QByteArray &contenuto)
{
    QFile f(percorso);
    // When the file cannot be opened, nothing is written and nothing is reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contenuto);
}

QByteArray leggiFile(const QString &percorso)
{
    QFile f(percorso);
    // An open failure and an empty file both come back as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList fileNellaCartella(const QString &cartella)
{
    QStringList file = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // Sorted so comparisons do not depend on the order the file system lists entries in.
    file.sort();
    return file;
}

bool impostaPermessi(const QString &percorso, mode_t permessi)
{
    return ::chmod(QFile::encodeName(percorso).constData(), permessi) == 0;
}

mode_t permessi(const QString &percorso)
{
    struct stat info {};
    ::lstat(QFile::encodeName(percorso).constData(), &info);
    // A failed lstat leaves info zeroed, so 0 comes back. The mask keeps the setuid, setgid and
    // sticky bits with the rwx bits and drops the file type.
    return info.st_mode & 07777;
}
