#pragma once

#include <QString>

#include <functional>

class QUrl;

// Shows a folder in the desktop's file manager. Nothing runs through a shell: the folder goes to
// Qt as a local URL, and only a folder that exists is handed over. Answers whether it was.
bool ApriCartella(const QString &cartella);

namespace Percorsi {

// What hands the folder's URL to the desktop. Tests install their own; an empty function puts
// back QDesktopServices.
using AperturaCartella = std::function<bool(const QUrl &indirizzo)>;
void impostaAperturaCartella(AperturaCartella apertura);

} // namespace Percorsi
