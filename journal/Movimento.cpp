/*
 * Turns the texts of the journal's entry row into a stored movement. ControllaCampiMovimento
 * checks the texts; LeggiMovimento converts them, cutting long texts and reading amounts with the
 * same reader the check uses. SalvaMovimento then opens the archive, looks the row up by its
 * Indice, and either overwrites it after the caller's confirmation or adds a new one. It writes
 * the columns colonne lists and reads the stored Indice back. Each archive step runs under one
 * EsecutoreDati, and the first step it skips returns NonRegistrato with the error it recorded.
 */
#include "Movimento.h"

#include "shared/FunzioniPerVariabili.h"
#include "shared/Importi.h"
#include "shared/Messaggi.h"
#include "shared/PoliticaErrori.h"
#include "shared/TestiData.h"
#include "shared/db/Database.h"
#include "shared/db/PresenzaArchivio.h"

#include <cmath>
#include <utility>

namespace {

const QString Tabella = QStringLiteral("TabellaMovimenti");

// The first characters of a text, never cutting a character written as two UTF-16 units.
QString inizio(const QString &testo)
{
    if (testo.size() <= LunghezzaTestiMovimento)
        return testo;
    qsizetype n = LunghezzaTestiMovimento;
    // If the last kept unit is the high half of a pair, the pair is dropped whole: a surrogate
    // pair at units 199 and 200 leaves n at 199, so 199 units are kept.
    if (testo.at(n - 1).isHighSurrogate())
        --n;
    return testo.left(n);
}

QVariant dataOppureNull(const QDate &data)
{
    // An invalid date is written as a null QVariant, so the column holds no date at all.
    return data.isValid() ? QVariant(data) : QVariant();
}

// The columns in the order they are written.
QList<std::pair<QString, QVariant>> colonne(const Movimento &m)
{
    // Indice is not among the columns; SalvaMovimento reads the row's key back after the write
    // through ultimoModificato.
    return {
        {QStringLiteral("Data"), dataOppureNull(m.data)},
        {QStringLiteral("Descrizione"), m.descrizione},
        {QStringLiteral("Tipo"), m.tipo},
        {QStringLiteral("Soggetto"), m.soggetto},
        {QStringLiteral("TipologiaConto"), m.tipologiaConto},
        {QStringLiteral("DataCompetenza"), dataOppureNull(m.dataCompetenza)},
        {QStringLiteral("Dare"), m.dare},
        {QStringLiteral("Avere"), m.avere},
        {QStringLiteral("Nascosto"), m.nascosto},
    };
}

// An amount the entry check would refuse is never stored as some other number.
double importoDaRegistrare(const QString &testo)
{
    if (const auto importo = LeggiImportoDigitato(testo))
        return *importo;
    // The forgiving reader raises the overflow itself for a number beyond a double.
    const bool troppoGrande = std::fabs(ConvertiInImporto(testo)) > ImportoMassimoDigitato;
    throw ErroreDb::di(troppoGrande ? NumeroErrore::Overflow : NumeroErrore::TipoNonCorrispondente,
                       testo);
}

} // namespace

EsitoControlloCampi ControllaCampiMovimento(const RigaMovimento &riga)
{
    // The order of the tests decides which result a row with several faults gets: the date first,
    // then the blank row, the competence date, expense and income.
    if (!DataDaTesto(riga.data).isValid())
        return EsitoControlloCampi::DataNonValida;
    // The four texts are joined, so the row counts as empty only when all of them are blank: " " +
    // "" + "" + "" trims to empty. Amounts and dates play no part here.
    const QString testi = riga.descrizione + riga.tipo + riga.tipologiaConto + riga.soggetto;
    if (testi.trimmed().isEmpty())
        return EsitoControlloCampi::RigaVuota;
    // A blank competence text means no date and passes; any other text must read as a date.
    if (!riga.dataCompetenza.trimmed().isEmpty() && !DataDaTesto(riga.dataCompetenza).isValid())
        return EsitoControlloCampi::DataCompetenzaNonValida;
    // The same reader as importoDaRegistrare, so for a row that passes, the save's conversion does
    // not throw on the amounts.
    if (!LeggiImportoDigitato(riga.dare))
        return EsitoControlloCampi::DareNonValido;
    if (!LeggiImportoDigitato(riga.avere))
        return EsitoControlloCampi::AvereNonValido;
    return EsitoControlloCampi::Valido;
}

qint64 IndiceDellaRiga(const RigaMovimento &riga)
{
    const double valore = NumeroIniziale(riga.indice);
    // A NaN or infinite reading cannot be rounded to an integer, so it falls back to 0, the key of
    // a new movement; otherwise it rounds to the nearest: 12.6 gives 13.
    return std::isfinite(valore) ? qRound64(valore) : 0;
}

Movimento LeggiMovimento(const RigaMovimento &riga)
{
    Movimento m;
    m.data = DataDaTesto(riga.data);
    m.descrizione = inizio(riga.descrizione);
    m.tipo = inizio(riga.tipo);
    m.soggetto = inizio(riga.soggetto);
    m.tipologiaConto = inizio(riga.tipologiaConto);
    // Left invalid when the text does not read as a date; colonne then writes it as Null.
    m.dataCompetenza = DataDaTesto(riga.dataCompetenza);
    // This may throw ErroreDb; SalvaMovimento runs the whole conversion inside esegui, so a
    // refused amount ends the save before the archive is opened.
    m.dare = importoDaRegistrare(riga.dare);
    m.avere = importoDaRegistrare(riga.avere);
    // Any reading other than 0, whether negative or fractional, marks the movement hidden.
    m.nascosto = NumeroIniziale(riga.nascosto) != 0;
    return m;
}

