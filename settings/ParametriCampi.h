#pragma once

#include <QString>
#include <QStringList>

// The journal's field captions and proposal sources, as the field-captions window shows them:
// fourteen settings of the open archive, read and written together, in one order.

enum class OrigineProposte { Storico, Tabella, StoricoTabella };

// "TABELLA" and "STORICO+TABELLA" name their source, letter case included; any other text
// stands for the history.
OrigineProposte OrigineDaImpostazione(const QString &testo);
QString TestoOrigine(OrigineProposte origine);

struct ParametriCampi {
    QString data;
    QString descrizione;
    QString tipo;
    OrigineProposte origineTipo = OrigineProposte::Storico;
    QString soggetto;
    OrigineProposte origineSoggetto = OrigineProposte::Storico;
    QString tipologiaConto;
    OrigineProposte origineTipologiaConto = OrigineProposte::Storico;
    QString dataCompetenza;
    bool dataCompetenzaAttiva = false;
    bool proponiDataCompetenza = false;
    QString dare;
    QString avere;
    bool suggerimenti = false;

    bool operator==(const ParametriCampi &) const = default;
};

// Reads the fourteen settings; a setting that cannot be read shows as empty text, the history
// or an unchecked switch.
ParametriCampi LeggiParametriCampi();
// Writes all fourteen, changed or not, in their order.
void ScriviParametriCampi(const ParametriCampi &p);

// The captions and sources the defaults button puts back; the suggestions switch is kept.
ParametriCampi ParametriCampiPredefiniti(bool suggerimenti);

// The managed list of a genere ("TIPO", "SOGGETTO", "TIPOLOGIACONTO") in its order, empty
// entries left out, as the window's previews show it.
QStringList AnteprimaLista(const QString &genere);
