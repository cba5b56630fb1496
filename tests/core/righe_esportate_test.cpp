#include "journal/FormatiGriglia.h"
#include "journal/IndiciMotore.h"
#include "journal/ModelloGriglia.h"
#include "journal/RigheEsportate.h"
#include "shared/Importi.h"
#include "shared/TestiData.h"
#include "shared/db/Database.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using M = ModelloGriglia;

// A cell as the grid would write it: the export's values must read as the grid's texts.
QString comeTesto(const CellaEsportata &cella)
{
    if (const auto *importo = std::get_if<double>(&cella))
        return FormattaImporto(*importo);
    if (const auto *giorno = std::get_if<QDate>(&cella))
        return TestoDaData(*giorno);
    return std::get<QString>(cella);
}

// The journal of every journal test and enough plain movements after it for several blocks
// of the export's reads; each test has its own, as one deletes a movement.
class RigheEsportate : public ::testing::Test {
protected:
    void SetUp() override
    {
        percorso = dir.percorso(QStringLiteral("Prova.mdb"));
        creaArchivioDiProva(percorso);
        aggiungiMovimentiInSerie(percorso, 1300);
        AssicuraIndiciMotore(percorso);
        StatoFiltro tutti;
        tutti.visibilita = Visibilita::Tutti;
        modello.impostaNomiCampi({"Data", "Descrizione", "Conto", "Soggetto", "Tipologia",
                                  "Competenza", "USCITE", "ENTRATE"});
        modello.impostaCompetenzaAttiva(true);
        ASSERT_TRUE(modello.aggiorna(percorso, tutti));
    }

    CartellaTemporanea dir;
    QString percorso;
    ModelloGriglia modello;
};

TEST_F(RigheEsportate, EveryRowHasTheGridsValuesWithTheirTypes)
{
    const SorgenteRighe sorgente = RigheDellaGriglia(modello);
    ASSERT_EQ(sorgente.righe, 1314);
    const RigaEsportata intestazione = sorgente.riga(0);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(std::get<QString>(intestazione[std::size_t(c)]),
                  modello.headerData(M::ColData + c, Qt::Horizontal).toString());
    for (int r = 1; r < sorgente.righe; ++r) {
        const RigaEsportata riga = sorgente.riga(r);
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(comeTesto(riga[std::size_t(c)]), modello.testo(r - 1, M::ColData + c))
                << "row " << r << " column " << c;
        // Dates and amounts are never texts; a blank is the empty text.
        for (const int c : {0, 5, 6, 7}) {
            const auto *testo = std::get_if<QString>(&riga[std::size_t(c)]);
            ASSERT_TRUE(!testo || testo->isEmpty()) << "row " << r << " column " << c;
        }
    }
}

TEST_F(RigheEsportate, AmountsShowingZeroAndMissingDatesAreBlank)
{
    const SorgenteRighe sorgente = RigheDellaGriglia(modello);
    const auto riga = [&](qint32 chiave) { return sorgente.riga(modello.rigaDi(chiave) + 1); };
    const CellaEsportata vuota{QString()};
    // 8: an expense of 0.003 shows as nothing; a competence date.
    EXPECT_EQ(riga(8)[6], vuota);
    EXPECT_EQ(riga(8)[5], CellaEsportata(QDate(2025, 1, 15)));
    // 9: a Null expense; 6: a negative one.
    EXPECT_EQ(riga(9)[6], vuota);
    EXPECT_EQ(riga(9)[7], CellaEsportata(99.99));
    EXPECT_EQ(riga(6)[6], CellaEsportata(-20.0));
    EXPECT_EQ(riga(6)[5], vuota);
    EXPECT_EQ(riga(6)[0], CellaEsportata(QDate(2024, 3, 15)));
}

TEST_F(RigheEsportate, AMovementDeletedSinceTheRefreshIsABlankRow)
{
    const int r = 900; // in the second block of the export's reads
    const qint32 chiave = modello.chiave(r);
    db::Database archivio = db::Database::apri(percorso);
    archivio.esegui(QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice = ?"), {chiave});
    archivio.chiudi();
    const SorgenteRighe sorgente = RigheDellaGriglia(modello);
    RigaEsportata vuota;
    vuota.fill(QString());
    EXPECT_EQ(sorgente.riga(r + 1), vuota);
    EXPECT_EQ(comeTesto(sorgente.riga(r + 2)[1]), modello.testo(r + 1, M::ColDescrizione));
}

TEST(ImportoGriglia, IsTheNumberTheGridsTextShows)
{
    std::vector<double> valori = {0,           0.001,        0.004,        0.005,
                                  -0.005,      0.125,        0.375,        0.625,
                                  -0.125,      1.005,        2.675,        80.25,
                                  -20,         1234.5,       123456.785,   1e9 + 0.005,
                                  21474836.47, 21474836.475, 21474836.485, 99999999999.995,
                                  1e15 + 0.5,  1e20,         -1e20,        5e-324};
    // Every thousandth over a few units, with its neighbours on either side.
    for (int i = -3000; i <= 3000; ++i)
        for (const double d : {-1.0, 0.0, 1.0})
            valori.push_back(std::nextafter(i / 1000.0, d * 1e9));
    for (const double v : valori) {
        const QString testo = TestoImportoGriglia(v);
        const std::optional<double> numero = ImportoGriglia(v);
        ASSERT_EQ(numero.has_value(), !testo.isEmpty()) << v;
        if (numero) {
            ASSERT_EQ(*numero, ConvertiInImporto(testo)) << v;
        }
    }
    EXPECT_FALSE(ImportoGriglia(QVariant()).has_value());
    EXPECT_FALSE(ImportoGriglia(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(ImportoGriglia(std::numeric_limits<double>::infinity()).has_value());
}

} // namespace
