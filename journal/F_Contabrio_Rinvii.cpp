#include "F_Contabrio.h"

// The hooks through which the entry row reaches the parts of the window that are still to come.
// Each stays empty until the code behind it is written.

void F_Contabrio::Aggiorna_Click() {}

void F_Contabrio::CaricaCombo_Click() {}

void F_Contabrio::MNascosto_Change() {}

int F_Contabrio::RigaInCimaGriglia() const
{
    return 0;
}

void F_Contabrio::RiposizionaGriglia(bool, int) {}
