#include "F_Contabrio.h"

#include "shared/RitornoAvvio.h"

// The launcher shows itself before this window closes, so the program is never left without a
// visible window; the launcher's activation then runs again.
void F_Contabrio::Disconnetti_Click()
{
    RitornaAllAvvio();
    close();
}
