#include "Compattazione.h"

#include "shared/Aggancio.h"
#include "shared/FileSicuri.h"
#include "shared/Percorsi.h"
#include "shared/RecuperoArchivio.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "shared/db/FileProvvisorio.h"
#include "shared/db/PresenzaArchivio.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Compattazione {
namespace {
Aggancio<void(PassoCompattazione)> &guasto()
{
    // Until a test installs a fault, every step runs as it is.
    static Aggancio<void(PassoCompattazione)> a([](PassoCompattazione) {});
    return a;
}
} // namespace

void impostaGuasto(Guasto guasto)
{
    Compattazione::guasto().imposta(std::move(guasto));
}

} // namespace Compattazione

namespace {

const QString TestoOccupato =
    QStringLiteral("ATTENZIONE!   Ottimizzazione Impossibile.     La base-dati è occupata da "
                   "un'altra applicazione.");

void passo(PassoCompattazione p)
{
    Compattazione::guasto()(p);
}

// What tells whether a file was written: its identity, size and modification time.
struct Impronta {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t dimensione = 0;
    timespec modifica{};

    bool operator==(const Impronta &a) const
    {
        return dispositivo == a.dispositivo && nodo == a.nodo && dimensione == a.dimensione &&
               modifica.tv_sec == a.modifica.tv_sec && modifica.tv_nsec == a.modifica.tv_nsec;
    }
};

Impronta impronta(const QString &percorso)
{
    struct stat s {};
    if (::stat(QFile::encodeName(percorso).constData(), &s) != 0)
        throw ErroreDb::di(NumeroErrore::FileNonTrovato, percorso);
    return {s.st_dev, s.st_ino, s.st_size, s.st_mtim};
}

class CursoreAttesa {
public:
    CursoreAttesa()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_attivo = true;
        }
    }
    ~CursoreAttesa() { fine(); }
    CursoreAttesa(const CursoreAttesa &) = delete;
    CursoreAttesa &operator=(const CursoreAttesa &) = delete;

    void fine()
    {
        if (m_attivo)
            QGuiApplication::restoreOverrideCursor();
        m_attivo = false;
    }

private:
    bool m_attivo = false;
};

} // namespace

void CompattaSulPosto(const QString &percorso)
{
    // Nobody may open the archive from the compaction until the copy has taken its place: the
    // lock is held from here to the end.
    const db::BloccoArchivio blocco = db::bloccoEsclusivo(percorso);
    const Impronta prima = impronta(percorso);
    // Written whole and flushed to the disk under a hidden name beside the archive, then put in
    // its place by one rename: at every moment the archive's path holds either the old archive
    // or the compacted one, on any file system that renames within a folder atomically. Under
    // the lock no other copy writes a file in this archive's place: what a stopped compaction or
    // restore left goes first, however recent.
    db::FileProvvisorio compatto(percorso, std::chrono::seconds(0));
    passo(PassoCompattazione::Compatta);
    db::compattaInFileVuoto(percorso, compatto.percorso());
    passo(PassoCompattazione::SostituisciArchivio);
    if (!(impronta(percorso) == prima))
        throw ErroreDb::di(NumeroErrore::ArchivioInUso, percorso);
    compatto.mettiAlPosto(db::FileProvvisorio::Modo::Sostituisci);
    db::PresenzaArchivio::archivioCompattato(percorso);
}

bool OttimizzaArchivio(const QString &percorso, const VarianteOttimizzazione &variante)
{
    const auto risposta =
        InputBox(QStringLiteral("PER EFFETTUARE L'OPERAZIONE DIGITARE: confermo"));
    if (!risposta || *risposta != QLatin1String("confermo"))
        return false;
    if (MsgBox(QStringLiteral("CONFERMI L'OTTIMIZZAZIONE DEL DATABASE"),
               Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return false;

    CursoreAttesa attesa;
    try {
        CompattaSulPosto(percorso);
    } catch (const ErroreDb &e) {
        if (e.numero() == NumeroErrore::ArchivioInUso) {
            attesa.fine();
            MsgBox(TestoOccupato);
        } else {
            MsgBox(e.descrizione(), Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
            attesa.fine();
        }
        return false;
    }
    if (variante.dopoScambio)
        variante.dopoScambio();
    attesa.fine();
    MsgBox(QStringLiteral("Ottimizzazione conclusa"), Messaggi::Pulsanti::OK,
           variante.iconaConclusa);
    return true;
}
