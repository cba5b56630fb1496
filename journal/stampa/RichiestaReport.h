#pragma once

#include "journal/StatoFiltro.h"

#include <QString>

#include <array>
#include <optional>

// What the journal hands the report engine for one print: the template, the archive, which
// movements and in what order, nine named parameters, the printer and where the pages go.
// Built afresh at every print from the window's boxes as they stand.

inline constexpr int DestinazioneAnteprima = 0;
inline constexpr int DestinazioneStampante = 1;
inline constexpr int AzioneEsegui = 1;

struct StampanteReport {
    QString nomeDispositivo;
    QString nomeDriver;
    QString porta;
    bool operator==(const StampanteReport &) const = default;
};

struct RichiestaReport {
    QString fileReport;
    std::array<QString, 2> fileDati;
    QString formulaSelezione;
    std::array<QString, 2> campiOrdinamento;
    // "name;value;TRUE", in index order.
    std::array<QString, 9> parametri;
    // Named only when the configured printer was found; otherwise the engine's own default.
    std::optional<StampanteReport> stampante;
    int destinazione = DestinazioneAnteprima;
    int azione = 0;
};

// The texts of the window the nine parameters carry, beside the filter bar's.
struct TestiParametri {
    QString visualizzazioneIntestazione; // as CaricaConfigurazione read it ("" when Null)
    QString visualizzazioneLogo;
    QString didascaliaSaldo; // `ll_saldo`
    QString saldo;           // `Differenza`
};

// The selection formula of the filter bar, in the engine's field syntax: the grid's clauses with
// every lookup text between single quotes, its quotes doubled.
QString FormulaSelezione(const StatoFiltro &stato);

// "+{TabellaMovimenti.data}" and "+{TabellaMovimenti.indice} ", or both with "-" when the newest
// come first.
std::array<QString, 2> CampiOrdinamento(bool decrescente);

// The nine parameters: the boxes' texts unchanged, the header switch, the balance.
std::array<QString, 9> ParametriReport(const StatoFiltro &stato, const TestiParametri &testi);

// The whole request for "stampa.rpt" on the archive at `percorsoArchivio`.
RichiestaReport CostruisciRichiesta(const QString &percorsoArchivio, const StatoFiltro &stato,
                                    const TestiParametri &testi, bool anteprima,
                                    const std::optional<StampanteReport> &stampante);
