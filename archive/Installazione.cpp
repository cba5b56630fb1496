/*
 * Works out the installation's folders and small files, and carries an older installation's
 * archive over to the new default place. The path helpers build names from the special folders and
 * the program globals. LeggiPrimoElemento and ScriviRigaUnica read and rewrite the one-line
 * "Percorso.txt". ControllaEsistenzaFileInf and SpostaArchivioVecchio both read that file through
 * PercorsoLocale and compare it with the old archive path. Because SpostaArchivioVecchio ends by
 * emptying the file, a later ControllaEsistenzaFileInf finds no match. ElencaArchivi and
 * NomeEsistente look into a folder, ignoring letter case.
 */
#include "Installazione.h"

#include "shared/FileSicuri.h"
#include "shared/db/BloccoArchivio.h"

#include "shared/Backup.h"
#include "shared/FileIni.h"
#include "shared/FunzioniTesto.h"
#include "shared/Globali.h"
#include "shared/Percorsi.h"
#include "shared/db/Database.h"
#include "shared/db/FileProvvisorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

// The archive, whose exclusive lock the caller holds, has no movement; false when it cannot
// be read.
bool senzaMovimentiSottoBlocco(const QString &percorso)
{
    // Any ErroreDb, while opening or while querying, answers false, so the caller treats the
    // archive as holding movements and leaves it alone.
    try {
        db::Database archivio = db::Database::apriSottoBlocco(percorso);
        // The query stops at the first row whose Indice is above 0; rows with Indice 0 or less are
        // not movements here.
        return archivio
            .apriRecordset(
                QStringLiteral("SELECT Indice FROM TabellaMovimenti WHERE Indice > 0 LIMIT 1"))
            .vuoto();
    } catch (const ErroreDb &) {
        return false;
    }
}

constexpr int PercorsoNonTrovato = 76;
constexpr int AccessoPercorsoNegato = 75;

QString documenti()
{
    const QString cartella = PercorsoSpeciale(nullptr, QStringLiteral("CartellaDocumenti"));
    // When no documents folder is found, the home folder stands in, so the default archive folder
    // becomes "<home>/Archivi Contabrio".
    return cartella.isEmpty() ? QDir::homePath() : cartella;
}

} // namespace

QString FilePercorsoDelProgramma()
{
    // An empty CartellaProgramma means the launcher has not set it yet, so the executable's folder
    // is used.
    const QString cartella = CartellaProgramma.isEmpty() ? CartellaEseguibile() : CartellaProgramma;
    return cartella + QLatin1Char('/') + FilePercorso;
}

QString LeggiPrimoElemento(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened gives "", the same answer as an empty file.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    // Only the first line is read; any later lines are ignored.
    const QString riga = in.readLine().trimmed();
    if (riga.startsWith(QLatin1Char('"'))) {
        const qsizetype fine = riga.indexOf(QLatin1Char('"'), 1);
        // Commas inside the quotes are kept, and a missing closing quote takes the rest of the
        // line: `"C:\a, b",1` gives `C:\a, b`.
        return fine < 0 ? riga.mid(1) : riga.mid(1, fine - 1);
    }
    const qsizetype virgola = riga.indexOf(QLatin1Char(','));
    // ` C:\a.mdb , 3` trims to `C:\a.mdb , 3`, is cut at the comma to `C:\a.mdb `, then trims to
    // `C:\a.mdb`.
    return (virgola < 0 ? riga : riga.left(virgola)).trimmed();
}

bool ScriviRigaUnica(const QString &file, const QString &riga)
{
    try {
        // The line goes into a provisional file that replaces the target only in mettiAlPosto; an
        // ErroreDb from either step becomes false.
        db::FileProvvisorio f(file);
        f.scrivi((riga + QLatin1Char('\n')).toUtf8());
        f.mettiAlPosto(db::FileProvvisorio::Modo::Sostituisci);
    } catch (const ErroreDb &) {
        return false;
    }
    return true;
}

QString PercorsoArchivioVecchio()
{
    return PercorsoSpeciale(nullptr, QStringLiteral("CartellaProgrammi")) +
           QStringLiteral("/Contabrio/Archivio.mdb");
}

QString CartellaArchiviDiDefault()
{
    return documenti() + QStringLiteral("/Archivi Contabrio");
}

QString PercorsoArchivioNuovo()
{
    return CartellaArchiviDiDefault() + QStringLiteral("/Archivio.mdb");
}

QString NomeArchivioSpostato(const QDateTime &quando)
{
    // "hh" is the 24-hour clock and seconds are included, so two moves give different names unless
    // they fall in the same second.
    return QStringLiteral("Archivio-old") + quando.date().toString(QStringLiteral("ddMMyyyy")) +
           QLatin1Char('-') + quando.time().toString(QStringLiteral("hh.mm.ss")) +
           QStringLiteral(".mdb");
}

QString CartellaDelProgramma(const QString &cartellaEseguibile)
{
    // Only files count (QDir::Files), so a folder holding just subfolders, or one that does not
    // exist, takes the replaced path.
    if (!QDir(cartellaEseguibile).entryList(QDir::Files).isEmpty())
        return cartellaEseguibile;
    return SostituisciTesto(cartellaEseguibile, QStringLiteral("program files"),
                            QStringLiteral("programmi"));
}

