/*
 * Keeps the single journal window in a function-local QPointer, which Qt clears when the window is
 * destroyed, so GiornaleCaricato then gives nullptr.
 */
#include "FinestraGiornale.h"

#include "F_Contabrio.h"

#include <QPointer>

namespace {

QPointer<F_Contabrio> &giornale()
{
    static QPointer<F_Contabrio> finestra;
    return finestra;
}

} // namespace

F_Contabrio *GiornaleCaricato()
{
    return giornale().data();
}

void MostraGiornale()
{
    if (!giornale()) {
        // With WA_DeleteOnClose, closing destroys it and empties the pointer.
        giornale() = new F_Contabrio;
        giornale()->setAttribute(Qt::WA_DeleteOnClose);
    }
    giornale()->show();
    giornale()->raise();
    giornale()->activateWindow();
}

void ScaricaGiornale()
{
    delete giornale().data();
}
