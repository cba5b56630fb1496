/*
 * Keeps each managed list as the rows of TabellaGenerica that share one Genere, with Ordine giving
 * their order. Reading opens the archive, selects the rows by Ordine and closes the archive, each
 * step run by the executor. Saving builds one delete and one insert per entry, and eseguiTutte
 * runs them together.
 */
#include "ListaVoci.h"

#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

#include <algorithm>

int LunghezzaVoce(int richiesta)
{
    // Zero or a negative length gives 30, and 400 gives 250.
    if (richiesta <= 0)
        return 30;
    return std::min(richiesta, 250);
}

QStringList LeggiListaVoci(const QString &percorsoArchivio, const QString &genere)
{
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(percorsoArchivio); });
    const QStringList voci = LeggiListaVoci(esegui, archivio, genere);
    esegui([&] { archivio.chiudi(); });
    return voci;
}

template <class Esecutore>
QStringList LeggiListaVoci(Esecutore &esegui, db::Database &archivio, const QString &genere)
{
    QStringList voci;
    db::Recordset rs;
    esegui([&] {
        rs = archivio.apriRecordset(QStringLiteral("SELECT Descrizione FROM TabellaGenerica "
                                                   "WHERE Genere = ? ORDER BY Ordine"),
                                    {genere});
    });
    esegui([&] {
        // When the select failed, rs is not set and the result is an empty list.
        for (; rs.impostato() && !rs.eof(); rs.muoviSuccessivo())
            voci.append(rs.campo(QStringLiteral("Descrizione")).toString());
    });
    return voci;
}

// The template is defined only in this file, so these two instantiations are the only ones callers
// can link against.
template QStringList LeggiListaVoci(EsecutoreDati &, db::Database &, const QString &);
template QStringList LeggiListaVoci(EsecutoreSenzaPolitica &, db::Database &, const QString &);

std::optional<ErroreDb> RegistraListaVoci(const QString &percorsoArchivio, const QString &genere,
                                          const QStringList &voci)
{
    std::vector<db::Database::Comando> istruzioni;
    istruzioni.reserve(std::size_t(voci.size()) + 1);
    istruzioni.push_back(
        {QStringLiteral("DELETE FROM TabellaGenerica WHERE Genere = ?"), {genere}});
    for (qsizetype i = 0; i < voci.size(); ++i) {
        istruzioni.push_back({QStringLiteral("INSERT INTO TabellaGenerica (Genere, Descrizione, "
                                             "Ordine) VALUES (?, ?, ?)"),
                              {genere, voci[i], qint32(i + 1)}});
    }
    EsecutoreDati esegui;
    db::Database archivio;
    // The statements run only when the archive opened, and the archive is closed only when it was
    // set.
    if (esegui([&] { archivio = db::Database::apri(percorsoArchivio); }))
        esegui([&] { archivio.eseguiTutte(istruzioni); });
    if (archivio.impostato())
        esegui([&] { archivio.chiudi(); });
    return esegui.ultimoSaltato();
}
