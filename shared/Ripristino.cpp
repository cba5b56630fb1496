#include "Ripristino.h"

#include "Aggancio.h"
#include "ArchivioRiconosciuto.h"
#include "Globali.h"
#include "Importi.h"
#include "RigaVersione.h"
#include "db/BloccoArchivio.h"
#include "db/Database.h"
#include "db/FileProvvisorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace Ripristino {
namespace {
Aggancio<void(PassoRipristino)> &guasto()
{
    // No fault unless a test installs one.
    static Aggancio<void(PassoRipristino)> a([](PassoRipristino) {});
    return a;
}
} // namespace

void impostaGuasto(Guasto guasto)
{
    Ripristino::guasto().imposta(std::move(guasto));
}

} // namespace Ripristino

namespace {

void passo(PassoRipristino p)
{
    Ripristino::guasto()(p);
}

// A damaged file must not take the archive's place, nor stay in it: every page is read once,
// which also finds a table whose pages are damaged while the list of tables still reads.
void verificaContenuto(const db::Database &archivio, const QString &danno)
{
    QString esito;
    try {
        esito = archivio.verificaRapida();
    } catch (const ErroreDb &e) {
        esito = e.descrizione();
    }
    if (esito != QLatin1String("ok"))
        throw ErroreDb::di(NumeroErrore::FormatoNonRiconosciuto, danno + esito);
    VerificaArchivioNostro(archivio);
}

QString versioneArchivio(db::Database &archivio)
{
    if (!archivio.tabelle().contains(QStringLiteral("TabellaVersione"), Qt::CaseInsensitive))
        return {};
    return LeggiVersioneMemorizzata(archivio).value_or(QString());
}

// Puts a copy of `sorgente` at `destinazione` in one rename from a file written through beside
// it: the engine's copy, or the bytes as they stand for an archive the engine does not read (its
// safety copy must not depend on its being readable). `primaDelloScambio` runs just before the
// rename. What stopped copies left beside `destinazione` goes first, when older than `eta`.
void copiaAlPosto(const QString &sorgente, const QString &destinazione,
                  db::FileProvvisorio::Modo modo, std::chrono::seconds eta,
                  const std::function<void()> &primaDelloScambio)
{
    db::FileProvvisorio temporaneo(destinazione, eta);
    try {
        db::copiaInFileVuoto(sorgente, temporaneo.percorso());
    } catch (const ErroreDb &e) {
        if (e.numero() != NumeroErrore::FormatoNonRiconosciuto)
            throw;
        temporaneo.copiaDa(sorgente);
    }
    primaDelloScambio();
    temporaneo.mettiAlPosto(modo);
}

// A folder this process may make files in: tried, since permission bits do not tell (a
// read-only file system, or the rights of the super-user).
bool cartellaScrivibile(const QString &cartella)
{
    if (cartella.isEmpty() || !QDir().mkpath(cartella))
        return false;
    try {
        const db::FileProvvisorio prova(cartella + QStringLiteral("/prova"));
        return true;
    } catch (const ErroreDb &) {
        return false;
    }
}

// Under a name of its own: an earlier safety copy, of this restore's archive or of any other,
// is never replaced.
QString conservaCopiaSicurezza(const QString &archivio, const QString &cartellaPreferita,
                               const QString &cartellaRiserva)
{
    if (!QFileInfo::exists(archivio))
        return {}; // no archive, nothing to keep
    QString cartella = cartellaPreferita;
    if (!cartellaScrivibile(cartella)) {
        cartella = cartellaRiserva;
        if (!cartellaScrivibile(cartella))
            throw ErroreDb::di(NumeroErrore::PercorsoNonValido, cartella);
    }
    const QString base =
        NomeCopiaSicurezza(QFileInfo(archivio).fileName(), QDateTime::currentDateTime());
    for (int n = 1;; ++n) {
        const QString nome = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        const QString destinazione = cartella + QLatin1Char('/') + nome;
        if (QFileInfo::exists(destinazione) || QFileInfo(destinazione).isSymLink())
            continue;
        try {
            copiaAlPosto(archivio, destinazione, db::FileProvvisorio::Modo::NonSostituire,
                         std::chrono::hours(1), [] {});
            return destinazione;
        } catch (const ErroreDb &e) {
            if (e.numero() != NumeroErrore::DatabaseEsistente)
                throw;
        }
    }
}

// Puts `sorgente` at `archivio` in one rename from a file written through beside it. Under the
// archive's exclusive lock no other copy writes in its place: what a stopped restore or
// compaction left there goes first, however recent. The steps are announced only on the way in,
// not when the safety copy goes back.
void mettiAlPosto(const QString &sorgente, const QString &archivio, bool annunciaPassi)
{
    if (annunciaPassi)
        passo(PassoRipristino::CopiaTemporanea);
    copiaAlPosto(sorgente, archivio, db::FileProvvisorio::Modo::Sostituisci,
                 std::chrono::seconds(0), [&] {
                     if (annunciaPassi)
                         passo(PassoRipristino::Sostituzione);
                 });
}

// After the exchange: the restored archive must open under the lock this restore holds, and be
// whole.
void verificaRipristinato(const QString &archivio)
{
    passo(PassoRipristino::Verifica);
    db::Database ripristinato = db::Database::apriSottoBlocco(archivio);
    verificaContenuto(ripristinato, QStringLiteral("L'archivio ripristinato è danneggiato: "));
    ripristinato.chiudi();
}

} // namespace

