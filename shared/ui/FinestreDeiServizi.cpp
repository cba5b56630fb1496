/*
 * Hands the access check a function that runs the password prompt modally over the active window
 * and returns its outcome, and gives the error policy Attendere's show and redraw.
 */
#include "FinestreDeiServizi.h"

#include "Attendere.h"
#include "F_Pass.h"

#include "shared/ControlloAccesso.h"
#include "shared/PoliticaErrori.h"

#include <QApplication>

void CollegaFinestreDeiServizi()
{
    ControlloAccesso::richiestaPassword().imposta([] {
        F_Pass prompt(QApplication::activeWindow());
        prompt.exec();
        return prompt.esito();
    });
    PoliticaErrori::mostraAvviso().imposta(&Attendere::mostra);
    PoliticaErrori::ridisegnaAvviso().imposta(&Attendere::ridisegna);
}
