#include "ArchivioTemporaneo.h"

#include "archive/SchemaArchivio.h"
#include "shared/db/Database.h"

#include <QFile>

void creaArchivioCompleto(const QString &percorso)
{
    db::Database::crea(percorso).chiudi();
    for (const auto &controllo : ControlliTabelle())
        ControllaTabella(controllo, percorso, {});
}

void scriviFile(const QString &percorso, const QByteArray &contenuto)
{
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contenuto);
}

QByteArray leggiFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
