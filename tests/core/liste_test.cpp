#include "journal/IndiciMotore.h"
#include "journal/ListeRicerca.h"
#include "shared/db/Database.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"
#include "support/PausaSostituita.h"

#include <gtest/gtest.h>

namespace {

const QString Sep = SeparatoreLista;

class Liste : public ConArchivioDiProva {};

// The history, in Italian dictionary order ignoring letter case ("Èlite" among the E's):
// "Èlite" and "èlite" are one entry, the party of blanks is left out, the hidden movement's
// "Zeta" is in.
const QStringList StoricoTipo{"BANCA", "CASSA"};
const QStringList StoricoSoggetto{
    "Bianchi", QString::fromUtf8("Èlite"), "Immobiliare", "l'Osteria", "Rossi", "Verdi", "Zeta"};
const QStringList StoricoTipologia{"Affitti", "Apertura", "Spese", "Vendite"};

TEST_F(Liste, EachSourceForEachList)
{
    const struct {
        const char *nome;
        OrigineLista origine;
        QStringList tipo, soggetto, tipologia;
    } casi[] = {
        {"tabella", OrigineLista::Tabella, {"BANCA", "CASSA"}, {"Rossi", "Fornitore X"}, {}},
        {"storico", OrigineLista::Storico, StoricoTipo, StoricoSoggetto, StoricoTipologia},
        {"storico e tabella", OrigineLista::StoricoTabella,
         QStringList{"BANCA", "CASSA", Sep} + StoricoTipo,
         QStringList{"Rossi", "Fornitore X", Sep} + StoricoSoggetto,
         QStringList{Sep} + StoricoTipologia},
    };
    for (bool conIndici : {false, true}) {
        if (conIndici) {
            ASSERT_TRUE(AssicuraIndiciMotore(s_percorso));
        }
        for (const auto &c : casi) {
            const ListeRicerca l = CaricaListe(s_percorso, {c.origine, c.origine, c.origine});
            EXPECT_EQ(l.tipo.voci, c.tipo) << c.nome << conIndici;
            EXPECT_EQ(l.soggetto.voci, c.soggetto) << c.nome << conIndici;
            EXPECT_EQ(l.tipologiaConto.voci, c.tipologia) << c.nome << conIndici;
        }
    }
}

TEST_F(Liste, EachListReadsItsOwnSource)
{
    const ListeRicerca l = CaricaListe(
        s_percorso, {OrigineLista::Tabella, OrigineLista::StoricoTabella, OrigineLista::Storico});
    EXPECT_EQ(l.tipo.voci, (QStringList{"BANCA", "CASSA"}));
    EXPECT_EQ(l.soggetto.voci, QStringList({"Rossi", "Fornitore X", Sep}) + StoricoSoggetto);
    EXPECT_EQ(l.tipologiaConto.voci, StoricoTipologia);
    EXPECT_EQ(CaricaLista(s_percorso, CampoLista::Soggetto, OrigineLista::Tabella).voci,
              (QStringList{"Rossi", "Fornitore X"}));
}

// The lists are read beside the main thread, where nothing may wait: on a busy archive that read
// gives up, and the lists are read again on the main thread, which waits under the retry policy.
TEST_F(Liste, ABusyArchiveIsWaitedForUnderTheRetryPolicy)
{
    const OriginiListe tutte{OrigineLista::StoricoTabella, OrigineLista::StoricoTabella,
                             OrigineLista::StoricoTabella};
    const ListeRicerca libero = CaricaListe(s_percorso, tutte);
    BloccoScrittura altroUtente(s_percorso, BloccoScrittura::Modo::Esclusivo);
    ASSERT_TRUE(altroUtente.preso());
    const PausaSostituita pausa([&](int) { altroUtente.rilascia(); });
    const ListeRicerca atteso = CaricaListe(s_percorso, tutte);
    EXPECT_GE(pausa.pause(), 1);
    EXPECT_EQ(atteso.tipo.voci, libero.tipo.voci);
    EXPECT_EQ(atteso.soggetto.voci, libero.soggetto.voci);
    EXPECT_EQ(atteso.tipologiaConto.voci, libero.tipologiaConto.voci);
}

TEST(ListeArchivioNuovo, SeparatorOnlyWhenTheHistoryHasRows)
{
    CartellaTemporanea dir;
    const QString percorso = dir.percorso(QStringLiteral("Nuovo.mdb"));
    creaArchivioCompleto(percorso);
    db::Database archivio = db::Database::apri(percorso);
    archivio.esegui(QStringLiteral("INSERT INTO TabellaGenerica (TabellaGenerica, Genere, "
                                   "Descrizione, Ordine) VALUES ('TIPO', 'TIPO', 'CASSA', 1)"));
    const OriginiListe tutte{OrigineLista::StoricoTabella, OrigineLista::StoricoTabella,
                             OrigineLista::StoricoTabella};
    // No movement yet: the managed entries, no separator.
    ListeRicerca l = CaricaListe(percorso, tutte);
    EXPECT_EQ(l.tipo.voci, QStringList{"CASSA"});
    EXPECT_TRUE(l.soggetto.voci.isEmpty());

    // Values of blanks only: a party of blanks is passed over, so the separator ends its list;
    // the account lists every value its query gives, blanks included.
    archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Tipo, Soggetto) VALUES "
                                   "('2024-01-01', '  ', '   ')"));
    archivio.chiudi();
    l = CaricaListe(percorso, tutte);
    EXPECT_EQ(l.tipo.voci, (QStringList{"CASSA", Sep, "  "}));
    EXPECT_EQ(l.soggetto.voci, QStringList{Sep});
    EXPECT_TRUE(l.tipologiaConto.voci.isEmpty()); // Null is no value
}

