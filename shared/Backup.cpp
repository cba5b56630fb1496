#include "Backup.h"

#include "Aggancio.h"
#include "FileLavoro.h"
#include "Globali.h"
#include "Messaggi.h"
#include "Percorsi.h"
#include "PoliticaErrori.h"
#include "PrimaRigaConfigurazione.h"
#include "db/BloccoArchivio.h"
#include "db/Database.h"
#include "db/FileProvvisorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>

namespace Backup {
namespace {
Aggancio<void(const QString &, const QString &)> &compattazione()
{
    static Aggancio<void(const QString &, const QString &)> a(
        [](const QString &sorgente, const QString &destinazione) {
            const db::BloccoArchivio esclusivo = db::bloccoEsclusivo(sorgente);
            db::compattaInFileVuoto(sorgente, destinazione);
        });
    return a;
}
} // namespace

void impostaCompattazione(Compattazione compattazione)
{
    Backup::compattazione().imposta(std::move(compattazione));
}

} // namespace Backup

namespace {

void compatta(const QString &sorgente, const QString &destinazione)
{
    Backup::compattazione()(sorgente, destinazione);
}

bool fileSystemDiRete(const QString &percorso)
{
    // The file, or its folder when the file is not there yet.
    QString esistente = percorso;
    if (!QFileInfo::exists(esistente))
        esistente = QFileInfo(percorso).absolutePath();
    struct statfs info {};
    if (::statfs(QFile::encodeName(esistente).constData(), &info) != 0)
        return false;
    constexpr unsigned long Nfs = 0x6969;
    constexpr unsigned long Smb = 0x517B;
    constexpr unsigned long Cifs = 0xFF534D42;
    constexpr unsigned long Smb2 = 0xFE534D42;
    const auto tipo = static_cast<unsigned long>(info.f_type);
    return tipo == Nfs || tipo == Smb || tipo == Cifs || tipo == Smb2;
}

} // namespace

QString NomeFileBackup(const QDate &giorno, const QString &nomeFileArchivio)
{
    return giorno.toString(QStringLiteral("ddMMyy")) + QLatin1Char('-') + nomeFileArchivio;
}

bool ArchivioInRete(const QString &percorso)
{
    return percorso.startsWith(QLatin1String("\\\\")) || fileSystemDiRete(percorso);
}

CopiaDiLavoro::CopiaDiLavoro(const QString &archivio)
{
    // In this process's own work folder: two copies of the program backing up at once never mix
    // their archives, and what a stopped copy left goes with its folder.
    const QString cartellaLavoro = CartellaLavoroPrivata();
    if (cartellaLavoro.isEmpty())
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido);
    m_percorso = cartellaLavoro + QStringLiteral("/copia.mdb");
    // Another copy's save holds the archive for a moment: the copy waits for it under the retry
    // policy, as every data step does.
    EsecutoreDati esegui;
    esegui([&] { db::copiaArchivio(archivio, m_percorso, true); });
    if (const std::optional<ErroreDb> &errore = esegui.ultimoSaltato()) {
        QFile::remove(m_percorso); // an older working copy is never turned into a backup
        throw *errore;
    }
}

CopiaDiLavoro::~CopiaDiLavoro()
{
    QFile::remove(m_percorso);
    QFile::remove(db::BloccoArchivio::percorsoSidecar(m_percorso));
}

QString CompattaInBackup(const CopiaDiLavoro &copia, const QString &cartellaIndicata,
                         const QString &nome)
{
    QString cartella = cartellaIndicata.isEmpty() ? QString() : PercorsoLocale(cartellaIndicata);
    while (cartella.size() > 1 && cartella.endsWith(QLatin1Char('/')))
        cartella.chop(1);
    if (cartella.isEmpty())
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido);
    QDir().mkdir(cartella); // only the last level, as it always was; an existing one stays
    if (!QFileInfo(cartella).isDir())
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido, cartella);
    const QString destinazione = cartella + QLatin1Char('/') + nome;
    // Only a complete copy replaces the backup made earlier the same day. The folder is the
    // user's: nothing in it is touched but this backup and its own provisional files.
    db::FileProvvisorio provvisorio(destinazione);
    compatta(copia.percorso(), provvisorio.percorso());
    provvisorio.mettiAlPosto(db::FileProvvisorio::Modo::Sostituisci);
    return destinazione;
}

std::optional<ErroreDb> EseguiBackup()
{
    if (PercorsoLocale(CartellaBackup).isEmpty())
        return std::nullopt; // no folder, no backup asked for
    const QString nomeArchivio =
        NomeFileArchivio.isEmpty() ? QFileInfo(PercorsoArchivio).fileName() : NomeFileArchivio;
    try {
        const CopiaDiLavoro copia(PercorsoArchivio);
        CompattaInBackup(copia, CartellaBackup, NomeFileBackup(QDate::currentDate(), nomeArchivio));
    } catch (const ErroreDb &e) {
        return e; // the earlier backup of the day stays as it was
    }
    return std::nullopt;
}

void EseguiBackupAutomatico()
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    esegui([&] {
        rs = archivio.apriRecordset(
            SelezionePrimaRigaConfigurazione(QStringLiteral("SalvataggioAutomatico")));
    });
    bool richiesto = false;
    esegui([&] {
        richiesto =
            !rs.vuoto() && rs.campo(QStringLiteral("SalvataggioAutomatico")).toLongLong() == 1;
    });
    // A skipped reading of the configuration makes no backup.
    std::optional<ErroreDb> mancato;
    if (richiesto && !ArchivioInRete(PercorsoArchivio))
        mancato = EseguiBackup(); // while this procedure still holds the archive open, shared
    // A backup asked for and not made is not passed over in silence: the user relies on it.
    if (mancato)
        MsgBox(QStringLiteral("Backup automatico non eseguito:\r\n") + mancato->descrizione(),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Avviso);
    esegui([&] { archivio.chiudi(); });
}

bool VerificaArchivioVuoto(const QString &percorso)
{
    if (!QFileInfo::exists(percorso))
        return true;
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    // Whatever cannot be read answers "not empty"; once the opening is skipped there is
    // nothing left to learn, so no further statement runs on the unset handle.
    if (!esegui([&] { archivio = db::Database::apri(percorso); }))
        return false;
    bool vuoto = false;
    if (esegui([&] {
            rs = archivio.apriRecordset(
                QStringLiteral("SELECT Indice FROM TabellaMovimenti WHERE Indice > 0 LIMIT 1"));
        }))
        esegui([&] { vuoto = rs.vuoto(); });
    esegui([&] { archivio.chiudi(); });
    return vuoto;
}
