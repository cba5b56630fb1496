#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace db {

// Field types, numbered as the program has always numbered them.
enum class TipoCampo {
    SiNo = 1,
    Lungo = 4,
    Doppio = 7,
    DataOra = 8,
    Testo = 10,
    BinarioLungo = 11,
    Memo = 12,
};

struct DefinizioneCampo {
    QString nome;
    TipoCampo tipo = TipoCampo::Testo;
    int dimensione = 0;                 // characters, for Testo
    bool contatore = false;             // numbered by the engine
    bool consentiLunghezzaZero = false; // Testo and Memo: "" allowed

    bool operator==(const DefinizioneCampo &) const = default;
};

struct DefinizioneIndice {
    QString nome;
    QString campo;
    bool primario = false;
    bool univoco = false;

    bool operator==(const DefinizioneIndice &) const = default;
};

struct DefinizioneTabella {
    QString nome;
    QList<DefinizioneCampo> campi;
    QList<DefinizioneIndice> indici;

    // The field of that name, letter case ignored.
    std::optional<DefinizioneCampo> campo(const QString &nomeCampo) const;
    std::optional<DefinizioneIndice> indice(const QString &nomeIndice) const;
};

} // namespace db
