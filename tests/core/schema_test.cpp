/*
 * Tests the table checks run on an archive. ControllaTabella is called for each entry of
 * ControlliTabelle in list order against a file path, and it reports lines through a callback. The
 * cases cover a fresh archive, a complete one that must stay unchanged, and tables cut short by
 * creaTabellaParziale. They also cover existing definitions that differ from the program's own,
 * duplicate keys, a file that is no archive, and the rules of the list table.
 */
#include "archive/SchemaArchivio.h"
#include "shared/db/Database.h"
#include "shared/db/ErroreDb.h"
#include "support/ArchivioTemporaneo.h"

#include <gtest/gtest.h>

using db::Database;
using db::DefinizioneCampo;
using db::TipoCampo;

namespace {

class Schema : public ::testing::Test {
protected:
    void SetUp() override { percorso = dir.percorso(QStringLiteral("Archivio.mdb")); }

    // Runs every check, collecting what they write to the status line.
    QStringList controllaTutto()
    {
        // Lines appear in the order the checks write them; a check that writes nothing adds none.
        QStringList righe;
        for (const auto &c : ControlliTabelle())
            ControllaTabella(c, percorso, [&](const QString &t) { righe.append(t); });
        return righe;
    }

    // A table holding only the given columns, as an older version of the program left it.
    void creaTabellaParziale(const QString &tabella, qsizetype colonne)
    {
        // Creates the table with its first field, then adds the following ones one at a time up to
        // colonne. The missing fields are therefore always the last of the definition.
        const auto &def = ControlloPerTabella(tabella).tabella;
        Database archivio = Database::apri(percorso);
        archivio.creaTabella(def.nome, def.campi.first());
        for (qsizetype i = 1; i < colonne; ++i)
            archivio.aggiungiCampo(def.nome, def.campi.at(i));
    }

    CartellaTemporanea dir;
    QString percorso;
};

TEST_F(Schema, NewArchiveHasEveryTableColumnAndIndexInOrder)
{
    // The expected lines are each check's rigaFatto in list order. Equality shows that on a
    // freshly created file every check writes its done line and nothing more.
    Database::crea(percorso).chiudi();
    const QStringList righe = controllaTutto();
    QStringList attese;
    for (const auto &c : ControlliTabelle())
        attese.append(c.rigaFatto);
    EXPECT_EQ(righe, attese);

    Database archivio = Database::apri(percorso);
    for (const auto &c : ControlliTabelle()) {
        SCOPED_TRACE(c.tabella.nome.toStdString());
        // Every table must then match its definition exactly, in fields and in indexes.
        const auto trovata = archivio.tabella(c.tabella.nome);
        EXPECT_EQ(trovata.nome, c.tabella.nome);
        EXPECT_EQ(trovata.campi, c.tabella.campi);
        EXPECT_EQ(trovata.indici, c.tabella.indici);
    }
}

TEST_F(Schema, CompleteArchiveIsLeftAsItIs)
{
    creaArchivioCompleto(percorso);
    QList<db::DefinizioneTabella> prima;
    {
        Database archivio = Database::apri(percorso);
        for (const auto &nome : archivio.tabelle())
            prima.append(archivio.tabella(nome));
    }
    const QStringList righe = controllaTutto();

    // Seven silent checks; the list table's check tells each refused step before its line.
    const qsizetype generica =
        righe.indexOf(QStringLiteral("Controllo Tabella Generica Effettuato"));
    ASSERT_EQ(generica, righe.size() - 1);
    EXPECT_EQ(righe.at(6), QStringLiteral("Controllo Tabella Movimenti Effettuato"));
    // Thirteen lines: one done line for each of the eight checks, plus five from the list table's
    // check. The five fall between Movimenti's line at index 6 and Generica's at index 12.
    EXPECT_EQ(righe.size(), 8 + 5);
    Database archivio = Database::apri(percorso);
    QList<db::DefinizioneTabella> dopo;
    for (const auto &nome : archivio.tabelle())
        dopo.append(archivio.tabella(nome));
    // Fields and indexes are compared table by table, in the order tabelle() returns them, so no
    // table was added, removed or altered.
    ASSERT_EQ(prima.size(), dopo.size());
    for (qsizetype i = 0; i < prima.size(); ++i) {
        EXPECT_EQ(prima.at(i).campi, dopo.at(i).campi);
        EXPECT_EQ(prima.at(i).indici, dopo.at(i).indici);
    }
}

TEST_F(Schema, MissingColumnsAreAddedAtTheEndAndExistingRowsKeepTheirValues)
{
    Database::crea(percorso).chiudi();
    // Both tables are created short, and each gets one row before the check runs.
    creaTabellaParziale(QStringLiteral("Configurazioni"), 32);  // without the eight captions
    creaTabellaParziale(QStringLiteral("TabellaMovimenti"), 9); // without Nascosto
    {
        Database archivio = Database::apri(percorso);
        archivio.esegui(QStringLiteral("INSERT INTO Configurazioni (RagSociale) VALUES (?)"),
                        {QStringLiteral("Ditta")});
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Descrizione) VALUES (?)"),
                        {QStringLiteral("vecchio")});
    }
    controllaTutto();

    Database archivio = Database::apri(percorso);
    const auto conf = archivio.tabella(QStringLiteral("Configurazioni"));
    // After the check the table matches the full definition, so the absent fields were appended
    // after the existing ones. The old row keeps RagSociale, and Avere reads Null on it.
    EXPECT_EQ(conf.campi, ControlloPerTabella(QStringLiteral("Configurazioni")).tabella.campi);
    db::Recordset c = archivio.apriTabella(QStringLiteral("Configurazioni"));
    EXPECT_EQ(c.campo(QStringLiteral("RagSociale")).toString(), QStringLiteral("Ditta"));
    EXPECT_TRUE(c.campo(QStringLiteral("Avere")).isNull());

    db::Recordset m = archivio.apriTabella(QStringLiteral("TabellaMovimenti"));
    // Nascosto reads false, not Null, on the row inserted before the field existed.
    EXPECT_EQ(m.campo(QStringLiteral("Nascosto")), QVariant(false));
}