QString CartellaImpostazioniDopoProva(const QString &cartellaProgramma,
                                      const QString &cartellaEseguibile,
                                      const QString &cartellaCondivisa)
{
    const QString prova = cartellaProgramma + QLatin1Char('/') + FileProvaScrittura;
    const QString sezione = QStringLiteral("Test");
    // The write's own result is not looked at; reading "OK" back is the whole test. The section
    // and the key share the name "Test".
    ScriviValoreIni(prova, sezione, sezione, QStringLiteral("OK"));
    return LeggiValoreIni(prova, sezione, sezione) == QLatin1String("OK") ? cartellaEseguibile
                                                                          : cartellaCondivisa;
}

void CreaCartella(const QString &cartella)
{
    // An empty path is skipped. mkdir creates one level only, with owner-only permissions.
    if (!cartella.isEmpty())
        QDir().mkdir(cartella,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void ControllaEsistenzaFileInf(const QString &cartellaImpostazioni,
                               const QString &cartellaEseguibile, const QString &archivioVecchio)
{
    // A "Promemorio.inf" beside the settings ends this carry-over before any file is read.
    if (QFileInfo::exists(cartellaImpostazioni + QStringLiteral("/Promemorio.inf")))
        return;
    const QString percorsoTxt = cartellaEseguibile + QLatin1Char('/') + FilePercorso;
    if (!QFileInfo::exists(percorsoTxt))
        return;
    // An older installation wrote a Windows path; it is read the way every old path is.
    const QString elemento = PercorsoLocale(LeggiPrimoElemento(percorsoTxt));
    // The comparison is exact and case-sensitive, and an emptied "Percorso.txt" fails the length
    // check.
    if (elemento.size() < 4 || elemento != archivioVecchio)
        return;
    // ".../Contabrio/Archivio.mdb" stores ".../Contabrio" as Percorso. A path with no slash, or
    // with only a leading one, is passed over.
    const qsizetype separatore = elemento.lastIndexOf(QLatin1Char('/'));
    if (separatore < 1)
        return;
    ScriviValoreIni(cartellaImpostazioni + QLatin1Char('/') + FileInstallazione,
                    QStringLiteral("Database"), QStringLiteral("Percorso"),
                    elemento.left(separatore));
}

EsitoSpostamento SpostaArchivioVecchio(const QString &cartellaEseguibile,
                                       const QString &archivioVecchio, const QString &archivioNuovo,
                                       const QDateTime &quando)
{
    if (!QFileInfo::exists(archivioVecchio))
        return EsitoSpostamento::NonNecessario;
    const QString percorsoTxt = cartellaEseguibile + QLatin1Char('/') + FilePercorso;
    if (QFileInfo::exists(percorsoTxt)) {
        const QString elemento = PercorsoLocale(LeggiPrimoElemento(percorsoTxt));
        // A missing or empty "Percorso.txt" counts as the old archive being in use.
        if (!elemento.isEmpty() && elemento != archivioVecchio)
            return EsitoSpostamento::NonNecessario;
    }
    if (!VerificaArchivioVuoto(archivioNuovo))
        return EsitoSpostamento::NonNecessario;

    // Both archives are held exclusively from the copy to the move: no other copy of the
    // program writes into a file that is being replaced or moved away. Held elsewhere, the move
    // waits for another start.
    QDir().mkpath(QFileInfo(archivioNuovo).absolutePath());
    db::BloccoArchivio bloccoVecchio, bloccoNuovo;
    // The old archive is locked first. When it is busy, the new one is not tried. Only Occupato
    // stops the move; any other result goes on.
    if (bloccoVecchio.prendi(archivioVecchio, db::BloccoArchivio::Modo::Esclusivo) ==
            db::BloccoArchivio::Esito::Occupato ||
        bloccoNuovo.prendi(archivioNuovo, db::BloccoArchivio::Modo::Esclusivo) ==
            db::BloccoArchivio::Esito::Occupato)
        return EsitoSpostamento::NonNecessario;
    // Looked at again under the locks: a movement saved into the new archive since the first
    // look is never overwritten.
    if (QFileInfo::exists(archivioNuovo) && !senzaMovimentiSottoBlocco(archivioNuovo))
        return EsitoSpostamento::NonNecessario;

    // Replaces the empty archive only once the copy is whole.
    db::copiaArchivioGiaBloccato(archivioVecchio, archivioNuovo, true);
    // The renamed file stays in the old archive's own folder.
    const QString spostato =
        QFileInfo(archivioVecchio).absolutePath() + QLatin1Char('/') + NomeArchivioSpostato(quando);
    SpostaSenzaSostituire(archivioVecchio, spostato);
    ScriviRigaUnica(percorsoTxt, QString());
    return EsitoSpostamento::Eseguito;
}

ElencoArchivi ElencaArchivi(const QString &cartella)
{
    const QFileInfo info(cartella);
    // A blank or whitespace-only path, or one that is not a folder, gives 76 before any listing.
    if (cartella.trimmed().isEmpty() || !info.isDir())
        return {{},
                ErroreDb(PercorsoNonTrovato, QStringLiteral("Impossibile trovare il percorso"))};
    QDir dir(cartella);
    if (!info.isReadable())
        return {
            {},
            ErroreDb(AccessoPercorsoNegato, QStringLiteral("Errore di accesso al percorso/file"))};
    QStringList nomi;
    const QStringList tutti =
        dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &nome : tutti) {
        // The extension, not any name ending in those letters ("zmdb" is no archive).
        if (nome.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            nomi.append(nome);
    }
    return {nomi, std::nullopt};
}

QString NomeEsistente(const QString &cartella, const QString &nome)
{
    if (nome.isEmpty())
        return {};
    // Unlike ElencaArchivi, hidden and system files are looked at too, so a hidden file with that
    // name is still found.
    const QStringList tutti = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : tutti) {
        // The first match in entryList's order is returned with its own letter case.
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}
