#pragma once

// What every window of the program needs before the first one is made: the program's font, Qt's
// own dialogs and menus in the program's language, and Tab kept to the controls in view. Call it
// once the application object exists, before any window.
void preparaInterfaccia();

// Qt's own texts (the folder dialog's "Look in:" and "Choose", a text box's menu) in Italian,
// the program's language, from Qt's translations installed with the system. Answers whether they
// were found; without them those texts stay in English.
bool caricaTraduzioniQt();
