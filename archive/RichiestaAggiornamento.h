#pragma once

#include <QString>

#include <functional>

// The update request: a small settings file in the shared folder that tells the separate
// updater which program and version to update and where it is installed, and the start of that
// updater. The program itself downloads nothing.

namespace RichiestaAggiornamento {

inline const QString FileRichiesta = QStringLiteral("Programma.inf");
inline const QString Aggiornatore = QStringLiteral("Download.exe");
inline const QString CopiaAggiornatore = QStringLiteral("Downloadtmp.exe");

// Writes "Programma.inf" afresh in the shared folder, its four keys in the updater's order.
// Answers whether the file holds them all as written.
bool ScriviRichiesta(const QString &cartellaCondivisa, const QString &cartellaProgramma);

// Puts a copy of the program folder's updater in the shared folder, so that the installed one
// stays free to be replaced, and starts the copy by its absolute path, with no shell and no
// arguments. The copy is made under a name created afresh and owned by the user alone, checked
// byte for byte against the installed updater, and only then put in place and started.
// Answers whether it started.
bool AvviaAggiornatore(const QString &cartellaCondivisa, const QString &cartellaProgramma);

// What starts the checked copy on its own. Tests install their own to count the starts; an empty
// function puts back QProcess.
using AvvioAggiornatore = std::function<bool(const QString &copia)>;
void impostaAvvio(AvvioAggiornatore avvio);

} // namespace RichiestaAggiornamento