QString TestoCasellaImporto(const QString &testo)
{
    const auto importo = LeggiImportoDigitato(testo);
    if (!importo)
        return testo;
    // A zero amount empties the box, so a typed 0 and an empty box look the same.
    if (*importo == 0)
        return {};
    // 'f' with 2 decimals gives no grouping, and the point becomes a comma: 1234.5 gives
    // "1234.50", then "1234,50".
    return QString::number(*importo, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString AvvisoRigaNonRegistrata(const RigaMovimento &riga)
{
    // The date, the index and the hidden flag are left out of this test, so a row holding only its
    // date gives no notice. The date is still listed when a notice is given.
    const QString digitati = riga.descrizione + riga.tipo + riga.soggetto + riga.tipologiaConto +
                             riga.dataCompetenza + riga.dare + riga.avere;
    if (digitati.trimmed().isEmpty())
        return {};
    const QStringList righe = {
        QStringLiteral("Il programma deve essere chiuso: troppi errori dell'archivio."),
        TestoNonRegistrato + QLatin1Char(':'),
        QStringLiteral("Data: ") + riga.data,
        QStringLiteral("Descrizione: ") + riga.descrizione,
        QStringLiteral("Tipo: ") + riga.tipo,
        QStringLiteral("Soggetto: ") + riga.soggetto,
        QStringLiteral("Conto: ") + riga.tipologiaConto,
        QStringLiteral("Data competenza: ") + riga.dataCompetenza,
        QStringLiteral("Dare: ") + riga.dare,
        QStringLiteral("Avere: ") + riga.avere,
    };
    // The lines are joined with a carriage return between them and none after the last.
    return righe.join(QLatin1Char('\r'));
}

Salvataggio SalvaMovimento(const QString &percorsoArchivio, const RigaMovimento &riga,
                           const std::function<bool()> &confermaSovrascrittura,
                           const db::PresenzaArchivio *presenza)
{
    EsecutoreDati esegui;
    // Each early return carries the error esegui recorded for the step it skipped.
    const auto nonRegistrato = [&] {
        return Salvataggio{EsitoSalvataggio::NonRegistrato, 0, esegui.ultimoSaltato()};
    };

    Movimento movimento;
    if (!esegui([&] { movimento = LeggiMovimento(riga); }))
        return nonRegistrato();
    db::Database archivio;
    if (!esegui([&] { archivio = db::Database::apri(percorsoArchivio); }))
        return nonRegistrato();
    // Checked with the archive open, whose lock keeps any restore out until the row is written.
    if (!esegui([&] {
            // Only a loaded movement (Indice not 0) is tied to its file. A new movement goes into
            // whatever archive is at the path, and without presenza the test is skipped.
            if (presenza && IndiceDellaRiga(riga) != 0 &&
                !presenza->stessoArchivio(percorsoArchivio))
                throw ErroreDb::di(NumeroErrore::ArchivioSostituito);
        }))
        return nonRegistrato();
    db::Recordset rs;
    if (!esegui([&] {
            // A new row's key 0 matches no stored movement, so the recordset comes back empty and
            // the row is added.
            rs = archivio.apriTabella(Tabella, QStringLiteral("WHERE Indice = ?"),
                                      {IndiceDellaRiga(riga)});
        }))
        return nonRegistrato();

    // A movement another copy of the program deleted since it was loaded is added again.
    bool esistente = false;
    if (!esegui([&] { esistente = !rs.eof(); }))
        return nonRegistrato();
    if (esistente) {
        // The user is asked only once the row is known to exist. Declining returns before
        // modifica, so nothing changes and no error is reported.
        if (!confermaSovrascrittura())
            return {EsitoSalvataggio::Rinuncia, 0, std::nullopt};
        if (!esegui([&] { rs.modifica(); }))
            return nonRegistrato();
    } else if (!esegui([&] { rs.aggiungiNuovo(); })) {
        return nonRegistrato();
    }

    for (const auto &[nome, valore] : colonne(movimento)) {
        // If any field is skipped, the save ends before aggiorna, so no half-filled row is
        // written.
        if (!esegui([&, &n = nome, &v = valore] { rs.impostaCampo(n, v); }))
            return nonRegistrato();
    }
    qint64 indice = 0;
    if (!esegui([&] {
            // The write and the reading of its Indice share one step, so they succeed or are
            // skipped together.
            rs.aggiorna();
            indice = rs.ultimoModificato();
        }))
        return nonRegistrato();
    return {esistente ? EsitoSalvataggio::Sovrascritto : EsitoSalvataggio::Aggiunto, indice,
            std::nullopt};
}

bool ChiediConfermaSovrascrittura()
{
    // Only a Yes counts as consent; any other answer declines.
    return MsgBox(TestoSovrascrittura, Messaggi::Pulsanti::SiNo, Messaggi::Icona::Domanda) ==
           Messaggi::Risposta::Si;
}
