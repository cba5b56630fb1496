#include "ArchivioUtilizzabile.h"

#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

namespace {

ErroreDb danneggiato(const QString &dettaglio)
{
    return ErroreDb::di(NumeroErrore::FormatoNonRiconosciuto,
                        QStringLiteral("L'archivio è danneggiato: ") + dettaglio);
}

} // namespace

std::optional<ErroreDb> MotivoArchivioInutilizzabile(const QString &percorso)
{
    bool nostro = false; // the header says the file is one of our archives
    try {
        QString esito;
        RitentaSeOccupato([&] {
            // Under no lock of its own: a lock file made beside a foreign file would stay there.
            db::Database archivio = db::Database::apriSottoBlocco(percorso);
            nostro = true;
            esito = archivio.verificaLimitata();
            archivio.chiudi();
        });
        if (esito != QLatin1String("ok"))
            return danneggiato(esito);
    } catch (const ErroreDb &e) {
        if (e.numero() == NumeroErrore::FileNonTrovato ||
            e.numero() == NumeroErrore::TabellaNonTrovata)
            return std::nullopt;
        if (nostro && e.numero() == NumeroErrore::FormatoNonRiconosciuto)
            return danneggiato(e.descrizione());
        return e;
    }
    return std::nullopt;
}

QString TestoArchivioInutilizzabile(const QString &percorso, const ErroreDb &motivo)
{
    return QStringLiteral("Impossibile aprire l'archivio:\r\n%1\r\n%2 (%3)")
        .arg(percorso, motivo.descrizione())
        .arg(motivo.numero());
}
