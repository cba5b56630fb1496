#include "ApriCartella.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Percorsi {
namespace {
AperturaCartella &installata()
{
    static AperturaCartella apertura;
    return apertura;
}
} // namespace

void impostaAperturaCartella(AperturaCartella apertura)
{
    installata() = std::move(apertura);
}

} // namespace Percorsi

bool ApriCartella(const QString &cartella)
{
    const QFileInfo info(cartella);
    if (cartella.trimmed().isEmpty() || !info.isDir())
        return false;
    const QUrl indirizzo = QUrl::fromLocalFile(info.absoluteFilePath());
    const auto &installata = Percorsi::installata();
    return installata ? installata(indirizzo) : QDesktopServices::openUrl(indirizzo);
}
