/*
 * Builds the small journal archive the journal tests read, plus a way to bulk it up.
 * creaArchivioDiProva copies the built template Prova.mdb when it can and otherwise calls
 * costruisciArchivioDiProva. That function starts from the complete schema, inserts the thirteen
 * movements and five list entries in array order, and closes. aggiungiMovimentiInSerie adds
 * generated rows with a single statement.
 */
#include "ArchivioDiProva.h"

#include "ArchivioTemporaneo.h"

#include "shared/db/Database.h"

#include <QVariant>

namespace {

// One movement as written: text fields as C strings, amounts as QVariant so an amount can be null.
struct Movimento {
    const char *data;
    const char *descrizione;
    const char *tipo;
    const char *soggetto;
    const char *tipologia;
    QVariant dare;
    QVariant avere;
    const char *competenza; // nullptr: none
    // Stored as -1 when true and 0 when false.
    bool nascosto;
};

// A null pointer gives a null QVariant, so DataCompetenza is stored as NULL and not as empty text.
QVariant dataOppureNull(const char *iso)
{
    return iso ? QVariant(QString::fromLatin1(iso)) : QVariant();
}

} // namespace

void creaArchivioDiProva(const QString &percorso)
{
    copiaModello(QStringLiteral("Prova.mdb"), percorso, costruisciArchivioDiProva);
}

void costruisciArchivioDiProva(const QString &percorso)
{
    creaArchivioCompleto(percorso);
    // A default QVariant is null; row 9 uses it for its Dare.
    const QVariant nulla;
    // Array order is insert order: row 10 is dated before rows inserted earlier, so date order and
    // insert order differ.
    const Movimento movimenti[] = {
        {"2023-12-31", "Saldo iniziale", "CASSA", "Rossi", "Apertura", 0.0, 1000.0, nullptr, false},
        {"2024-01-05", "Affitto gennaio", "BANCA", "Immobiliare", "Affitti", 500.0, 0.0,
         "2024-01-01", false},
        {"2024-01-05", "Vendita banco", "CASSA", "Bianchi", "Vendite", 0.0, 250.5, nullptr, false},
        {"2024-02-10", "Cena", "CASSA", "l'Osteria", "Spese", 80.25, 0.0, nullptr, false},
        {"2024-02-29", "Rimborso", "BANCA", "\xC3\x88lite", "Vendite", 0.0, 120.0, "2024-03-31",
         false},
        {"2024-03-15", "Storno", "banca", "\xC3\xA8lite", "Vendite", -20.0, 0.0, nullptr, false},
        {"2024-03-31", "Riservato", "CASSA", "Rossi", "Spese", 10.0, 0.0, nullptr, true},
        {"2024-12-31", "Fine anno", "CASSA", "Rossi", "Spese", 0.003, 0.0, "2025-01-15", false},
        {"2025-01-01", "Capodanno", "CASSA", "Verdi", "Vendite", nulla, 99.99, nullptr, false},
        {"2024-01-20", "Retrodatato", "BANCA", "Bianchi", "Affitti", 300.0, 300.0, "2024-01-20",
         false},
        {"2024-06-01", "Spazi", "CASSA", "   ", " ", 5.0, 0.0, nullptr, false},
        {"2022-05-05", "Vecchio", "CASSA", "Zeta", "Vendite", 0.0, 40.0, "2022-05-05", true},
        {"2024-06-02", "Arrotondato", "BANCA", "Verdi", "Spese", 0.004, 0.0, nullptr, false},
    };
    db::Database archivio = db::Database::apri(percorso);
    // Dates are ASCII and go through Latin-1; the other texts go through UTF-8 because some hold
    // bytes beyond ASCII.
    for (const auto &m : movimenti)
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, "
                                       "Soggetto, TipologiaConto, Dare, Avere, DataCompetenza, "
                                       "Nascosto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {QString::fromLatin1(m.data), QString::fromUtf8(m.descrizione),
                         QString::fromUtf8(m.tipo), QString::fromUtf8(m.soggetto),
                         QString::fromUtf8(m.tipologia), m.dare, m.avere,
                         dataOppureNull(m.competenza), m.nascosto ? -1 : 0});
    struct Voce {
        const char *genere;
        const char *descrizione;
        int ordine;
    };
    // The orders do not follow alphabetical order, and one TIPO entry is empty.
    const Voce voci[] = {{"TIPO", "CASSA", 2},
                         {"TIPO", "BANCA", 1},
                         {"TIPO", "", 3},
                         {"SOGGETTO", "Rossi", 1},
                         {"SOGGETTO", "Fornitore X", 2}};
    // The genere value fills both the TabellaGenerica and Genere columns.
    for (const auto &v : voci)
        archivio.esegui(QStringLiteral("INSERT INTO TabellaGenerica (TabellaGenerica, Genere, "
                                       "Descrizione, Ordine) VALUES (?, ?, ?, ?)"),
                        {QString::fromLatin1(v.genere), QString::fromLatin1(v.genere),
                         QString::fromLatin1(v.descrizione), v.ordine});
    archivio.chiudi();
}

void aggiungiMovimentiInSerie(const QString &percorso, int quanti)
{
    db::Database archivio = db::Database::apri(percorso);
    // The recursive count always yields i = 1 before it checks the limit, so quanti of 0 or less
    // still adds one row. The day is i / 3 in whole numbers: i = 1 and 2 fall on 2020-01-01, and i
    // = 3 falls on 2020-01-02. Odd i gets Dare 1.5 and even i gets Avere 2.25, so each row has one
    // side at zero. Soggetto cycles through Cliente 0 to Cliente 6.
    archivio.esegui(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Soggetto, TipologiaConto, "
            "Dare, Avere, Nascosto) SELECT date('2020-01-01', '+' || (i / 3) || ' days'), "
            "'Movimento ' || i, 'CASSA', 'Cliente ' || (i % 7), 'Vendite', i % 2 * 1.5, "
            "(i + 1) % 2 * 2.25, 0 FROM n"),
        {quanti});
    archivio.chiudi();
}
