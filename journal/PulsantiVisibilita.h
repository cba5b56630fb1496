#pragma once

#include "journal/StatoFiltro.h"

#include <QString>

// What the hide and show buttons, the mode box `tvn` and the multi-selection notice show for a
// visibility mode, a selection mode and the loaded movement. Nothing here touches a widget.
struct StatoPulsantiVisibilita {
    QString didascaliaVisualizza;
    QString didascaliaNascondi;
    bool visualizzaAbilitato = false;
    bool nascondiAbilitato = false;
    bool avvisoSelezioneMultipla = false;
    QString testoModo;
};

// `indice` and `nascostoCaricato` are the numbers read from the hidden boxes of the entry row:
// a key other than 0 means a movement is loaded, a flag other than 0 that it is hidden.
StatoPulsantiVisibilita PulsantiVisibilita(Visibilita modo, bool selezioneMultipla, double indice,
                                           double nascostoCaricato);
