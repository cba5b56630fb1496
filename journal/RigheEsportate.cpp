#include "RigheEsportate.h"

#include "FormatiGriglia.h"
#include "ModelloGriglia.h"

#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The block's keys travel as one bound list, "[12,7,9]": the statement's text is the same for
// every block, and the engine does not parse one placeholder for every key.
const QString CampiEsportati = QStringLiteral(
    "SELECT Indice, Data, Descrizione, Tipo, Soggetto, TipologiaConto, DataCompetenza, Dare, "
    "Avere FROM TabellaMovimenti WHERE Indice IN (SELECT value FROM json_each(?))");

CellaEsportata data(const QVariant &valore)
{
    const QDate giorno = valore.toDate();
    return giorno.isValid() ? CellaEsportata(giorno) : CellaEsportata(QString());
}

CellaEsportata importo(const QVariant &valore)
{
    const std::optional<double> mostrato = ImportoGriglia(valore);
    return mostrato ? CellaEsportata(*mostrato) : CellaEsportata(QString());
}

// The grid's movements read a block at a time through one open archive. The grid's own cache
// of rows serves the view: read through it, every row would be formatted as a text and read
// back, and the archive opened again for every small block.
class Lettura {
public:
    Lettura(const QString &percorso, std::vector<qint32> chiavi)
        : m_percorso(percorso)
        , m_chiavi(std::move(chiavi))
    {
    }
    ~Lettura()
    {
        EsecutoreDati esegui;
        esegui([&] {
            if (m_archivio.impostato())
                m_archivio.chiudi();
        });
    }
    Lettura(const Lettura &) = delete;
    Lettura &operator=(const Lettura &) = delete;

    // Movement row `i` (from 0) of the grid.
    RigaEsportata riga(std::size_t i)
    {
        const std::size_t blocco = i / RigheBlocco;
        if (blocco != m_blocco)
            leggi(blocco);
        return m_righe[i % RigheBlocco];
    }

private:
    // Large enough that the statement's preparation is spread over many rows.
    static constexpr std::size_t RigheBlocco = 512;

    // A movement deleted since the refresh, or a read skipped after a failure, leaves its row
    // blank, as the grid shows it.
    void leggi(std::size_t blocco)
    {
        m_blocco = blocco;
        const std::size_t inizio = blocco * RigheBlocco;
        const std::size_t fine = std::min(m_chiavi.size(), inizio + RigheBlocco);
        m_righe.assign(fine - inizio, RigaEsportata{});
        QByteArray chiavi = "[";
        std::unordered_map<qint32, std::size_t> posizione;
        for (std::size_t i = inizio; i < fine; ++i) {
            if (i > inizio)
                chiavi += ',';
            chiavi += QByteArray::number(m_chiavi[i]);
            posizione.emplace(m_chiavi[i], i - inizio);
        }
        chiavi += ']';
        EsecutoreDati esegui;
        if (!m_archivio.impostato())
            esegui([&] { m_archivio = db::Database::apri(m_percorso); });
        esegui([&] {
            m_archivio.leggiRighe(
                CampiEsportati, {QString::fromLatin1(chiavi)}, [&](const QVariantList &v) {
                    const auto trovata = posizione.find(qint32(v[0].toInt()));
                    if (trovata == posizione.end())
                        return;
                    m_righe[trovata->second] = {data(v[1]),      v[2].toString(), v[3].toString(),
                                                v[4].toString(), v[5].toString(), data(v[6]),
                                                importo(v[7]),   importo(v[8])};
                });
        });
    }

    QString m_percorso;
    std::vector<qint32> m_chiavi;
    db::Database m_archivio;
    std::size_t m_blocco = std::size_t(-1);
    std::vector<RigaEsportata> m_righe;
};

} // namespace

SorgenteRighe RigheDellaGriglia(const ModelloGriglia &modello)
{
    RigaEsportata intestazione;
    for (int c = 0; c < int(intestazione.size()); ++c)
        intestazione[std::size_t(c)] =
            modello.headerData(ModelloGriglia::ColData + c, Qt::Horizontal).toString();
    auto lettura = std::make_shared<Lettura>(modello.percorsoArchivio(), modello.chiavi());
    return {modello.rowCount() + 1, [intestazione, lettura](int riga) {
                return riga == 0 ? intestazione : lettura->riga(std::size_t(riga - 1));
            }};
}