// Over many movements a history is read in runs side by side, cut at values of the column: the
// runs together give the list the whole read gives, each value once however its letters are
// spelled, also at the cuts.
TEST(ListeArchivioGrande, ReadInRunsAsWhole)
{
    CartellaTemporanea dir;
    const QString percorso = dir.percorso(QStringLiteral("Grande.mdb"));
    creaArchivioCompleto(percorso);
    const QStringList valori{"rossi", "Rossi",   "ROSSI",   QString::fromUtf8("Èlite"),
                             "elite", "Bianchi", "bianchi", "Verdi",
                             "Zeta",  "Abete"};
    std::vector<db::Database::Comando> righe;
    // Few rows, but keys spread as over 400 000 movements: the read is cut into runs.
    for (int i = 0; i < 400; ++i) {
        const QString v = valori[i % valori.size()];
        righe.push_back({QStringLiteral("INSERT INTO TabellaMovimenti (Indice, Data, Tipo, "
                                        "Soggetto, TipologiaConto) VALUES (?, '2024-01-01', ?, "
                                        "?, ?)"),
                         {1 + i * 1000, v + QString::number(i % 3), v, v.toUpper()}});
    }
    db::Database archivio = db::Database::apri(percorso);
    archivio.eseguiTutte(righe);
    archivio.chiudi();
    const ListeRicerca inParti = CaricaListe(
        percorso, {OrigineLista::Storico, OrigineLista::Storico, OrigineLista::Storico});
    const auto intera = [&](CampoLista c) {
        return CaricaLista(percorso, c, OrigineLista::Storico).voci;
    };
    EXPECT_EQ(inParti.tipo.voci, intera(CampoLista::Tipo));
    EXPECT_EQ(inParti.soggetto.voci, intera(CampoLista::Soggetto));
    EXPECT_EQ(inParti.tipologiaConto.voci, intera(CampoLista::TipologiaConto));
    // Accents tell texts apart; letter case does not.
    EXPECT_EQ(inParti.soggetto.voci,
              (QStringList{"Abete", "Bianchi", "elite", QString::fromUtf8("Èlite"), "rossi",
                           "Verdi", "Zeta"}));
    EXPECT_EQ(inParti.tipo.voci.size(), 7 * 3);
}

// After a save a list is read again only when the saved value would add to its history.
TEST_F(Liste, ASavedValueIsNewOnlyWhenTheHistoryLacksIt)
{
    const ListeRicerca entrambe =
        CaricaListe(s_percorso, {OrigineLista::StoricoTabella, OrigineLista::StoricoTabella,
                                 OrigineLista::StoricoTabella});
    const ListeRicerca tabella = CaricaListe(
        s_percorso, {OrigineLista::Tabella, OrigineLista::Tabella, OrigineLista::Tabella});
    const ListeRicerca storico = CaricaListe(
        s_percorso, {OrigineLista::Storico, OrigineLista::Storico, OrigineLista::Storico});
    const struct {
        const char *nome;
        const ListaRicerca &lista;
        CampoLista campo;
        QString valore;
        bool nuovo;
    } casi[] = {
        {"usato", entrambe.soggetto, CampoLista::Soggetto, QStringLiteral("Verdi"), false},
        {"usato, altre maiuscole", entrambe.soggetto, CampoLista::Soggetto, QStringLiteral("VERDI"),
         false},
        {"usato, accentato", storico.soggetto, CampoLista::Soggetto, QString::fromUtf8("ÈLITE"),
         false},
        {"mai usato", entrambe.soggetto, CampoLista::Soggetto, QStringLiteral("Neri"), true},
        {"mai usato, dopo l'ultimo", storico.soggetto, CampoLista::Soggetto, QStringLiteral("Zzz"),
         true},
        {"mai usato, prima del primo", storico.tipologiaConto, CampoLista::TipologiaConto,
         QStringLiteral("Acconti"), true},
        // A managed entry nobody used yet still joins the history below the separator.
        {"solo nella tabella", entrambe.soggetto, CampoLista::Soggetto,
         QStringLiteral("Fornitore X"), true},
        {"lista senza storico", tabella.soggetto, CampoLista::Soggetto, QStringLiteral("Neri"),
         false},
        {"soggetto vuoto", entrambe.soggetto, CampoLista::Soggetto, QString(), false},
        {"soggetto di spazi", entrambe.soggetto, CampoLista::Soggetto, QStringLiteral("   "),
         false},
        {"conto di spazi", entrambe.tipo, CampoLista::Tipo, QStringLiteral("  "), true},
        {"conto vuoto", entrambe.tipo, CampoLista::Tipo, QString(), false},
        {"il separatore come conto", entrambe.tipo, CampoLista::Tipo, Sep, true},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ValoreNuovoPerLista(c.lista, c.campo, c.valore), c.nuovo) << c.nome;
}

TEST(ListeOrigine, TextsOfTheSetting)
{
    EXPECT_EQ(OrigineDaTesto(QStringLiteral("S")), OrigineLista::Storico);
    EXPECT_EQ(OrigineDaTesto(QStringLiteral("S+T")), OrigineLista::StoricoTabella);
    EXPECT_EQ(OrigineDaTesto(QStringLiteral("T")), OrigineLista::Tabella);
}

} // namespace
