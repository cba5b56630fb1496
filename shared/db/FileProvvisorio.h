#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace db {

// Every file the program writes whole before it takes its final name (a compacted or restored
// archive, a backup, an export, a settings file, a file moved to another disk) is written first
// beside that name under one form of name:
//
//     .<final name>.contabrio-<process>-<six letters or digits>
//
// hidden, never the name of any other file (two copies of the program writing the same file at
// once each have their own), and telling which process made it. What a stopped copy left can
// then be found and removed without touching any other file of the folder, which may be one the
// user chose and fills with files of their own.
class FileProvvisorio {
public:
    enum class Modo { NonSostituire, Sostituisci };

    // Makes the file, empty, exclusively and never through a link, after removing the ones of
    // the same final name that stopped copies left and nobody has written for `etaAbbandonati`
    // (rimuoviProvvisoriAbbandonati; no age for one who holds the final name's exclusive lock).
    // Throws ErroreDb: 3044 for a missing folder or a name too long, 3026 for a full disk, 3043
    // else.
    explicit FileProvvisorio(const QString &destinazione,
                             std::chrono::seconds etaAbbandonati = std::chrono::hours(1));
    // Removes the file, and the engine's journal beside it, unless it was put in place.
    ~FileProvvisorio();
    FileProvvisorio(const FileProvvisorio &) = delete;
    FileProvvisorio &operator=(const FileProvvisorio &) = delete;

    const QString &percorso() const { return m_percorso; }

    // Appends to the file; the bytes of another file, whatever they are. Throw ErroreDb.
    void scrivi(const QByteArray &byte);
    void copiaDa(const QString &sorgente);

    // Writes the file's data through to the disk, gives it the permissions of the file it
    // replaces, renames it to its final name in one step and makes the rename durable. Throws
    // ErroreDb: 3204 when NonSostituire finds a file there, the disk's failure otherwise; the
    // file then stays provisional, and goes with the object.
    void mettiAlPosto(Modo modo);

private:
    QString m_destinazione;
    QString m_percorso;
    int m_fd = -1;
    bool m_alPosto = false;
};

// The most bytes a provisional name, and the engine's journal of it, add to the final name.
inline constexpr int ByteAggiuntiProvvisorio = 34;

// The process that made a provisional file of that name, when it is one (of `nomeFinale`, when
// given).
std::optional<qint64> processoDelProvvisorio(const QString &nome, const QString &nomeFinale = {});

// True when no process of that number runs on this computer.
bool processoFinito(qint64 pid);

// The paths of the provisional files in `cartella` (of `nomeFinale`, when given) whose process no
// longer runs on this computer, in the order `ordine` asks for.
QStringList provvisoriDiProcessiFiniti(const QString &cartella, const QString &nomeFinale = {},
                                       QDir::SortFlags ordine = QDir::NoSort);

// Removes from `cartella` the provisional files (of `nomeFinale`, when given) whose process no
// longer runs on this computer and that nobody has written for `etaMinima`: a copy of the
// program on another computer of a network share carries a number that means nothing here, and
// its file keeps changing while it writes. Nothing else in the folder is ever touched.
void rimuoviProvvisoriAbbandonati(const QString &cartella, const QString &nomeFinale = {},
                                  std::chrono::seconds etaMinima = std::chrono::hours(1));

// Writes all `quanti` bytes to `fd`, going on after an interrupted write; false on any failure.
bool scriviTutto(int fd, const char *dati, qint64 quanti);

// A write past the process's file-size limit then fails with EFBIG, like one on a full disk,
// instead of ending the program with SIGXFSZ before it can say anything. Called at start.
void ignoraSegnaleLimiteFile();

} // namespace db
