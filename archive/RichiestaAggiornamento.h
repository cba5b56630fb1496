#pragma once

#include <QString>

#include <functional>

// The update request: a small settings file in the shared folder that tells the separate
// updater which program and version to update and where it is installed, and the start of that
// updater. The program itself downloads nothing.
//
// The updater starts from a copy in the shared folder. That folder must be the user's alone:
// another user who may write in it could put a program of theirs in the copy's place, or change
// the request, between the program's writing and the updater's start.

namespace RichiestaAggiornamento {

inline const QString FileRichiesta = QStringLiteral("Programma.inf");
inline const QString Aggiornatore = QStringLiteral("Download.exe");
inline const QString CopiaAggiornatore = QStringLiteral("Downloadtmp.exe");

enum class StatoCartella {
    Privata,           // the user's own, and no one else may write in it
    NonApribile,       // missing, no folder, or not readable
    DiAltroUtente,     // another user owns it
    ScrivibileDaAltri, // its group or everyone may write in it
};

StatoCartella StatoCartellaCondivisa(const QString &cartellaCondivisa);

// What the user is told when the shared folder is not the user's alone.
QString TestoCartellaNonPrivata(const QString &cartellaCondivisa, StatoCartella stato);

// Writes "Programma.inf" afresh in the shared folder, its four keys in the updater's order.
// Answers whether the file holds them all as written.
bool ScriviRichiesta(const QString &cartellaCondivisa, const QString &cartellaProgramma);

// Puts a copy of the program folder's updater in the shared folder, so that the installed one
// stays free to be replaced, and starts it with no shell and no arguments. Only in a folder that
// is the user's alone (checked on the folder held open, which every later step goes through): the
// copy is made afresh, owned by the user alone, checked byte for byte against the installed
// updater on the descriptor it is then started from. Answers whether it started.
bool AvviaAggiornatore(const QString &cartellaCondivisa, const QString &cartellaProgramma);

// What starts the checked copy on its own, from the descriptor it was checked on (`copia` is the
// name the updater is given). Tests install their own to count the starts; an empty function puts
// back AvviaDaDescrittore.
using AvvioAggiornatore = std::function<bool(int descrittore, const QString &copia)>;
void impostaAvvio(AvvioAggiornatore avvio);

} // namespace RichiestaAggiornamento
