/*
 * Opens a folder through a replaceable step whose own work hands the folder's local URL to
 * QDesktopServices; impostaAperturaCartella installs another step.
 */
#include "ApriCartella.h"

#include "Aggancio.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Percorsi {
namespace {
Aggancio<bool(const QUrl &)> &apertura()
{
    // A function-local static, created on first use and shared by the setter and the opener.
    static Aggancio<bool(const QUrl &)> a(
        [](const QUrl &indirizzo) { return QDesktopServices::openUrl(indirizzo); });
    return a;
}
} // namespace

void impostaAperturaCartella(AperturaCartella apertura)
{
    Percorsi::apertura().imposta(std::move(apertura));
}

} // namespace Percorsi

bool ApriCartella(const QString &cartella)
{
    const QFileInfo info(cartella);
    // Blank text, a missing path or a file all answer false without reaching the step.
    if (cartella.trimmed().isEmpty() || !info.isDir())
        return false;
    const QUrl indirizzo = QUrl::fromLocalFile(info.absoluteFilePath());
    return Percorsi::apertura()(indirizzo);
}
