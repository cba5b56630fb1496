/*
 * Reads and writes the backup folder and the start-up backup flag in the first row of
 * Configurazioni, running each database call as a step of EsecutoreDati. The reading chains its
 * steps with && and stops at the first one passed over. The writing runs every step whatever
 * happened before it and answers the last one passed over.
 */
#include "ImpostazioniBackup.h"

#include "shared/Configurazione.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/PrimaRigaConfigurazione.h"
#include "shared/db/Database.h"

namespace {
const QString ColonnaCartella = QStringLiteral("PercorsoBackup");
const QString ColonnaAutomatico = QStringLiteral("SalvataggioAutomatico");
} // namespace

LetturaImpostazioniBackup LeggiImpostazioniBackup(const QString &percorso)
{
    LetturaImpostazioniBackup lettura;
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    const bool letto = esegui([&] { archivio = db::Database::apri(percorso); }) && esegui([&] {
                           rs = archivio.apriRecordset(SelezionePrimaRigaConfigurazione(
                               QStringLiteral("PercorsoBackup, SalvataggioAutomatico")));
                       }) &&
                       esegui([&] {
                           auto &v = lettura.valori;
                           // An empty table is not a failure: conRiga is false and both values
                           // stay empty.
                           v.conRiga = !rs.vuoto();
                           if (!v.conRiga)
                               return;
                           const QVariant cartella = rs.campo(ColonnaCartella);
                           const QVariant automatico = rs.campo(ColonnaAutomatico);
                           // A null column leaves its optional empty, so callers can tell an unset
                           // value from an empty text or a zero.
                           if (!cartella.isNull())
                               v.cartella = cartella.toString();
                           if (!automatico.isNull())
                               v.automatico = automatico.toLongLong();
                       });
    if (!letto)
        lettura.errore = esegui.ultimoSaltato();
    // The archive is closed only when opening succeeded; a failing close here does not reach
    // lettura.errore.
    if (archivio.impostato())
        esegui([&] { archivio.chiudi(); });
    return lettura;
}

std::optional<ErroreDb> MemorizzaImpostazioniBackup(const QString &percorso,
                                                    const QString &cartella, qint64 automatico)
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    esegui([&] { archivio = db::Database::apri(percorso); });
    esegui([&] {
        rs = archivio.apriTabella(QStringLiteral("Configurazioni"),
                                  CondizionePrimaRigaConfigurazione());
    });
    // Puts the recordset into add or edit mode before the two fields are set; when the table has
    // no row, the update adds one.
    esegui([&] {
        if (rs.vuoto()) {
            rs.aggiungiNuovo();
        } else {
            rs.muoviPrimo();
            rs.modifica();
        }
    });
    esegui([&] { rs.impostaCampo(ColonnaCartella, cartella); });
    esegui([&] { rs.impostaCampo(ColonnaAutomatico, automatico); });
    esegui([&] { rs.aggiorna(); });
    esegui([&] { rs.chiudi(); });
    esegui([&] { archivio.chiudi(); });
    return esegui.ultimoSaltato();
}