QString NomeCopiaSicurezza(const QString &nomeArchivio, const QDateTime &momento)
{
    return nomeArchivio + QLatin1Char('.') + momento.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".sicurezza");
}

void VerificaBackupDaRipristinare(const QString &backup)
{
    db::Database archivio = db::Database::apriInSolaLettura(backup);
    verificaContenuto(archivio, QStringLiteral("La copia di backup è danneggiata: "));
    const QString versione = versioneArchivio(archivio);
    archivio.chiudi();
    if (ConvertiInImporto(versione) > ConvertiInImporto(VersioneProgramma))
        throw ErroreDb(NumeroErrore::FormatoNonRiconosciuto,
                       QStringLiteral("La copia è stata creata da una versione più recente del "
                                      "programma (Versione Database: ") +
                           versione + QStringLiteral(" Versione Programma: ") + VersioneProgramma +
                           QLatin1Char(')'));
}

QString RipristinaBackup(const QString &backup, const QString &archivio,
                         const QString &cartellaSicurezza, const QString &cartellaRiserva)
{
    VerificaBackupDaRipristinare(backup);
    passo(PassoRipristino::Blocco);
    db::BloccoArchivio blocco;
    const auto esito = blocco.prendi(archivio, db::BloccoArchivio::Modo::Esclusivo);
    if (esito == db::BloccoArchivio::Esito::Occupato)
        throw ErroreDb(PermessoNegato, QStringLiteral("Permesso negato"));
    if (esito != db::BloccoArchivio::Esito::Preso)
        throw db::erroreBloccoEsclusivo(esito, archivio); // no restart would help

    passo(PassoRipristino::CopiaSicurezza);
    const QString sicurezza = conservaCopiaSicurezza(archivio, cartellaSicurezza, cartellaRiserva);
    mettiAlPosto(backup, archivio, true);
    try {
        verificaRipristinato(archivio);
    } catch (const ErroreDb &) {
        try {
            if (sicurezza.isEmpty())
                QFile::remove(archivio); // there was none before
            else
                mettiAlPosto(sicurezza, archivio, false);
        } catch (const ErroreDb &) {
            throw ErroreDb::di(NumeroErrore::ErroreDiscoORete,
                               QStringLiteral("L'archivio originale si trova in: ") + sicurezza);
        }
        throw;
    }
    return sicurezza;
}
