#pragma once

#include "shared/Globali.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

// Adds a row to the archive's version table; the first row is the version the load compares with
// its own, and with this program's version it checks nothing more.
void memorizzaVersione(const QString &percorso, const QString &versione = VersioneProgramma);

// A temporary folder for archives and other files of one test; removed with the object.
class CartellaTemporanea {
public:
    CartellaTemporanea() { m_dir.setAutoRemove(true); }
    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }
    QString cartella() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Creates a new archive with the whole schema at `percorso`: a copy of the template the build
// made once with costruisciArchivioCompleto.
void creaArchivioCompleto(const QString &percorso);
// Makes that archive table by table, as the program does.
void costruisciArchivioCompleto(const QString &percorso);
// A copy of the template `nome` the build made; without it, `costruisci` makes the archive.
void copiaModello(const QString &nome, const QString &percorso,
                  void (*costruisci)(const QString &percorso));

// Writes raw bytes to a file, replacing it.
void scriviFile(const QString &percorso, const QByteArray &contenuto);
QByteArray leggiFile(const QString &percorso);

// The files in a folder, hidden ones included, sorted by name: what a user would find there.
QStringList fileNellaCartella(const QString &cartella);

// Gives a file or folder those permission bits, whatever the umask; false when it cannot.
bool impostaPermessi(const QString &percorso, mode_t permessi);
// The permission bits of the entry itself: a link is not followed.
mode_t permessi(const QString &percorso);
