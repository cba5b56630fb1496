#pragma once

#include <QString>

#include <functional>

class QWidget;

// The folders of the user's system that the windows need, and the folder chooser.

// The path of "CartellaProgrammi", "CartellaDocumenti" or "Desktop" (the names compare exactly),
// without a trailing separator; "" when the folder cannot be determined. Any other name throws
// ErroreDb with number 13, the type mismatch callers have always been given.
QString PercorsoSpeciale(QWidget *proprietario, const QString &nome);

// A path of the program's fixed texts or of old settings in its local form: a Windows drive
// path lives under the user's home folder ("C:\QBShared" is ~/QBShared, a trailing separator
// is kept), backslashes become "/". Native absolute paths and network ("\\server") paths come
// back unchanged.
QString PercorsoLocale(const QString &percorso);

// The folder of the executable.
QString CartellaEseguibile();

// A writable folder of the program's own for its work files, created when first asked for;
// "" when it cannot be created.
QString CartellaLavoro();

// Shows the folder chooser, opening on the start folder when it exists, and returns the chosen
// folder without a trailing separator (the root stays "/"); "" on cancel or when the choice is
// not a folder.
QString SfogliaCartella(const QString &cartellaIniziale, QWidget *proprietario);

// As SfogliaCartella with no start folder, with a trailing "/" on the chosen folder.
QString SelezionaCartella(QWidget *proprietario);

// Shows the open-file dialog: an existing file is required, the proposed name ("" for none) is
// put in its name box. Returns the chosen file, or "" on cancel.
QString ScegliFile(QWidget *proprietario, const QString &titolo, const QString &filtro,
                   const QString &nomeProposto = {});

namespace Percorsi {

// What shows the folder chooser: given the owner, the title and the start folder ("" for
// none), returns the chosen path or "" on cancel. Tests install their own so that nothing
// waits for a person; an empty function puts back the real dialog.
using SceltaCartella = std::function<QString(QWidget *proprietario, const QString &titolo,
                                             const QString &cartellaIniziale)>;
void impostaSceltaCartella(SceltaCartella scelta);

// What shows the open-file dialog, as above; an empty function puts back the real dialog.
using SceltaFile = std::function<QString(QWidget *proprietario, const QString &titolo,
                                         const QString &filtro, const QString &nomeProposto)>;
void impostaSceltaFile(SceltaFile scelta);

} // namespace Percorsi
