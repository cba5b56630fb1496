#pragma once

#include <QString>
#include <QStringList>

// Everything the journal's filter bar holds, as plain data. The window copies its boxes into
// one of these before every refresh; the grid, the totals, the print and the charts read it.

enum class Visibilita { Tutti, Visibili, Nascosti };

// The stored letters of the visibility option: "T" all, "N" hidden only, anything else visible
// only (an archive without the setting, or with a strange letter, opens on the visible ones).
Visibilita VisibilitaDaLettera(const QString &lettera);
QString LetteraVisibilita(Visibilita v);

struct StatoFiltro {
    // Movement dates, as typed in `DaData` and `AData` (dd/mm/yyyy); a text that is not a date
    // gives no bound.
    QString daData;
    QString aData;
    // `AnnoRif`: the reference year; empty means every year.
    QString annoRif;
    // `TipoRic`, `SoggettoRic`, `TipologiaContoRic`: compared whole, letter case ignored.
    QString tipo;
    QString soggetto;
    QString tipologiaConto;
    // `SoloEntrate`, `SoloUscite`.
    bool soloEntrate = false;
    bool soloUscite = false;
    // `DaDataCom`, `aDataCom`: competence dates.
    QString daDataCompetenza;
    QString aDataCompetenza;
    Visibilita visibilita = Visibilita::Visibili;
    // `Decrescente` (newest first) or `Crescente`.
    bool decrescente = true;
};

// The sixteen period buttons.
enum class Periodo {
    Gennaio,
    Febbraio,
    Marzo,
    Aprile,
    Maggio,
    Giugno,
    Luglio,
    Agosto,
    Settembre,
    Ottobre,
    Novembre,
    Dicembre,
    PrimoTrimestre,
    SecondoTrimestre,
    TerzoTrimestre,
    QuartoTrimestre
};

// A period button: writes the first and last day of the period, in the reference year (the
// current year when `annoRif` is empty), into `daData` and `aData`.
void ImpostaPeriodo(StatoFiltro &stato, Periodo periodo, int annoCorrente);

// The year list of `AnnoRif`, newest first: next year, this year and the five before.
QStringList AnniRiferimento(int annoCorrente);

// The text `AnnoRif` takes when the user leaves it: a readable year as four digits (7 and 07
// are 2007), anything else, the empty text included, the current year.
QString AnnoRifNormalizzato(const QString &testo, int annoCorrente);

// Empties the whole bar but the visibility and the order ("clear all").
void SvuotaFiltro(StatoFiltro &stato);
