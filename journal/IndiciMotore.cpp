#include "IndiciMotore.h"

#include "shared/db/Database.h"
#include "shared/db/ErroreDb.h"

#include <array>

namespace {

struct Indice {
    const char *nome;
    const char *colonne;
};

constexpr std::array<Indice, 7> Indici{{
    {"auto|TabellaMovimenti|Data", "Data"},
    {"auto|TabellaMovimenti|DataImporti", "Data, Dare, Avere"},
    {"auto|TabellaMovimenti|NascostoData", "Nascosto, Data"},
    {"auto|TabellaMovimenti|Tipo", "Tipo"},
    {"auto|TabellaMovimenti|Soggetto", "Soggetto"},
    {"auto|TabellaMovimenti|TipologiaConto", "TipologiaConto"},
    {"auto|TabellaMovimenti|Descrizione", "Descrizione"},
}};

int indiciPresenti(db::Database &archivio)
{
    QStringList segnaposti;
    QVariantList nomi;
    for (const auto &i : Indici) {
        segnaposti.append(QStringLiteral("?"));
        nomi.append(QString::fromLatin1(i.nome));
    }
    db::Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'index' AND "
                       "name IN (%1)")
            .arg(segnaposti.join(QLatin1Char(','))),
        nomi);
    return rs.campo(QStringLiteral("n")).toInt();
}

} // namespace

bool AssicuraIndiciMotore(db::Database &archivio)
{
    try {
        if (indiciPresenti(archivio) == int(Indici.size()))
            return true;
        for (const auto &i : Indici)
            archivio.esegui(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON "
                                           "TabellaMovimenti (%2)")
                                .arg(QLatin1String(i.nome), QLatin1String(i.colonne)));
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
