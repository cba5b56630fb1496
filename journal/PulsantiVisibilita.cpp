/*
 * Works out what the visibility buttons and the mode text show from the mode, the selection kind
 * and the loaded movement.
 */
#include "PulsantiVisibilita.h"

StatoPulsantiVisibilita PulsantiVisibilita(Visibilita modo, bool multipla, double indice,
                                           double nascostoCaricato)
{
    StatoPulsantiVisibilita s;
    s.didascaliaVisualizza = multipla ? QStringLiteral("Imposta i movimenti come visibili")
                                      : QStringLiteral("Imposta il movimento come visibile");
    s.didascaliaNascondi = multipla ? QStringLiteral("Imposta i movimenti come nascosti")
                                    : QStringLiteral("Imposta il movimento come nascosto");
    s.avvisoSelezioneMultipla = multipla;
    // A movement counts as chosen when one is loaded (indice not 0) or a multiple selection is on.
    // With neither, both buttons stay disabled in every mode.
    const bool scelta = indice != 0 || multipla;
    switch (modo) {
    case Visibilita::Nascosti:
        s.visualizzaAbilitato = scelta;
        s.testoModo = QStringLiteral("MOVIMENTI  NASCOSTI");
        break;
    case Visibilita::Visibili:
        s.nascondiAbilitato = scelta;
        s.testoModo = QStringLiteral("MOVIMENTI  VISIBILI");
        break;
    case Visibilita::Tutti:
        s.testoModo = QStringLiteral("MOVIMENTI  VISIBILI  E  NASCOSTI");
        if (multipla) {
            // A multiple selection enables both buttons, whatever the loaded movement's flag.
            s.visualizzaAbilitato = s.nascondiAbilitato = true;
        } else if (scelta) {
            // Only the button that changes the loaded movement's state.
            s.visualizzaAbilitato = nascostoCaricato != 0;
            s.nascondiAbilitato = nascostoCaricato == 0;
        }
        break;
    }
    return s;
}
