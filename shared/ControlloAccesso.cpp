/*
 * Decides at start whether the archive may be used: it reads the stored password from the first
 * configuration row, asks the caller to create the archive when the file or table is missing, and
 * otherwise asks the installed password prompt. It also remembers which archive path was already
 * verified, so a later check can be skipped, and reads or rewrites the stored password as a hash.
 */
#include "ControlloAccesso.h"

#include "Globali.h"
#include "Messaggi.h"
#include "Password.h"
#include "PoliticaErrori.h"
#include "PrimaRigaConfigurazione.h"
#include "TerminaProgramma.h"
#include "db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString percorsoConfrontabile(const QString &percorso)
{
    // Relative and absolute spellings of one file clean to the same text; an empty path stays
    // empty and so never matches.
    return percorso.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
}

} // namespace

Aggancio<EsitoRichiestaPassword()> &ControlloAccesso::richiestaPassword()
{
    // No work of its own: the prompt must be installed before ControllaAccesso finds a stored
    // password.
    static Aggancio<EsitoRichiestaPassword()> richiesta;
    return richiesta;
}

void MostraEsitoCreazione(bool riuscita)
{
    if (riuscita)
        MsgBox(QStringLiteral("ESEGUITA CREAZIONE DATABASE"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Informazione);
    else
        MsgBox(QStringLiteral("Impossibile creare l'archivio:\r\n") + PercorsoArchivio,
               Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
}

void ControllaAccesso(const std::function<bool()> &creaArchivio)
{
    // Reset first, so each early return below leaves access refused.
    AccessoConsentito = false;
    QString memorizzata;
    try {
        db::Database archivio;
        db::Recordset configurazione;
        // Unlike the other functions, errors here leave the block and reach the catch, so a failed
        // reading stops the check.
        RitentaSeOccupato([&] { archivio = db::Database::apri(PercorsoArchivio); });
        RitentaSeOccupato([&] {
            configurazione = archivio.apriRecordset(
                SelezionePrimaRigaConfigurazione(QStringLiteral("Password")));
        });
        if (!configurazione.vuoto())
            memorizzata = configurazione.campo(QStringLiteral("Password")).toString();
        // Closed before the prompt: a prompt left open must not keep the archive held.
        archivio.chiudi();
    } catch (const ErroreDb &e) {
        // Only a missing file or table leads to creation; any other error returns in silence, with
        // access refused. A missing creation function counts as a failed creation.
        if (e.numero() == NumeroErrore::FileNonTrovato ||
            e.numero() == NumeroErrore::TabellaNonTrovata) {
            MostraEsitoCreazione(creaArchivio && creaArchivio());
        }
        return;
    }
    // Also reached with no configuration row, since the password then stays empty.
    if (memorizzata.isEmpty()) {
        AccessoConsentito = true;
        return;
    }

    switch (ControlloAccesso::richiestaPassword()()) {
    case EsitoRichiestaPassword::Errata:
    case EsitoRichiestaPassword::Annullato:
        TerminaProgramma();
    case EsitoRichiestaPassword::Consentito:
    case EsitoRichiestaPassword::Chiuso:
        break;
    }
}

void SegnaAccessoVerificato()
{
    // Stored in cleaned absolute form, so the comparison below ignores how the path was spelt.
    AccessoGiaVerificatoPer = percorsoConfrontabile(PercorsoArchivio);
}

bool AccessoGiaVerificato()
{
    // The empty check keeps a cleared mark from matching an archive whose path also cleans to
    // empty.
    return !AccessoGiaVerificatoPer.isEmpty() &&
           AccessoGiaVerificatoPer == percorsoConfrontabile(PercorsoArchivio);
}

void DimenticaAccessoVerificato()
{
    AccessoGiaVerificatoPer.clear();
}

std::optional<QString> LeggiPasswordMemorizzata()
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset configurazione;
    std::optional<QString> password;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    esegui([&] {
        configurazione =
            archivio.apriRecordset(SelezionePrimaRigaConfigurazione(QStringLiteral("Password")));
    });
    esegui([&] {
        // No row gives an empty password, while a skipped step leaves nullopt: the caller can tell
        // "none stored" from "not read".
        password = configurazione.vuoto()
                       ? QString()
                       : configurazione.campo(QStringLiteral("Password")).toString();
    });
    esegui([&] { archivio.chiudi(); });
    return password;
}

bool RiscriviPasswordComeHash(const QString &password)
{
    const QString hash = Password::hash(password);
    if (hash.isEmpty())
        return false;
    EsecutoreDati esegui;
    db::Database archivio;
    int cambiate = 0;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    // Only while the row still holds that very text: another copy may have set a new one.
    esegui([&] {
        // The parameters bind in order, the hash as the new value and the plain text as the match;
        // COLLATE BINARY makes a text differing only in letter case not match.
        cambiate = archivio.esegui(QStringLiteral("UPDATE Configurazioni SET Password = ? ") +
                                       CondizionePrimaRigaConfigurazione() +
                                       QStringLiteral(" AND Password = ? COLLATE BINARY"),
                                   {hash, password});
    });
    esegui([&] { archivio.chiudi(); });
    // Success needs exactly one changed row; 0 when another copy changed the password first or a
    // step was skipped.
    return cambiate == 1;
}
