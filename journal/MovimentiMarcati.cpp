/*
 * Runs hide and delete writes over a list of movement keys in batches, and checks whether one
 * movement is still present. perLotti opens the archive once, sends one IN statement per batch of
 * up to RigheLotto keys, and closes the archive. Each step runs through the shared retry executor,
 * whose last skipped error becomes the result's error.
 */
#include "MovimentiMarcati.h"

#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

#include <algorithm>
#include <span>

namespace {

// Makes one "?" per key, joined by commas: n = 3 gives "?,?,?". Two characters per key are
// reserved.
QString elencoSegnaposti(size_t n)
{
    QString s;
    s.reserve(qsizetype(n * 2));
    for (size_t i = 0; i < n; ++i)
        s += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return s;
}

// Runs `sql`, which ends in "IN (" and takes `prima` leading values, once per batch of keys.
EsitoScrittura perLotti(const QString &percorso, const std::vector<qint32> &chiavi,
                        const QString &sql, const QVariantList &prima)
{
    EsitoScrittura esito;
    // No keys means zero written and no error, and the archive is never opened.
    if (chiavi.empty())
        return esito;
    EsecutoreDati esegui;
    db::Database archivio;
    if (!esegui([&] { archivio = db::Database::apri(percorso); })) {
        esito.errore = esegui.ultimoSaltato();
        return esito;
    }
    // 2500 keys run as batches of 1000, 1000 and 500 keys.
    for (size_t inizio = 0; inizio < chiavi.size(); inizio += RigheLotto) {
        const std::span<const qint32> lotto(chiavi.data() + inizio,
                                            std::min(chiavi.size() - inizio, size_t(RigheLotto)));
        // The leading values come first so they match the placeholders written before "IN (".
        QVariantList valori = prima;
        valori.reserve(prima.size() + qsizetype(lotto.size()));
        for (const qint32 k : lotto)
            valori.append(k);
        const QString istruzione = sql + elencoSegnaposti(lotto.size()) + QLatin1Char(')');
        // One statement is one write transaction: the batch is written whole or not at all.
        int cambiati = 0;
        if (!esegui([&] { cambiati = archivio.esegui(istruzione, valori); })) {
            esito.errore = esegui.ultimoSaltato();
            // Stopping here keeps the earlier batches written, and the close below still runs.
            break;
        }
        esito.scritti += cambiati;
    }
    esegui([&] { archivio.chiudi(); });
    return esito;
}

} // namespace

EsitoScrittura ImpostaNascosto(const QString &percorsoArchivio, const std::vector<qint32> &chiavi,
                               bool nascosto)
{
    // The hidden flag is stored as -1 and visible as 0, as the grid's hidden column reads it.
    return perLotti(percorsoArchivio, chiavi,
                    QStringLiteral("UPDATE TabellaMovimenti SET Nascosto = ? WHERE Indice IN ("),
                    {nascosto ? -1 : 0});
}

EsitoScrittura CancellaMovimenti(const QString &percorsoArchivio, const std::vector<qint32> &chiavi)
{
    return perLotti(percorsoArchivio, chiavi,
                    QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice IN ("), {});
}

Presenza PresenzaMovimento(const QString &percorsoArchivio, qint32 chiave,
                           std::optional<ErroreDb> *errore)
{
    EsecutoreDati esegui;
    db::Database archivio;
    bool presente = false;
    // && skips the query when the open was skipped.
    const bool letto =
        esegui([&] { archivio = db::Database::apri(percorsoArchivio); }) && esegui([&] {
            db::Recordset rs = archivio.apriRecordset(
                QStringLiteral("SELECT Indice FROM TabellaMovimenti WHERE Indice = ?"), {chiave});
            presente = !rs.eof();
        });
    // The archive is closed only if the open set it.
    if (archivio.impostato())
        esegui([&] { archivio.chiudi(); });
    if (!letto) {
        if (errore)
            *errore = esegui.ultimoSaltato();
        return Presenza::NonLetta;
    }
    return presente ? Presenza::Presente : Presenza::Assente;
}

QString TestiMarcati::DomandaVisibilita(bool nascosto, bool multipla)
{
    return QStringLiteral("Questa operazione imposterà lo stato %1 %2, continuare?")
        .arg(nascosto ? QStringLiteral("nascosto") : QStringLiteral("visibile"),
             multipla ? QStringLiteral("sui movimenti selezionati")
                      : QStringLiteral("sul movimento selezionato"));
}
