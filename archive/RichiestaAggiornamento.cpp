#include "RichiestaAggiornamento.h"

#include "shared/Aggancio.h"
#include "shared/FileIni.h"
#include "shared/Globali.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>

#include <array>
#include <utility>

namespace RichiestaAggiornamento {
namespace {

const QString Sezione = QStringLiteral("Programma");

QByteArray contenuto(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

Aggancio<bool(const QString &)> &avvio()
{
    static Aggancio<bool(const QString &)> a(
        [](const QString &copia) { return QProcess::startDetached(copia, {}); });
    return a;
}

} // namespace

void impostaAvvio(AvvioAggiornatore nuovo)
{
    avvio().imposta(std::move(nuovo));
}

bool ScriviRichiesta(const QString &cartellaCondivisa, const QString &cartellaProgramma)
{
    const QString file = cartellaCondivisa + QLatin1Char('/') + FileRichiesta;
    QFile::remove(file);
    // The installation is told apart by its computer's name.
    const std::array<std::pair<QString, QString>, 4> chiavi = {{
        {QStringLiteral("Programma"), QStringLiteral("Contabrio")},
        {QStringLiteral("Versione"), VersioneProgramma},
        {QStringLiteral("RagioneSociale"), QSysInfo::machineHostName()},
        {QStringLiteral("Percorso"), cartellaProgramma},
    }};
    for (const auto &[chiave, valore] : chiavi)
        ScriviValoreIni(file, Sezione, chiave, valore);
    for (const auto &[chiave, valore] : chiavi) {
        if (LeggiValoreIni(file, Sezione, chiave) != valore)
            return false;
    }
    return true;
}

bool AvviaAggiornatore(const QString &cartellaCondivisa, const QString &cartellaProgramma)
{
    const QString installato = cartellaProgramma + QLatin1Char('/') + Aggiornatore;
    const QString copia = QDir(cartellaCondivisa).absoluteFilePath(CopiaAggiornatore);
    const QByteArray byte = contenuto(installato);
    if (byte.isEmpty())
        return false;
    if (QFileInfo(copia).isSymLink() || QFileInfo::exists(copia)) {
        if (!QFile::remove(copia))
            return false;
    }
    // QSaveFile writes a new file of its own and renames it over the name only when whole.
    QSaveFile nuova(copia);
    if (!nuova.open(QIODevice::WriteOnly) || nuova.write(byte) != byte.size() || !nuova.commit())
        return false;
    if (!QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner))
        return false;
    if (QFileInfo(copia).isSymLink() || contenuto(copia) != byte)
        return false;
    return avvio()(copia);
}

} // namespace RichiestaAggiornamento