TEST_F(Schema, ExistingDefinitionsAreNeverChanged)
{
    Database::crea(percorso).chiudi();
    {
        Database archivio = Database::apri(percorso);
        // Versione narrower than the program's own; Variabili without its key column.
        archivio.creaTabella(
            QStringLiteral("TabellaVersione"),
            DefinizioneCampo{QStringLiteral("Indice"), TipoCampo::Lungo, 0, true, false});
        archivio.aggiungiCampo(
            QStringLiteral("TabellaVersione"),
            DefinizioneCampo{QStringLiteral("Versione"), TipoCampo::Testo, 50, false, true});
        archivio.creaTabella(
            QStringLiteral("Variabili"),
            DefinizioneCampo{QStringLiteral("ValoreStringa"), TipoCampo::Testo, 200, false, true});
    }
    // Tables that already exist with a differing definition keep it. Versione stays 50 wide,
    // Variabili gets neither NomeVar nor an index, and the check still writes its done line.
    const QStringList righe = controllaTutto();
    EXPECT_TRUE(righe.contains(QStringLiteral("Controllo Variabili Effettuato")));

    Database archivio = Database::apri(percorso);
    EXPECT_EQ(archivio.tabella(QStringLiteral("TabellaVersione"))
                  .campo(QStringLiteral("Versione"))
                  ->dimensione,
              50);
    const auto variabili = archivio.tabella(QStringLiteral("Variabili"));
    EXPECT_FALSE(variabili.campo(QStringLiteral("NomeVar")).has_value());
    EXPECT_TRUE(variabili.indici.isEmpty());
}

TEST_F(Schema, DuplicateKeysLeaveTheKeyIndexOut)
{
    Database::crea(percorso).chiudi();
    // Variabili is given only its first two fields; the two keys inserted next differ only in
    // letter case.
    creaTabellaParziale(QStringLiteral("Variabili"), 2);
    {
        Database archivio = Database::apri(percorso);
        archivio.esegui(QStringLiteral("INSERT INTO Variabili (NomeVar, ValoreStringa) VALUES "
                                       "('Chiave', '1'), ('CHIAVE', '2')"));
    }
    // The keys clash, yet the check does not fail: it leaves the key index out and both rows stay.
    EXPECT_TRUE(controllaTutto().contains(QStringLiteral("Controllo Variabili Effettuato")));
    Database archivio = Database::apri(percorso);
    EXPECT_TRUE(archivio.tabella(QStringLiteral("Variabili")).indici.isEmpty());
    EXPECT_EQ(archivio.apriRecordset(QStringLiteral("SELECT * FROM Variabili")).conteggio(), 2);
}

TEST_F(Schema, AnArchiveThatCannotBeOpenedWritesNoDoneLine)
{
    scriviFile(percorso, QByteArrayLiteral("non sono un archivio"));
    QStringList righe;
    // Every check throws FormatoNonRiconosciuto, no check writes a line, and the file keeps the
    // bytes written into it.
    for (const auto &c : ControlliTabelle()) {
        try {
            ControllaTabella(c, percorso, [&](const QString &t) { righe.append(t); });
            ADD_FAILURE() << "opened a file that is not an archive";
        } catch (const ErroreDb &e) {
            EXPECT_EQ(e.numero(), NumeroErrore::FormatoNonRiconosciuto);
        }
    }
    EXPECT_TRUE(righe.isEmpty());
    EXPECT_EQ(leggiFile(percorso), QByteArrayLiteral("non sono un archivio"));
}

TEST_F(Schema, ListTableAllowsEqualRowsAndRefusesAnEmptyFirstColumn)
{
    creaArchivioCompleto(percorso);
    Database archivio = Database::apri(percorso);
    const QString inserisci = QStringLiteral(
        "INSERT INTO TabellaGenerica (Genere, Descrizione, Ordine) VALUES ('TIPO', 'CASSA', 1)");
    // The same row is inserted twice and both are kept, so no unique index spans these fields. An
    // empty text in the TabellaGenerica column raises StringaVuotaNonAmmessa.
    archivio.esegui(inserisci);
    archivio.esegui(inserisci);
    EXPECT_EQ(archivio.apriRecordset(QStringLiteral("SELECT * FROM TabellaGenerica")).conteggio(),
              2);
    try {
        archivio.esegui(
            QStringLiteral("INSERT INTO TabellaGenerica (TabellaGenerica) VALUES ('')"));
        ADD_FAILURE() << "empty text accepted";
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), NumeroErrore::StringaVuotaNonAmmessa);
    }
}

} // namespace
