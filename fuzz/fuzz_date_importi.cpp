// Feeds arbitrary text to the date and amount readers and checks what must hold for any input:
// no crash, a date read is written back and read again to the same day, an amount is finite and
// survives being shown and read back, a typed amount is stored as it is shown.
#include "shared/Importi.h"
#include "shared/TestiData.h"
#include "shared/db/ErroreDb.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

void controlla(bool condizione)
{
    if (!condizione)
        std::abort();
}

void provaData(const QString &testo)
{
    const QDate data = DataDaTesto(testo);
    if (data.isValid()) {
        const QString scritta = TestoDaData(data);
        controlla(scritta.size() == 10);
        controlla(DataDaTesto(scritta) == data);
    }
    const DataNormalizzata n = NormalizzaData(testo);
    if (n.corretta && !n.testo.isEmpty())
        controlla(TestoDaData(DataDaTesto(n.testo)) == n.testo);
    controlla(n.corretta == (n.testo.isEmpty() || DataDaTesto(n.testo).isValid()));
    const int mese = ConvertiMeseInNumero(testo);
    controlla(mese >= 0 && mese <= 12);
}

void provaImporto(double importo)
{
    const QString testo = FormattaImporto(importo);
    if (!std::isfinite(importo)) {
        controlla(testo.isEmpty());
        return;
    }
    controlla(testo != QLatin1String("-0,00"));
    try {
        const double riletto = ConvertiInImporto(testo);
        controlla(FormattaImporto(riletto) == testo);
    } catch (const ErroreDb &) {
        controlla(false); // whatever was shown must read back
    }
}

void provaLetturaImporto(const QString &testo)
{
    try {
        const double importo = ConvertiInImporto(testo);
        controlla(std::isfinite(importo));
        controlla(!(importo == 0.0 && std::signbit(importo)));
        provaImporto(importo);
    } catch (const ErroreDb &e) {
        controlla(e.numero() == NumeroErrore::Overflow);
    }
}

// A typed amount is taken only as a finite number of cents the grid can show, and what is
// stored is what is shown.
void provaImportoDigitato(const QString &testo)
{
    const std::optional<double> letto = LeggiImportoDigitato(testo);
    if (letto) {
        const double importo = *letto;
        controlla(std::isfinite(importo) && std::fabs(importo) <= ImportoMassimoDigitato);
        controlla(!(importo == 0.0 && std::signbit(importo)));
        const QString mostrato = FormattaImporto(importo);
        controlla(LeggiImportoDigitato(mostrato) == letto);
        controlla(ConvertiInImporto(mostrato) == importo);
        // Without a point the text means what the forgiving reader makes of it, to the cent.
        if (!testo.contains(QLatin1Char('.')))
            controlla(std::fabs(ConvertiInImporto(testo) - importo) <= 0.0051);
    }
    // Where a typed point is shown as a comma at once, the comma reads as the point would.
    const qsizetype meta = testo.size() / 2;
    const QString prima = testo.left(meta);
    const QString dopo = testo.mid(meta);
    if (PuntoDigitatoSoloDecimale(prima, dopo)) {
        const auto conPunto = LeggiImportoDigitato(prima + QLatin1Char('.') + dopo);
        const auto conVirgola = LeggiImportoDigitato(prima + QLatin1Char(',') + dopo);
        controlla(conPunto == conVirgola);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t lunghezza)
{
    const QString testo =
        QString::fromUtf8(reinterpret_cast<const char *>(dati), static_cast<qsizetype>(lunghezza));
    provaData(testo);
    provaLetturaImporto(testo);
    provaImportoDigitato(testo);
    // The same bytes taken as a double reach the amounts no text can spell: NaN, infinities,
    // denormals, the largest magnitudes.
    if (lunghezza >= sizeof(double)) {
        double importo = 0;
        std::memcpy(&importo, dati, sizeof importo);
        provaImporto(importo);
    }
    return 0;
}
