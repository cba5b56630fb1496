#pragma once

#include "settings/F_Parametri.h"
#include "settings/GestioneListeVoci.h"

// Closes the field-settings window and its list editor when they are open, dropping the list
// editor's unsaved edits so its close asks nothing.
inline void chiudiParametriEListe()
{
    if (auto *e = GestioneListeVoci::aperta()) {
        e->ListaModificata = false;
        e->close();
    }
    if (auto *p = F_Parametri::aperta())
        p->close();
}
