#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class NetResources;

// One entry of the network neighbourhood as the platform's enumeration gives it.
struct DatiRisorsa {
    std::int32_t scope = 0;
    std::int32_t type = 0;
    std::int32_t displayType = 0;
    std::int32_t usage = 0;
    QString localName;
    QString remoteName;
    QString comment;
    QString provider;
};

// Walks the network neighbourhood. Linux has no Windows network neighbourhood to walk, so the
// program's own enumerator finds nothing; the classes below work the same over any other.
class EnumeratoreRete {
public:
    virtual ~EnumeratoreRete() = default;
    // The disk resources under `sotto` (nothing for the top of the network), or nothing at all
    // when the enumeration cannot be opened.
    virtual std::optional<std::vector<DatiRisorsa>> risorseDisco(const DatiRisorsa *sotto) const;
    // The print resources that can be connected to under `sotto`, likewise.
    virtual std::optional<std::vector<DatiRisorsa>> stampanti(const DatiRisorsa *sotto) const;
};

// One network resource (a domain, a server, a share, a printer share...). A new one stands for
// the top of the network; its children are enumerated at the first read of Children().
class NetResource {
public:
    explicit NetResource(
        std::shared_ptr<const EnumeratoreRete> enumeratore = std::make_shared<EnumeratoreRete>());
    ~NetResource();
    NetResource(const NetResource &) = delete;
    NetResource &operator=(const NetResource &) = delete;

    NetResources &Children();

    const QString &Comment() const { return m_dati.comment; }
    const QString &LocalName() const { return m_dati.localName; }
    const QString &Provider() const { return m_dati.provider; }
    const QString &RemoteName() const { return m_dati.remoteName; }
    std::int32_t ResourceType() const;
    QString ResourceTypeName() const;
    // The remote name after its last "\", or all of it.
    QString ShortName() const;
    bool Radice() const { return m_radice; }
    bool FigliEnumerati() const { return m_figliEnumerati; }

    // Adds a child, with the printer mark, for each printer share under this resource. Children()
    // must have been read once: the collection must exist.
    void EnumeraStampantiDiRete();

    // For the two classes only.
    void ImpostaDatiRisorsa(const DatiRisorsa &dati);
    void ImpostaTipoStampante(bool stampante);
    // A NUL-terminated ANSI text from an address, at most 255 characters; "" for none.
    static QString CopiaStringaDaPuntatore(const char *testo);

private:
    void EnumeraRisorseFiglie();
    const DatiRisorsa *datiPerEnumerare() const;

    std::shared_ptr<const EnumeratoreRete> m_enumeratore;
    DatiRisorsa m_dati;
    std::unique_ptr<NetResources> m_figli;
    bool m_figliEnumerati = false;
    bool m_radice = true;
    bool m_stampante = false;
};

// Network resources keyed by their remote name (letter case ignored), in the order they came.
// Positions count from 1, as the collection has always counted them.
class NetResources {
public:
    NetResources() = default;
    NetResources(const NetResources &) = delete;
    NetResources &operator=(const NetResources &) = delete;

    NetResource *Item(int posizione) const;
    NetResource *Item(const QString &chiave) const;
    int Count() const { return static_cast<int>(m_elementi.size()); }
    // A position or key that names nothing fails with error 5 (invalid call).
    void Remove(int posizione);
    void Remove(const QString &chiave);

    auto begin() const { return m_elementi.begin(); }
    auto end() const { return m_elementi.end(); }

    // For the two classes only. A remote name already in the collection fails with error 457.
    NetResource &AggiungiRisorsa(std::unique_ptr<NetResource> risorsa);

private:
    std::vector<std::unique_ptr<NetResource>>::const_iterator trova(const QString &chiave) const;

    std::vector<std::unique_ptr<NetResource>> m_elementi;
};
