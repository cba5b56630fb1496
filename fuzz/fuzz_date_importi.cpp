// Feeds arbitrary text to the date and amount readers and checks what must hold for any input:
// no crash, a date read is written back and read again to the same day, an amount is finite and
// survives being shown and read back.
#include "shared/Importi.h"
#include "shared/TestiData.h"
#include "shared/db/ErroreDb.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    // A text the entry row takes is read as a finite amount it can show.
    if (ImportoDigitatoValido(testo)) {
        try {
            controlla(std::fabs(ConvertiInImporto(testo)) <= ImportoMassimoDigitato);
        } catch (const ErroreDb &) {
            controlla(false);
        }
    }
    try {
        const double importo = ConvertiInImporto(testo);
        controlla(std::isfinite(importo));
        controlla(!(importo == 0.0 && std::signbit(importo)));
        provaImporto(importo);
    } catch (const ErroreDb &e) {
        controlla(e.numero() == NumeroErrore::Overflow);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t lunghezza)
{
    const QString testo =
        QString::fromUtf8(reinterpret_cast<const char *>(dati), static_cast<qsizetype>(lunghezza));
    provaData(testo);
    provaLetturaImporto(testo);
    // The same bytes taken as a double reach the amounts no text can spell: NaN, infinities,
    // denormals, the largest magnitudes.
    if (lunghezza >= sizeof(double)) {
        double importo = 0;
        std::memcpy(&importo, dati, sizeof importo);
        provaImporto(importo);
    }
    return 0;
}
