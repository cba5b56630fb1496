#include "F_Contabrio.h"

#include "shared/Messaggi.h"

// The program may have to end at once on the error limit; a movement typed and not saved is
// shown first, so the user can type it again later.
void F_Contabrio::avvisoPrimaDellaFine()
{
    const F_Contabrio *giornale = caricata();
    if (!giornale)
        return;
    const QString avviso = AvvisoRigaNonRegistrata(giornale->RigaInserimento());
    if (!avviso.isEmpty())
        MsgBox(avviso, Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
}
