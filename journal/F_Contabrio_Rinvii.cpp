#include "F_Contabrio.h"

// The hooks through which the window reaches the parts that are still to come. Each stays empty
// until the code behind it is written.

void F_Contabrio::MNascosto_Change() {}

void F_Contabrio::Cancella_Click() {}

void F_Contabrio::AbilitaDisabilitaVisualizzaMovimenti_Click() {}
