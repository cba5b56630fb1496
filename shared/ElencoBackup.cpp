/*
 * Lists a folder's "*.mdb" backups with the day read from each name's ddmmyy prefix, newest first
 * and capped in number, and joins folder texts to file names.
 */
#include "ElencoBackup.h"

#include "Percorsi.h"
#include "TestiData.h"

#include <QDir>

#include <algorithm>

QDate DataDelBackup(const QString &nome)
{
    const DataNormalizzata data = NormalizzaData(nome.left(6));
    return data.corretta ? DataDaTesto(data.testo) : QDate();
}

QString FileNellaCartella(const QString &cartella, const QString &nome)
{
    QString percorso = PercorsoLocale(cartella);
    if (!percorso.endsWith(QLatin1Char('/')))
        percorso += QLatin1Char('/');
    return percorso + nome;
}

std::optional<QList<VoceBackup>> ElencoBackup(const QString &cartella)
{
    const QDir dir(PercorsoLocale(cartella));
    // Any file, hidden or system ones included, makes the folder count as not empty, so a folder
    // without any ".mdb" file still answers an empty list.
    if (cartella.isEmpty() || !dir.exists() ||
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return std::nullopt;
    QList<VoceBackup> voci;
    const QStringList nomi =
        dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &nome : nomi)
        voci.append({nome, DataDelBackup(nome)});
    // The order of the file system is no order at all: days newest first, then the names.
    std::stable_sort(voci.begin(), voci.end(), [](const VoceBackup &a, const VoceBackup &b) {
        // Dated entries go before undated ones, and the stable sort keeps the name order of
        // entryList among equals.
        if (a.data.isValid() != b.data.isValid())
            return a.data.isValid();
        return a.data > b.data;
    });
    if (voci.size() > MassimoVociBackup)
        voci.resize(MassimoVociBackup);
    return voci;
}
