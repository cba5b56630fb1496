#pragma once

class F_Contabrio;

// The program's journal window: at most one is loaded. Showing it loads it when it is not;
// unloading it destroys it, so the next show loads it afresh. Closing it with its title-bar
// button ends the program, as the last window closed does.

// The loaded journal window, or nullptr.
F_Contabrio *GiornaleCaricato();
void MostraGiornale();
void ScaricaGiornale();
