#include "Compattazione.h"

#include "shared/Aggancio.h"
#include "shared/FileSicuri.h"
#include "shared/Percorsi.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"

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
    static Aggancio<void(PassoCompattazione)> a;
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

void CompattaSulPosto(const QString &percorso, const QString &cartellaLavoro)
{
    if (cartellaLavoro.isEmpty())
        throw ErroreDb::di(NumeroErrore::PercorsoNonValido);
    const QString compatto = cartellaLavoro + QLatin1Char('/') + FileCompatto;
    const QString vecchio = cartellaLavoro + QLatin1Char('/') + FileVecchio;
    if (QFileInfo::exists(vecchio) || QFileInfo(vecchio).isSymLink())
        throw ErroreDb(NumeroErrore::FileGiaEsistente,
                       QStringLiteral("File già esistente: ") + vecchio);

    // Nobody may open the archive from the compaction until it is exchanged: the lock is held
    // from here to the end.
    db::BloccoArchivio blocco;
    if (blocco.prendi(percorso, db::BloccoArchivio::Modo::Esclusivo) !=
        db::BloccoArchivio::Esito::Preso) {
        impronta(percorso); // a missing archive says so, not "in use"
        throw ErroreDb::di(NumeroErrore::ArchivioInUso, percorso);
    }
    const Impronta prima = impronta(percorso);
    passo(PassoCompattazione::Compatta);
    db::compattaArchivioGiaBloccato(percorso, compatto); // refuses an existing "compatto.mdb"

    // From here "compatto.mdb" is ours; it goes whenever the archive stands at its path.
    bool archivioAlPosto = true;
    struct RimuoviCompatto {
        const QString &file;
        const bool &alPosto;
        ~RimuoviCompatto()
        {
            if (alPosto)
                QFile::remove(file);
        }
    } rimuovi{compatto, archivioAlPosto};

    passo(PassoCompattazione::SpostaOriginale);
    if (!(impronta(percorso) == prima))
        throw ErroreDb::di(NumeroErrore::ArchivioInUso, percorso);
    SpostaSenzaSostituire(percorso, vecchio);
    archivioAlPosto = false;
    try {
        passo(PassoCompattazione::MettiCompattato);
        SpostaSenzaSostituire(compatto, percorso);
    } catch (const ErroreDb &) {
        try {
            SpostaSenzaSostituire(vecchio, percorso);
        } catch (const ErroreDb &) {
            // Both copies stay where they are, and the user is told where the archive is.
            throw ErroreDb::di(NumeroErrore::ErroreDiscoORete,
                               QStringLiteral("L'archivio originale si trova in: ") + vecchio);
        }
        archivioAlPosto = true;
        throw;
    }
    archivioAlPosto = true;
    passo(PassoCompattazione::EliminaVecchio);
    if (!QFile::remove(vecchio))
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, vecchio);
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
        CompattaSulPosto(percorso, CartellaLavoro());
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
