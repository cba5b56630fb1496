/*
 * Reads and writes the key/value rows of the Variabili table in the archive at PercorsoArchivio.
 * The single calls open the archive, seek the key through the table's index and close again, each
 * step handed to one EsecutoreDati. VariabiliLette loads all rows in one query up front, and falls
 * back to the single read when that load failed or a value is null. Yes/no settings go through
 * NumeroIniziale, so any leading non-zero number is true.
 */
#include "FunzioniPerVariabili.h"

#include "Globali.h"
#include "PoliticaErrori.h"
#include "db/Collazione.h"
#include "db/Database.h"

#include <QRegularExpression>

namespace {

// Names in the archive: the settings table, the index that seeks by key, and its key and value
// columns.
const QString Tabella = QStringLiteral("Variabili");
const QString Indice = QStringLiteral("NomeVarInd");
const QString CampoChiave = QStringLiteral("NomeVar");
const QString CampoValore = QStringLiteral("ValoreStringa");

// The stored text of a key, or nothing when it has no row or its value could not be read.
QString leggi(const QString &chiave)
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset tabella;
    QString risultato;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    esegui([&] { tabella = archivio.apriTabellaDiretta(Tabella); });
    esegui([&] { tabella.impostaIndice(Indice); });
    esegui([&] { tabella.cerca(chiave); });
    bool trovata = true; // a skipped test lets the guarded statements run
    esegui([&] { trovata = !tabella.nessunaCorrispondenza(); });
    if (trovata) {
        esegui([&] {
            const QVariant valore = tabella.campo(CampoValore);
            // A null value is thrown inside the step, so the executor treats it as any failed read
            // and risultato stays unassigned.
            if (valore.isNull())
                throw ErroreDb::di(NumeroErrore::UsoNonValidoDiNull);
            risultato = valore.toString();
        });
    }
    esegui([&] { tabella.chiudi(); });
    esegui([&] { archivio.chiudi(); });
    return risultato;
}

} // namespace

double NumeroIniziale(const QString &testo)
{
    // Blanks, an optional sign, digits with an optional point, and an exponent only when digits
    // follow it: "-1.5e2x" gives -150, "3e" gives 3, "abc" gives 0.
    static const QRegularExpression numero(
        QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto m = numero.match(testo);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString LeggiVariabile(const QString &chiave)
{
    return leggi(chiave);
}

bool LeggiVariabileBooleana(const QString &chiave)
{
    return NumeroIniziale(leggi(chiave)) != 0;
}

VariabiliLette::VariabiliLette()
{
    // Quietly: a busy, missing or damaged archive is left to the single reads, which report it.
    try {
        db::Database archivio = db::Database::apri(PercorsoArchivio);
        db::Recordset rs = archivio.apriRecordset(
            QStringLiteral("SELECT %1, %2 FROM %3").arg(CampoChiave, CampoValore, Tabella));
        for (; !rs.eof(); rs.muoviSuccessivo())
            m_righe.emplace_back(rs.campo(CampoChiave).toString(), rs.campo(CampoValore));
        rs.chiudi();
        archivio.chiudi();
        // Set only once every row is read and both are closed; a failure midway clears the rows
        // and leaves every lookup to leggi.
        m_lette = true;
    } catch (const ErroreDb &) {
        m_righe.clear();
    }
}

QString VariabiliLette::valore(const QString &chiave) const
{
    if (!m_lette)
        return leggi(chiave);
    // Keys are matched as the table's key matches them: by the archive's case rule.
    for (const auto &[nome, valore] : m_righe) {
        // The first stored row that compares equal wins.
        if (db::confrontaTesti(nome, chiave) == 0)
            return valore.isNull() ? leggi(chiave) : valore.toString();
    }
    // A key with no row gives empty text, as leggi does, without opening the archive.
    return {};
}

bool VariabiliLette::booleana(const QString &chiave) const
{
    return NumeroIniziale(valore(chiave)) != 0;
}

void ScriviVariabile(const QString &chiave, const QString &valore)
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset tabella;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    esegui([&] { tabella = archivio.apriTabellaDiretta(Tabella); });
    esegui([&] { tabella.impostaIndice(Indice); });
    esegui([&] { tabella.cerca(chiave); });
    bool nuova = true;
    esegui([&] { nuova = tabella.nessunaCorrispondenza(); });
    // No match adds a row; a match edits the row the seek landed on.
    if (nuova)
        esegui([&] { tabella.aggiungiNuovo(); });
    else
        esegui([&] { tabella.modifica(); });
    // The stored key takes the letter case of the last write.
    esegui([&] { tabella.impostaCampo(CampoChiave, chiave); });
    esegui([&] { tabella.impostaCampo(CampoValore, valore); });
    esegui([&] { tabella.aggiorna(); });
    esegui([&] { tabella.chiudi(); });
    esegui([&] { archivio.chiudi(); });
}

void ScriviVariabileBooleana(const QString &chiave, bool valore)
{
    ScriviVariabile(chiave, valore ? QStringLiteral("-1") : QStringLiteral("0"));
}
