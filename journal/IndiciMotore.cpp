#include "IndiciMotore.h"

#include "shared/db/Database.h"
#include "shared/db/ErroreDb.h"

#include <array>
#include <vector>

namespace {

struct Indice {
    const char *nome;
    const char *colonne;
};

constexpr std::array<Indice, 5> Indici{{
    {"auto|TabellaMovimenti|DataIndiceImportiNascosto", "Data, Indice, Dare, Avere, Nascosto"},
    {"auto|TabellaMovimenti|TipoDataIndiceImportiNascosto",
     "Tipo, Data, Indice, Dare, Avere, Nascosto"},
    {"auto|TabellaMovimenti|SoggettoDataIndiceImportiNascosto",
     "Soggetto, Data, Indice, Dare, Avere, Nascosto"},
    {"auto|TabellaMovimenti|TipologiaContoDataIndiceImportiNascosto",
     "TipologiaConto, Data, Indice, Dare, Avere, Nascosto"},
    {"auto|TabellaMovimenti|Descrizione", "Descrizione"},
}};

// Built by earlier versions; the ones above serve everything these did.
constexpr std::array<const char *, 6> Superati{
    "auto|TabellaMovimenti|Data",         "auto|TabellaMovimenti|DataImporti",
    "auto|TabellaMovimenti|NascostoData", "auto|TabellaMovimenti|Tipo",
    "auto|TabellaMovimenti|Soggetto",     "auto|TabellaMovimenti|TipologiaConto",
};

// Whether the archive holds every index of the list and none of the superseded ones.
bool aggiornati(db::Database &archivio)
{
    QVariantList nomi;
    for (const auto &i : Indici)
        nomi.append(QString::fromLatin1(i.nome));
    for (const char *nome : Superati)
        nomi.append(QString::fromLatin1(nome));
    const auto segnaposti = [](std::size_t n) {
        return QStringList(qsizetype(n), QStringLiteral("?")).join(QLatin1Char(','));
    };
    db::Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT COALESCE(SUM(name IN (%1)), 0) AS voluti, COALESCE(SUM(name IN "
                       "(%2)), 0) AS superati FROM sqlite_master WHERE type = 'index'")
            .arg(segnaposti(Indici.size()), segnaposti(Superati.size())),
        nomi);
    return rs.campo(QStringLiteral("voluti")).toInt() == int(Indici.size()) &&
           rs.campo(QStringLiteral("superati")).toInt() == 0;
}

} // namespace

bool AssicuraIndiciMotore(db::Database &archivio)
{
    try {
        if (aggiornati(archivio))
            return true;
        // The old ones go first, so the new ones reuse their pages; all in one transaction, so
        // a copy that opens the archive meanwhile finds the old set or the new one.
        std::vector<db::Database::Comando> comandi;
        for (const char *nome : Superati)
            comandi.push_back(
                {QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QLatin1String(nome)), {}});
        for (const auto &i : Indici)
            comandi.push_back({QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON "
                                              "TabellaMovimenti (%2)")
                                   .arg(QLatin1String(i.nome), QLatin1String(i.colonne)),
                               {}});
        archivio.eseguiTutte(comandi);
        return true;
    } catch (const ErroreDb &) {
        return false;
    }
}

bool AssicuraIndiciMotore(const QString &percorso)
{
    try {
        db::Database archivio = db::Database::apri(percorso);
        const bool fatto = AssicuraIndiciMotore(archivio);
        archivio.chiudi();
        return fatto;
    } catch (const ErroreDb &) {
        return false;
    }
}
