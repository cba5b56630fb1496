/*
 * Finds this computer's host name, its first non-loopback IPv4 address and the public address a
 * web page reports, showing each failure in a box through MsgBox. The two local lookups run
 * between AvviaSocket and ChiudiSocket, which only check a fixed version request. The public
 * address takes three steps in ModuleIP: IndirizzoPagina builds the URL from the settings file,
 * ScaricaPagina fetches it synchronously, and EstraiIp cuts the quoted address out of the text.
 */
#include "ModuleIP.h"

#include "shared/FileIni.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// The version and socket count a POSIX networking layer stands for: it has no start-up
// handshake, and serves every version the program asks for.
constexpr std::uint16_t VersioneRichiesta = 0x0101;

const QString SitoPredefinito = QStringLiteral("www.contabrio.it");

void avviso(const QString &testo)
{
    MsgBox(testo, Messaggi::Pulsanti::OK, Messaggi::Icona::Nessuna);
}

// The host name, or nothing after the failure message.
std::optional<QString> nomeHost()
{
    // Zeroed and given to gethostname one byte short, so a name cut at the buffer's end still ends
    // in a NUL.
    char nome[256] = {};
    if (gethostname(nome, sizeof nome - 1) != 0) {
        avviso(QStringLiteral("Windows Sockets error %1 has occurred. Unable to successfully get "
                              "Host Name.")
                   .arg(errno));
        return std::nullopt;
    }
    return QString::fromLocal8Bit(nome);
}

} // namespace

// With the fixed request 0x0101 (major 1, minor 1) and one socket, ControllaVersioneSocket returns
// "", so this returns true and shows no box.
bool AvviaSocket()
{
    const QString problema = ModuleIP::ControllaVersioneSocket(VersioneRichiesta, 1);
    if (problema.isEmpty())
        return true;
    avviso(problema);
    return false;
}

void ChiudiSocket() {}

QString LeggiNomeComputer()
{
    if (!AvviaSocket())
        return {};
    const QString risultato = nomeHost().value_or(QString());
    ChiudiSocket();
    return risultato;
}

QString LeggiIpPrivato()
{
    if (!AvviaSocket())
        return {};
    QString risultato;
    // The host name is read only as a check; when it fails, nomeHost has already shown its box,
    // the address search is skipped and "" comes back.
    if (nomeHost()) {
        for (const QHostAddress &indirizzo : QNetworkInterface::allAddresses()) {
            if (indirizzo.protocol() == QAbstractSocket::IPv4Protocol && !indirizzo.isLoopback()) {
                risultato = indirizzo.toString();
                break;
            }
        }
        if (risultato.isEmpty())
            avviso(QStringLiteral("Windows Sockets are not responding. Unable to successfully get "
                                  "Host Name."));
    }
    ChiudiSocket();
    return risultato;
}

QString LeggiIpPubblico()
{
    // The download goes through Qt's network access, so no AvviaSocket; a failure comes back as
    // one of the two bracketed texts in place of an address.
    const auto pagina = ModuleIP::ScaricaPagina(ModuleIP::IndirizzoPagina());
    if (!pagina)
        return ModuleIP::PaginaNonRaggiungibile;
    return ModuleIP::EstraiIp(QString::fromUtf8(*pagina));
}

namespace ModuleIP {

QString ControllaVersioneSocket(std::uint16_t versione, int socketMassimi)
{
    if (socketMassimi < 1)
        return QStringLiteral("This application requires a minimum of 1 supported sockets.");
    // Example: 0x0101 gives low byte 1 as major and high byte 1 as minor, so 1.1 passes; 0x0001
    // reads as 1.0 and fails.
    const int maggiore = EstraiByteBasso(versione);
    const int minore = EstraiByteAlto(versione);
    if (maggiore < 1 || (maggiore == 1 && minore < 1))
        return QStringLiteral("Sockets version %1.%2 is not supported by 32-bit Windows Sockets.")
            .arg(maggiore)
            .arg(minore);
    return {};
}

QString EstraiIp(const QString &pagina)
{
    const qsizetype marcatore = pagina.indexOf(QStringLiteral("var ip ="));
    if (marcatore < 0)
        return IpNonTrovato;
    const qsizetype apertura = pagina.indexOf(QLatin1Char('\''), marcatore + 1);
    if (apertura < 0)
        return IpNonTrovato;
    const qsizetype chiusura = pagina.indexOf(QLatin1Char('\''), apertura + 1);
    if (chiusura < 0)
        return IpNonTrovato;
    return pagina.mid(apertura + 1, chiusura - apertura - 1);
}

QString IndirizzoPagina()
{
    // The installation settings file, which the launcher keeps in the settings folder.
    QString sito = LeggiValoreIni(CartellaImpostazioni + QStringLiteral("/Contabrio.inf"),
                                  QStringLiteral("Rete"), QStringLiteral("SitoIpPubblico"));
    if (sito.isEmpty())
        sito = SitoPredefinito;
    if (!sito.contains(QStringLiteral("://")))
        sito.prepend(QStringLiteral("https://"));
    while (sito.endsWith(QLatin1Char('/')))
        sito.chop(1);
    return sito + PercorsoPagina;
}

std::optional<QByteArray> ScaricaPagina(const QString &indirizzo, int millisecondiMassimi)
{
    const QUrl url(indirizzo, QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    QNetworkAccessManager rete;
    QNetworkRequest richiesta(url);
    // A fresh copy every time, never one a cache kept.
    richiesta.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                           QNetworkRequest::AlwaysNetwork);
    richiesta.setTransferTimeout(millisecondiMassimi);
    // Declared after the manager, so the reply is deleted first, while the manager that created it
    // still exists.
    std::unique_ptr<QNetworkReply> risposta(rete.get(richiesta));
    // The window stays blocked as the user expects; only the download's own events run.
    QEventLoop attesa;
    QObject::connect(risposta.get(), &QNetworkReply::finished, &attesa, &QEventLoop::quit);
    // The loop ends on finished; the transfer timeout set above bounds the wait when the server
    // stops sending.
    if (!risposta->isFinished())
        attesa.exec(QEventLoop::ExcludeUserInputEvents);
    if (risposta->error() != QNetworkReply::NoError)
        return std::nullopt;
    return risposta->readAll();
}

} // namespace ModuleIP
