#pragma once

#include <QString>

#include <QByteArray>

#include <cstdint>
#include <optional>

// This computer's host name, its private network address and its public address on the
// internet, for the configuration window's computer data panel. Each call blocks the window
// until it ends, and reports its own failures in message boxes.

QString LeggiNomeComputer();
// The first IPv4 address of the machine's interfaces that is not a loopback one. The host name
// alone would not do: Debian resolves it to 127.0.1.1.
QString LeggiIpPrivato();
// The address the public-address page reports, or "(impossibile accedere alla pagina)" when the
// page cannot be had, or "(impossibile trovare IP)" when it holds no address.
QString LeggiIpPubblico();

// The networking layer answers the same questions on every POSIX system; these stay for the
// callers that start and stop it around each use.
bool AvviaSocket();
void ChiudiSocket();

inline constexpr std::uint8_t EstraiByteAlto(std::uint16_t parola)
{
    return static_cast<std::uint8_t>((parola / 256) & 255);
}
inline constexpr std::uint8_t EstraiByteBasso(std::uint16_t parola)
{
    return static_cast<std::uint8_t>(parola & 255);
}

namespace ModuleIP {

inline const QString PaginaNonRaggiungibile = QStringLiteral("(impossibile accedere alla pagina)");
inline const QString IpNonTrovato = QStringLiteral("(impossibile trovare IP)");
inline const QString PercorsoPagina = QStringLiteral("/resources/tools/getpublicip.shtml");

// The message a networking layer's version and socket count call for, or "" when they do:
// at least one socket and version 1.1 (major in the low byte, minor in the high byte).
QString ControllaVersioneSocket(std::uint16_t versione, int socketMassimi);

// The quoted address after "var ip =" in a page's text (the marker's letter case counts), or
// IpNonTrovato.
QString EstraiIp(const QString &pagina);

// The page's address: the site named by the installation setting (section "Rete", key
// "SitoIpPubblico" of "Contabrio.inf"), over HTTPS unless the setting names its own scheme.
QString IndirizzoPagina();

// Downloads an address into memory, with the system's certificate checks and a time limit.
// Nothing is written to disk. Empty when the download failed.
std::optional<QByteArray> ScaricaPagina(const QString &indirizzo, int millisecondiMassimi = 10000);

} // namespace ModuleIP
