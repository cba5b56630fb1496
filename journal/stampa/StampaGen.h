#pragma once

#include "RichiestaReport.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The journal's report control: runs a print request. Destination 0 opens the preview window
// (owned by `proprietario`), 1 prints to the request's printer, or to the system's default
// printer when it names none. Nothing is printed when the request cannot run; the answer is
// then the reason, for the window to show.
std::optional<QString> EseguiRichiesta(const RichiestaReport &richiesta, QWidget *proprietario);

// The title of the preview window and of the print job.
QString TitoloStampaGiornale();

namespace StampaGen {

// What runs a request: EseguiRichiesta, unless a test installed its own (an empty function puts
// it back).
using Esecuzione = std::function<std::optional<QString>(const RichiestaReport &, QWidget *)>;
void imposta(Esecuzione esecuzione);
std::optional<QString> esegui(const RichiestaReport &richiesta, QWidget *proprietario);

} // namespace StampaGen
