/*
 * Writes the update request into the shared folder and starts the updater from a fresh copy placed
 * there. Every step of the start goes through one descriptor of the shared folder. Its owner and
 * write bits are checked on that descriptor. The copy is unlinked, created exclusively, written
 * and synced through it, then reopened read-only and compared byte for byte. The hook then
 * receives that read-only descriptor. The start sits behind a replaceable hook whose default is
 * AvviaDaDescrittore, so tests can count starts.
 */
#include "RichiestaAggiornamento.h"

#include "AvvioDaDescrittore.h"

#include "shared/Aggancio.h"
#include "shared/Descrittore.h"
#include "shared/FileIni.h"
#include "shared/Globali.h"
#include "shared/db/FileProvvisorio.h"

#include <QFile>
#include <QSysInfo>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace RichiestaAggiornamento {
namespace {

// The settings section every key of the request is written to and read back from.
const QString Sezione = QStringLiteral("Programma");

// A function-local static, built on the first call, so the default starter exists before any
// impostaAvvio replaces it; the default hands AvviaDaDescrittore the descriptor and the copy's
// name in the file system's encoding.
Aggancio<bool(int, const QString &)> &avvio()
{
    static Aggancio<bool(int, const QString &)> a([](int descrittore, const QString &copia) {
        return AvviaDaDescrittore(descrittore, QFile::encodeName(copia));
    });
    return a;
}

// An empty array when the file cannot be opened; AvviaAggiornatore takes an empty result as no
// updater, so an existing but empty file is refused as well.
QByteArray contenuto(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Whoever else may write in a folder or a file may put something else in its place.
StatoCartella statoDi(const struct stat &s)
{
    // Ownership is tested first, so a folder owned by another user reports DiAltroUtente even when
    // it is also writable by group or others.
    if (s.st_uid != ::geteuid())
        return StatoCartella::DiAltroUtente;
    if ((s.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return StatoCartella::ScrivibileDaAltri;
    return StatoCartella::Privata;
}

// O_DIRECTORY makes the open fail on anything but a folder; the resulting -1 then fails the
// validity test or fstat in statoCartella, giving NonApribile.
Descrittore apriCartella(const QString &cartella)
{
    return Descrittore(
        ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

StatoCartella statoCartella(const Descrittore &cartella)
{
    // fstat on the open descriptor rather than stat on the path, so the state describes the very
    // folder that later steps use, even if its name is swapped meanwhile.
    struct stat s {};
    if (!cartella || ::fstat(cartella.fd(), &s) != 0 || !S_ISDIR(s.st_mode))
        return StatoCartella::NonApribile;
    return statoDi(s);
}

bool scriviTutto(int fd, const QByteArray &byte)
{
    // True only when every byte is written and then flushed; a short write or a failed fsync both
    // give false, and copiaVerificata then gives up the copy.
    return db::scriviTutto(fd, byte.constData(), byte.size()) && ::fsync(fd) == 0;
}

// The file's bytes read through its descriptor, from the start; no more than `massimo` + 1.
QByteArray leggiTutto(int fd, qsizetype massimo)
{
    // One byte more than expected, so a longer file yields a longer array and fails the comparison
    // instead of matching on its first bytes; e.g. `massimo` 10 reads up to 11, and a 12-byte file
    // gives 11 bytes, unequal to the 10 expected.
    QByteArray byte(massimo + 1, '\0');
    qsizetype letti = 0;
    while (letti < byte.size()) {
        // pread at explicit offsets leaves the descriptor's file position untouched, so the
        // descriptor later handed to the starter is not moved by this check.
        const ssize_t n = ::pread(fd, byte.data() + letti, size_t(byte.size() - letti), letti);
        // Interrupted reads are retried; any other error or end of file ends the loop with what
        // was read so far.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        letti += n;
    }
    byte.truncate(letti);
    return byte;
}

// The fresh copy of the updater in the folder held open, reopened for reading alone (a file
// still open for writing cannot be started) and checked on that descriptor.
Descrittore copiaVerificata(const Descrittore &cartella, const QByteArray &aggiornatore)
{
    const QByteArray nome = QFile::encodeName(CopiaAggiornatore);
    // An older copy, or whatever else stands in its name, goes; the new one is made, not opened.
    if (::unlinkat(cartella.fd(), nome.constData(), 0) != 0 && errno != ENOENT)
        return {};
    {
        // O_CREAT with O_EXCL fails if the name came back after the unlink, and O_NOFOLLOW refuses
        // a symbolic link, so the bytes go only into a file this call made; the enclosing block
        // closes the write descriptor before the reopen.
        const Descrittore nuova(::openat(cartella.fd(), nome.constData(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         S_IRWXU));
        // fchmod restores owner read, write and execute in case the umask removed any of them at
        // creation.
        if (!nuova || ::fchmod(nuova.fd(), S_IRWXU) != 0 || !scriviTutto(nuova.fd(), aggiornatore))
            return {};
    }
    // Reopened read-only through the same folder descriptor; every check below runs on this
    // descriptor, which is the one started.
    Descrittore copia(::openat(cartella.fd(), nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat s {};
    // The reopened name must be a regular file owned by the effective user with no group or other
    // write bit, judged by the same rule as the folder.
    if (!copia || ::fstat(copia.fd(), &s) != 0 || !S_ISREG(s.st_mode) ||
        statoDi(s) != StatoCartella::Privata)
        return {};
    // A difference in length or content, such as a file swapped in between the close and the
    // reopen, makes the copy unusable.
    if (leggiTutto(copia.fd(), aggiornatore.size()) != aggiornatore)
        return {};
    return copia;
}

} // namespace

StatoCartella StatoCartellaCondivisa(const QString &cartellaCondivisa)
{
    // Only the state is kept; AvviaAggiornatore opens the folder again and checks it anew on its
    // own descriptor.
    return statoCartella(apriCartella(cartellaCondivisa));
}

QString TestoCartellaNonPrivata(const QString &cartellaCondivisa, StatoCartella stato)
{
    // Every state other than DiAltroUtente gets the writable-by-others reason, so the text fits
    // only the two non-private states.
    const QString motivo = stato == StatoCartella::DiAltroUtente
                               ? QStringLiteral("appartiene a un altro utente")
                               : QStringLiteral("può essere modificata da altri utenti");
    return QStringLiteral("Aggiornamento non avviato.\rLa cartella %1 %2: un altro utente "
                          "potrebbe sostituire il programma di aggiornamento con un programma "
                          "suo.\rLa cartella deve appartenere all'utente che usa il programma, e "
                          "solo lui deve poterla modificare.")
        .arg(cartellaCondivisa, motivo);
}

bool ScriviRichiesta(const QString &cartellaCondivisa, const QString &cartellaProgramma)
{
    const QString file = cartellaCondivisa + QLatin1Char('/') + FileRichiesta;
    // Any earlier request is removed first, so keys from an older file cannot survive beside the
    // new ones.
    QFile::remove(file);
    // The installation is told apart by its computer's name.
    const std::array<std::pair<QString, QString>, 4> chiavi = {{
        {QStringLiteral("Programma"), QStringLiteral("Contabrio")},
        {QStringLiteral("Versione"), VersioneProgramma},
        {QStringLiteral("RagioneSociale"), QSysInfo::machineHostName()},
        {QStringLiteral("Percorso"), cartellaProgramma},
    }};
    // Written one key at a time in the array's order; any write that failed shows up in the
    // read-back below.
    for (const auto &[chiave, valore] : chiavi)
        ScriviValoreIni(file, Sezione, chiave, valore);
    for (const auto &[chiave, valore] : chiavi) {
        // A key that reads back different or missing makes the whole request count as unwritten;
        // the partly written file is left in place.
        if (LeggiValoreIni(file, Sezione, chiave) != valore)
            return false;
    }
    return true;
}

bool AvviaAggiornatore(const QString &cartellaCondivisa, const QString &cartellaProgramma)
{
    // An unreadable or empty updater stops here, before the shared folder is touched.
    const QByteArray aggiornatore = contenuto(cartellaProgramma + QLatin1Char('/') + Aggiornatore);
    if (aggiornatore.isEmpty())
        return false;
    // This descriptor serves both the check and every unlink, create and reopen in
    // copiaVerificata, so all of them act in the folder that passed.
    const Descrittore cartella = apriCartella(cartellaCondivisa);
    if (statoCartella(cartella) != StatoCartella::Privata)
        return false;
    const Descrittore copia = copiaVerificata(cartella, aggiornatore);
    if (!copia)
        return false;
    // The hook gets the verified read-only descriptor; the path only supplies the name the updater
    // is given.
    return avvio()(copia.fd(), cartellaCondivisa + QLatin1Char('/') + CopiaAggiornatore);
}

void impostaAvvio(AvvioAggiornatore nuovo)
{
    // Affects every later AvviaAggiornatore, since the hook is a single static instance.
    avvio().imposta(std::move(nuovo));
}

} // namespace RichiestaAggiornamento
