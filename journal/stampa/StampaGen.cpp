#include "StampaGen.h"

#include "ReportGiornale.h"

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
Esecuzione &installata()
{
    static Esecuzione e;
    return e;
}
} // namespace

void imposta(Esecuzione esecuzione)
{
    installata() = std::move(esecuzione);
}

std::optional<QString> esegui(const RichiestaReport &richiesta, QWidget *proprietario)
{
    return installata() ? installata()(richiesta, proprietario)
                        : EseguiRichiesta(richiesta, proprietario);
}

} // namespace StampaGen
