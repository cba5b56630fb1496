#pragma once

#include "shared/db/ErroreDb.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class PresenzaArchivio;
}

// A movement of the journal as the entry row holds it and as the archive stores it, and the save
// that turns the one into the other. Nothing here touches a widget, so the rules can be checked
// without a screen.

// The texts of the entry row, exactly as the boxes hold them.
struct RigaMovimento {
    QString indice; // the loaded movement's Indice; empty for a new movement
    QString data;
    QString descrizione;
    QString tipo;
    QString soggetto;
    QString tipologiaConto;
    QString dataCompetenza;
    QString dare;
    QString avere;
    QString nascosto; // a number text, not 0 for a hidden movement; empty for a new movement
};

// One row of TabellaMovimenti, without its Indice.
struct Movimento {
    QDate data;
    QString descrizione;
    QString tipo;
    QString soggetto;
    QString tipologiaConto;
    QDate dataCompetenza; // null: no competence date
    double dare = 0;
    double avere = 0;
    bool nascosto = false;

    friend bool operator==(const Movimento &, const Movimento &) = default;
};

// The texts are stored up to this length, though the columns would hold a little more.
inline constexpr int LunghezzaTestiMovimento = 200;

inline const QString TestoCampiObbligatori =
    QStringLiteral("VALORIZZARE IN MODO CORRETTO I CAMPI OBBLIGATORI");
inline const QString TestoSovrascrittura =
    QStringLiteral("ATTENZIONE SI STA' SOVRASCRIVENDO UN MOVIMENTO GIA' ESISTENTE. CONTINUARE?");
inline const QString TestoNonRegistrato = QStringLiteral("MOVIMENTO NON REGISTRATO");

enum class EsitoControlloCampi {
    Valido,
    DataNonValida,           // the movement date does not read as a date
    RigaVuota,               // description, account, party and category are all blank
    DataCompetenzaNonValida, // a competence date is typed but does not read as a date
    DareNonValido,           // the expense would be stored as another number than the typed one
    AvereNonValido,          // the same for the income
};

// The entry check. A competence date typed wrong is refused rather than stored as none, which
// would take the movement out of every competence filter; an amount that may mean another number
// than the one a reader would make of it (LeggiImportoDigitato) is refused rather than stored
// wrong.
EsitoControlloCampi ControllaCampiMovimento(const RigaMovimento &riga);

// The Indice the row names; 0 for a new movement (no stored movement has it).
qint64 IndiceDellaRiga(const RigaMovimento &riga);

// What the save writes for the row: each amount as LeggiImportoDigitato reads it, rounded to the
// cent as the box shows it. An amount it refuses raises ErroreDb: Overflow for a number too
// large, TipoNonCorrispondente for any other text.
Movimento LeggiMovimento(const RigaMovimento &riga);

// What an amount box shows once the user leaves it: the amount rounded to the cent, with two
// decimals and no thousands separator ("1.234,5" gives "1234,50", "1.250" gives "1250,00"), the
// empty text for a zero amount; a text the save would refuse ("1,250,00", "12abc5") stays as
// typed, so the user sees what is refused.
QString TestoCasellaImporto(const QString &testo);

// What the user is told when the program must end while the entry row holds typed data (the
// error counter past its limit): the row's texts, so nothing typed is lost unseen. Empty when
// the row holds nothing typed.
QString AvvisoRigaNonRegistrata(const RigaMovimento &riga);

enum class EsitoSalvataggio {
    Aggiunto,      // a new row
    Sovrascritto,  // the loaded movement, after the user agreed
    Rinuncia,      // the user declined to overwrite: nothing written
    NonRegistrato, // a statement was skipped by the retry policy: nothing written
};

struct Salvataggio {
    EsitoSalvataggio esito = EsitoSalvataggio::NonRegistrato;
    qint64 indice = 0;              // the stored row's Indice, when one was written
    std::optional<ErroreDb> errore; // why the movement was not registered
};

// Writes a row that passed the entry check into the archive at `percorsoArchivio`: over the
// loaded movement when it still exists and `confermaSovrascrittura` agrees, else as a new row.
// Every statement runs under the retry policy; the first one it skips ends the save before the
// row is written, so a movement is stored whole or not at all. With the journal's `presenza`, a
// loaded movement is never written into another file than the one it was loaded from (a
// restore put in its place): 3197 then, and nothing written.
Salvataggio SalvaMovimento(const QString &percorsoArchivio, const RigaMovimento &riga,
                           const std::function<bool()> &confermaSovrascrittura,
                           const db::PresenzaArchivio *presenza = nullptr);

// The question asked before an existing movement is overwritten: true for Yes.
bool ChiediConfermaSovrascrittura();
