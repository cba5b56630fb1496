/*
 * Runs a print request, either in a preview window or straight to a printer, and holds a
 * replaceable hook through which callers run requests, defaulting to EseguiRichiesta.
 */
#include "StampaGen.h"

#include "ReportGiornale.h"

#include "shared/Aggancio.h"
#include "shared/StampaPagine.h"
#include "shared/ui/AnteprimaStampa.h"

#include <QPrinterInfo>

QString TitoloStampaGiornale()
{
    return QStringLiteral("Stampa movimenti");
}

std::optional<QString> EseguiRichiesta(const RichiestaReport &richiesta, QWidget *proprietario)
{
    if (richiesta.azione != AzioneEsegui)
        return std::nullopt;
    ReportGiornale::Apertura aperto = ReportGiornale::apri(richiesta);
    if (!aperto.report)
        return aperto.errore;
    // The printer the request names, or the system's default: also the preview's print goes
    // there.
    const QString stampante = richiesta.stampante ? richiesta.stampante->nomeDispositivo
                                                  : QPrinterInfo::defaultPrinterName();
    if (richiesta.destinazione == DestinazioneAnteprima) {
        // The preview takes ownership of the report, so the temporary copy lives as long as that
        // window.
        auto *anteprima = new AnteprimaStampa(std::move(aperto.report), TitoloStampaGiornale(),
                                              proprietario, stampante);
        anteprima->show();
        anteprima->raise();
        anteprima->activateWindow();
        return std::nullopt;
    }
    return StampaSuStampante(*aperto.report, stampante, TitoloStampaGiornale());
}

namespace StampaGen {
namespace {
Aggancio<std::optional<QString>(const RichiestaReport &, QWidget *)> &esecuzione()
{
    // Built on first use, with EseguiRichiesta as the default target.
    static Aggancio<std::optional<QString>(const RichiestaReport &, QWidget *)> a(EseguiRichiesta);
    return a;
}
} // namespace

void imposta(Esecuzione esecuzione)
{
    StampaGen::esecuzione().imposta(std::move(esecuzione));
}

std::optional<QString> esegui(const RichiestaReport &richiesta, QWidget *proprietario)
{
    return esecuzione()(richiesta, proprietario);
}

} // namespace StampaGen
