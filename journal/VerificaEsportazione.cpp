#include "VerificaEsportazione.h"
#include "ZipLetto.h"

#include <QByteArray>
#include <QFile>

#include <minizip/unzip.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The export writes one sheet, which the library always names so.
const char ParteFoglio[] = "xl/worksheets/sheet1.xml";

// The dimension sits near the start of the sheet; the last row and the closing tags at its end.
constexpr qsizetype Estremo = 4 * 1024 * 1024; // a row, however long its texts

// The two ends of a part, read whole and checked against its checksum; nothing when it is not
// there or does not unpack.
struct EstremiParte {
    QByteArray inizio;
    QByteArray fine;
};

std::optional<EstremiParte> estremi(const ZipLetto &zip)
{
    EstremiParte parte;
    const auto tieni = [&](QByteArrayView letto) {
        if (parte.inizio.size() < Estremo)
            parte.inizio.append(
                letto.first(std::min<qsizetype>(letto.size(), Estremo - parte.inizio.size())));
        parte.fine.append(letto);
        if (parte.fine.size() > 2 * Estremo)
            parte.fine.remove(0, parte.fine.size() - Estremo);
        return true;
    };
    if (!leggiParte(zip, ParteFoglio, tieni))
        return std::nullopt;
    return parte;
}

// The number after `attributo="` that follows `da`; -1 when there is none.
int numeroDopo(const QByteArray &testo, qsizetype da, const QByteArray &attributo)
{
    if (da < 0)
        return -1;
    const qsizetype a = testo.indexOf(attributo + "=\"", da);
    if (a < 0)
        return -1;
    qsizetype i = a + attributo.size() + 2;
    int numero = 0;
    bool cifre = false;
    while (i < testo.size() && testo.at(i) >= '0' && testo.at(i) <= '9') {
        numero = numero * 10 + (testo.at(i++) - '0');
        cifre = true;
    }
    return cifre ? numero : -1;
}

// <dimension ref="A1:H120"/> -> 120; "A1" -> 0, the dimension of a sheet with no row.
int ultimaRigaDellaDimensione(const QByteArray &inizio)
{
    const qsizetype dimensione = inizio.indexOf("<dimension ");
    if (dimensione < 0)
        return -1;
    const qsizetype ref = inizio.indexOf("ref=\"", dimensione);
    const qsizetype chiusa = inizio.indexOf('"', ref + 5);
    if (ref < 0 || chiusa < 0)
        return -1;
    const QByteArray riferimento = inizio.mid(ref + 5, chiusa - ref - 5);
    const qsizetype due = riferimento.indexOf(':');
    if (due < 0)
        return 0;
    qsizetype i = due + 1;
    while (i < riferimento.size() && riferimento.at(i) >= 'A' && riferimento.at(i) <= 'Z')
        ++i;
    bool ok = false;
    const int riga = riferimento.mid(i).toInt(&ok);
    return ok ? riga : -1;
}

} // namespace

bool FoglioScrittoPerIntero(const QString &libro)
{
    const ZipLetto zip = apriZip(libro);
    if (!zip)
        return false;
    const std::optional<EstremiParte> parte = estremi(zip);
    if (!parte || !parte->fine.trimmed().endsWith("</worksheet>"))
        return false;
    const int dimensione = ultimaRigaDellaDimensione(parte->inizio);
    const qsizetype ultimaRiga = parte->fine.lastIndexOf("<row ");
    const int riga = ultimaRiga < 0 ? 0 : numeroDopo(parte->fine, ultimaRiga, "r");
    return dimensione >= 0 && riga == dimensione;
}
