/*
 * Models the network neighbourhood as a tree of NetResource nodes, each filled lazily from a
 * shared EnumeratoreRete and holding its children in a NetResources collection keyed by remote
 * name. A node starts as the root; ImpostaDatiRisorsa turns it into a named entry, and the
 * enumerator is then asked about those data instead of the top of the network. Children() must
 * create the collection before EnumeraStampantiDiRete can add printer shares to it.
 */
#include "NetResource.h"

#include "shared/db/ErroreDb.h"

#include <array>
#include <cstring>

namespace {

constexpr std::int32_t TipoStampante = 255;
// Matches index 3 of the names table in ResourceTypeName, "Share"; only print entries of this
// display type become printer children.
constexpr int DisplayTypeShare = 3;
constexpr int ChiaveGiaPresente = 457;
constexpr int ChiamataNonValida = 5;

} // namespace

std::optional<std::vector<DatiRisorsa>> EnumeratoreRete::risorseDisco(const DatiRisorsa *) const
{
    // An empty list rather than nothing, so a node enumerated through the default counts as
    // enumerated, with no children.
    return std::vector<DatiRisorsa>{};
}

std::optional<std::vector<DatiRisorsa>> EnumeratoreRete::stampanti(const DatiRisorsa *) const
{
    return std::vector<DatiRisorsa>{};
}

NetResource::NetResource(std::shared_ptr<const EnumeratoreRete> enumeratore)
    : m_enumeratore(std::move(enumeratore))
{
}

NetResource::~NetResource() = default;

NetResources &NetResource::Children()
{
    // The collection is created before the enumerator is asked, so a failed enumeration leaves it
    // empty and is not retried on later reads.
    if (!m_figli)
        EnumeraRisorseFiglie();
    return *m_figli;
}

std::int32_t NetResource::ResourceType() const
{
    return m_stampante ? TipoStampante : m_dati.displayType;
}

QString NetResource::ResourceTypeName() const
{
    if (m_stampante)
        return QStringLiteral("Printer2");
    // Example: displayType 3 gives "Share"; 12 or a negative value give "".
    static const std::array<const char *, 12> nomi = {
        "Generic", "Domain", "Server",     "Share",     "File", "Group",
        "Network", "Root",   "AdminShare", "Directory", "Tree", "NDSContainer"};
    const std::int32_t tipo = m_dati.displayType;
    if (tipo < 0 || tipo >= static_cast<std::int32_t>(nomi.size()))
        return {};
    return QString::fromLatin1(nomi[static_cast<std::size_t>(tipo)]);
}

QString NetResource::ShortName() const
{
    // Example: "\\srv\dati" gives "dati".
    const qsizetype barra = m_dati.remoteName.lastIndexOf(QLatin1Char('\\'));
    return barra < 0 ? m_dati.remoteName : m_dati.remoteName.mid(barra + 1);
}

const DatiRisorsa *NetResource::datiPerEnumerare() const
{
    return m_radice ? nullptr : &m_dati;
}

void NetResource::EnumeraRisorseFiglie()
{
    m_figli = std::make_unique<NetResources>();
    const auto voci = m_enumeratore->risorseDisco(datiPerEnumerare());
    if (!voci)
        return;
    for (const DatiRisorsa &voce : *voci) {
        auto figlio = std::make_unique<NetResource>(m_enumeratore);
        figlio->ImpostaDatiRisorsa(voce);
        // A remote name met twice throws error 457 here, leaving the children added so far and the
        // enumerated mark unset.
        m_figli->AggiungiRisorsa(std::move(figlio));
    }
    m_figliEnumerati = true;
}

void NetResource::EnumeraStampantiDiRete()
{
    if (!m_figli)
        throw ErroreDb::di(NumeroErrore::OggettoNonImpostato);
    const auto voci = m_enumeratore->stampanti(datiPerEnumerare());
    if (!voci)
        return;
    for (const DatiRisorsa &voce : *voci) {
        if (voce.displayType != DisplayTypeShare)
            continue;
        auto figlio = std::make_unique<NetResource>(m_enumeratore);
        figlio->ImpostaDatiRisorsa(voce);
        figlio->ImpostaTipoStampante(true);
        m_figli->AggiungiRisorsa(std::move(figlio));
    }
}

void NetResource::ImpostaDatiRisorsa(const DatiRisorsa &dati)
{
    m_dati = dati;
    // Clearing the root mark makes datiPerEnumerare hand these data to the enumerator instead of
    // nullptr.
    m_radice = false;
}

void NetResource::ImpostaTipoStampante(bool stampante)
{
    m_stampante = stampante;
}

QString NetResource::CopiaStringaDaPuntatore(const char *testo)
{
    if (!testo)
        return {};
    // strnlen stops at 255 bytes, so a text with no NUL within reach is cut there instead of being
    // read past.
    return QString::fromLocal8Bit(testo, static_cast<qsizetype>(strnlen(testo, 255)));
}

NetResource *NetResources::Item(int posizione) const
{
    // Positions count from 1: Item(1) is element 0; position 0 and Count()+1 give nullptr.
    if (posizione < 1 || posizione > Count())
        return nullptr;
    return m_elementi[static_cast<std::size_t>(posizione - 1)].get();
}

NetResource *NetResources::Item(const QString &chiave) const
{
    const auto it = trova(chiave);
    return it == m_elementi.end() ? nullptr : it->get();
}

void NetResources::Remove(int posizione)
{
    if (posizione < 1 || posizione > Count())
        throw ErroreDb(ChiamataNonValida,
                       QStringLiteral("Chiamata di routine o argomento non validi"));
    m_elementi.erase(m_elementi.begin() + (posizione - 1));
}

void NetResources::Remove(const QString &chiave)
{
    const auto it = trova(chiave);
    if (it == m_elementi.end())
        throw ErroreDb(ChiamataNonValida,
                       QStringLiteral("Chiamata di routine o argomento non validi"));
    m_elementi.erase(it);
}

NetResource &NetResources::AggiungiRisorsa(std::unique_ptr<NetResource> risorsa)
{
    // The new resource must not be null: its remote name is read for the duplicate check.
    if (trova(risorsa->RemoteName()) != m_elementi.end())
        throw ErroreDb(ChiaveGiaPresente,
                       QStringLiteral("Chiave già associata a un elemento dell'insieme"));
    m_elementi.push_back(std::move(risorsa));
    return *m_elementi.back();
}

std::vector<std::unique_ptr<NetResource>>::const_iterator
NetResources::trova(const QString &chiave) const
{
    for (auto it = m_elementi.begin(); it != m_elementi.end(); ++it) {
        // A linear scan, one comparison per element; "\\SRV" and "\\srv" are the same key.
        if ((*it)->RemoteName().compare(chiave, Qt::CaseInsensitive) == 0)
            return it;
    }
    return m_elementi.end();
}
