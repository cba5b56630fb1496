// Hiding, showing and deleting chosen movements, and the hide and show buttons' states.

#include "journal/MovimentiMarcati.h"
#include "journal/PulsantiVisibilita.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"
#include "support/PausaSostituita.h"
#include "support/StatoDelProcesso.h"
#include "support/TentativiEsauriti.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// The button states -----------------------------------------------------------------------------

enum class Caricato { Nessuno, Visibile, Nascosto, Multipla };

// One row of the button table: the view mode, what is loaded, whether hide and show should be
// enabled, and the exact mode caption expected.
struct CasoPulsanti {
    const char *nome;
    Visibilita modo;
    // Nessuno is nothing loaded, Visibile and Nascosto are one loaded movement in that state, and
    // Multipla is several chosen movements.
    Caricato caricato;
    bool nascondi;
    bool visualizza;
    const char *testoModo;
};

// Google Test calls this overload to print a parameter in failure messages, so a failing case
// shows only its name instead of the struct's raw bytes.
void PrintTo(const CasoPulsanti &c, std::ostream *os)
{
    *os << c.nome;
}

class StatiDeiPulsanti : public ::testing::TestWithParam<CasoPulsanti> {};

// Turns the case into the arguments PulsantiVisibilita takes: the multiple flag, a movement key
// and a hidden value. The warning and both captions depend only on the multiple flag: plural
// wording when several are chosen, singular otherwise.
TEST_P(StatiDeiPulsanti, FollowTheModeAndTheLoadedMovement)
{
    const CasoPulsanti &c = GetParam();
    const bool multipla = c.caricato == Caricato::Multipla;
    // A nonzero key stands for one loaded movement; 0 is used both when nothing is loaded and when
    // several are chosen.
    const double indice =
        c.caricato == Caricato::Visibile || c.caricato == Caricato::Nascosto ? 7 : 0;
    // -1 marks the loaded movement as hidden, 0 as visible or absent.
    const double nascosto = c.caricato == Caricato::Nascosto ? -1 : 0;
    const StatoPulsantiVisibilita s = PulsantiVisibilita(c.modo, multipla, indice, nascosto);
    EXPECT_EQ(s.nascondiAbilitato, c.nascondi);
    EXPECT_EQ(s.visualizzaAbilitato, c.visualizza);
    EXPECT_EQ(s.testoModo, QString::fromLatin1(c.testoModo));
    EXPECT_EQ(s.avvisoSelezioneMultipla, multipla);
    EXPECT_EQ(s.didascaliaNascondi, multipla
                                        ? QStringLiteral("Imposta i movimenti come nascosti")
                                        : QStringLiteral("Imposta il movimento come nascosto"));
    EXPECT_EQ(s.didascaliaVisualizza, multipla
                                          ? QStringLiteral("Imposta i movimenti come visibili")
                                          : QStringLiteral("Imposta il movimento come visibile"));
}

// The captions have two blanks between words, and the comparison is exact, so the spacing is part
// of the expected text.
constexpr const char *TestoVisibili = "MOVIMENTI  VISIBILI";
constexpr const char *TestoNascosti = "MOVIMENTI  NASCOSTI";
constexpr const char *TestoTutti = "MOVIMENTI  VISIBILI  E  NASCOSTI";

// Read across the table, Visibili can only enable hide and Nascosti only show, while in Tutti the
// loaded movement's state picks the button. Nothing loaded disables both, and several chosen in
// Tutti enables both. The last argument names each instance after its nome.
INSTANTIATE_TEST_SUITE_P(
    Matrice, StatiDeiPulsanti,
    ::testing::Values(
        CasoPulsanti{"VisibleLoaded", Visibilita::Visibili, Caricato::Visibile, true, false,
                     TestoVisibili},
        CasoPulsanti{"VisibleNone", Visibilita::Visibili, Caricato::Nessuno, false, false,
                     TestoVisibili},
        CasoPulsanti{"VisibleMulti", Visibilita::Visibili, Caricato::Multipla, true, false,
                     TestoVisibili},
        CasoPulsanti{"HiddenLoaded", Visibilita::Nascosti, Caricato::Nascosto, false, true,
                     TestoNascosti},
        CasoPulsanti{"HiddenNone", Visibilita::Nascosti, Caricato::Nessuno, false, false,
                     TestoNascosti},
        CasoPulsanti{"HiddenMulti", Visibilita::Nascosti, Caricato::Multipla, false, true,
                     TestoNascosti},
        CasoPulsanti{"AllVisibleLoaded", Visibilita::Tutti, Caricato::Visibile, true, false,
                     TestoTutti},
        CasoPulsanti{"AllHiddenLoaded", Visibilita::Tutti, Caricato::Nascosto, false, true,
                     TestoTutti},
        CasoPulsanti{"AllNone", Visibilita::Tutti, Caricato::Nessuno, false, false, TestoTutti},
        CasoPulsanti{"AllMulti", Visibilita::Tutti, Caricato::Multipla, true, true, TestoTutti}),
    [](const auto &p) { return std::string(p.param.nome); });

// The first argument picks the hidden or visible wording, and the second picks singular or plural.
// So (true, false) asks about hiding one movement and (false, true) about showing several.
TEST(TestiMarcati, TheHideAndShowQuestions)
{
    EXPECT_EQ(TestiMarcati::DomandaVisibilita(true, false),
              QStringLiteral("Questa operazione imposterà lo stato nascosto sul movimento "
                             "selezionato, continuare?"));
    EXPECT_EQ(TestiMarcati::DomandaVisibilita(false, true),
              QStringLiteral("Questa operazione imposterà lo stato visibile sui movimenti "
                             "selezionati, continuare?"));
}

// The writes ----------------------------------------------------------------------------------

// Every movement's hidden flag, by key.
std::map<qint32, bool> stati(const QString &percorso)
{
    // Maps each movement's key to its hidden flag, taking any nonzero Nascosto as hidden.
    std::map<qint32, bool> s;
    db::Database archivio = db::Database::apri(percorso);
    db::Recordset rs =
        archivio.apriRecordset(QStringLiteral("SELECT Indice, Nascosto FROM TabellaMovimenti"));
    for (; !rs.eof(); rs.muoviSuccessivo())
        s[qint32(rs.campo(QStringLiteral("Indice")).toInt())] =
            rs.campo(QStringLiteral("Nascosto")).toInt() != 0;
    archivio.chiudi();
    return s;
}

// Each test starts from a new sample archive topped up to the 2500 movements that the count checks
// below expect. Process state is reset before and after, so nothing one test leaves behind reaches
// the next.
class Scritture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraStatoDelProcesso();
        m_percorso = m_dir.percorso(QStringLiteral("Marcati.mdb"));
        creaArchivioDiProva(m_percorso);
        aggiungiMovimentiInSerie(m_percorso, 2500 - 13);
    }
    void TearDown() override { AzzeraStatoDelProcesso(); }

    // Keys 1 to n, and a few no movement has.
    static std::vector<qint32> chiavi(int n)
    {
        // Keys 99999, 0 and -3 match no movement. Since the write counts below equal n, keys
        // without a movement are neither counted nor treated as a failure.
        std::vector<qint32> k{99999, 0, -3};
        for (int i = 1; i <= n; ++i)
            k.push_back(i);
        return k;
    }

    // A rule in the archive that refuses any write on movement `chiave`: the batch holding it
    // fails as a whole.
    void rifiutaScrittureSu(qint32 chiave)
    {
        // Refuses both UPDATE and DELETE on the given key, so the same rule stops hiding and
        // deleting alike.
        db::Database archivio = db::Database::apri(m_percorso);
        for (const char *evento : {"UPDATE", "DELETE"})
            archivio.esegui(QStringLiteral("CREATE TRIGGER rifiuta_%1 BEFORE %1 ON "
                                           "TabellaMovimenti WHEN OLD.Indice = %2 BEGIN SELECT "
                                           "RAISE(ABORT, 'rifiutato'); END")
                                .arg(QLatin1String(evento))
                                .arg(chiave));
        archivio.chiudi();
    }

    CartellaTemporanea m_dir;
    QString m_percorso;
};

// 2100 keys span more than one batch, and every movement above 2100 must keep its earlier flag.
// The second write shows 7 and 12 again while 11, hidden by the first write, stays hidden; 2400 is
// counted among the three writes.
TEST_F(Scritture, HidingAndShowingChangeExactlyTheChosenMovements)
{
    const auto prima = stati(m_percorso);
    const EsitoScrittura nascosti = ImpostaNascosto(m_percorso, chiavi(2100), true);
    EXPECT_TRUE(nascosti.completa());
    EXPECT_EQ(nascosti.scritti, 2100);
    auto dopo = stati(m_percorso);
    for (const auto &[k, nascosto] : dopo)
        EXPECT_EQ(nascosto, k <= 2100 ? true : prima.at(k)) << k;

    const EsitoScrittura visibili = ImpostaNascosto(m_percorso, {7, 12, 2400}, false);
    EXPECT_TRUE(visibili.completa());
    EXPECT_EQ(visibili.scritti, 3);
    dopo = stati(m_percorso);
    EXPECT_FALSE(dopo.at(7));
    EXPECT_FALSE(dopo.at(12));
    EXPECT_TRUE(dopo.at(11));
}

// Deleting keys 1 to 1500 leaves 1000 of the 2500, the lowest now 1501. PresenzaMovimento tells a
// deleted key (Assente) from a kept one (Presente).
TEST_F(Scritture, DeletingRemovesExactlyTheChosenMovements)
{
    const EsitoScrittura esito = CancellaMovimenti(m_percorso, chiavi(1500));
    EXPECT_TRUE(esito.completa());
    EXPECT_EQ(esito.scritti, 1500);
    const auto dopo = stati(m_percorso);
    EXPECT_EQ(dopo.size(), 1000u);
    EXPECT_EQ(dopo.begin()->first, 1501);
    EXPECT_EQ(PresenzaMovimento(m_percorso, 1500), Presenza::Assente);
    EXPECT_EQ(PresenzaMovimento(m_percorso, 1501), Presenza::Presente);
}

// With key 1500 refused, the first batch is written and counted, the second is rolled back whole,
// and nothing after it is written. So exactly keys up to RigheLotto end up hidden and then
// deleted, and 2500 - RigheLotto movements remain.
TEST_F(Scritture, ABatchThatFailsIsWrittenNotAtAllAndEndsTheWork)
{
    // Keys 1 to 2500 in batches of 1000: the refused key sits in the second batch.
    rifiutaScrittureSu(1500);
    std::vector<qint32> tutte;
    for (qint32 k = 1; k <= 2500; ++k)
        tutte.push_back(k);
    const EsitoScrittura nascosti = ImpostaNascosto(m_percorso, tutte, true);
    ASSERT_FALSE(nascosti.completa());
    EXPECT_EQ(nascosti.scritti, RigheLotto);
    const auto dopo = stati(m_percorso);
    for (const auto &[k, nascosto] : dopo)
        EXPECT_EQ(nascosto, k <= RigheLotto) << k;

    const EsitoScrittura cancellati = CancellaMovimenti(m_percorso, tutte);
    ASSERT_FALSE(cancellati.completa());
    EXPECT_EQ(cancellati.scritti, RigheLotto);
    EXPECT_EQ(stati(m_percorso).size(), size_t(2500 - RigheLotto));
}

TEST_F(Scritture, AnArchiveHeldByAnotherCopyIsReportedAndNothingIsWritten)
{
    // Another copy holds the archive exclusively, retries are switched off, and the pause counter
    // must stay at 0, so no attempt waits. The delete writes nothing, and the presence check
    // reports NonLetta with an error instead of a wrong Assente.
    BloccoScrittura altraCopia(m_percorso, BloccoScrittura::Modo::Esclusivo);
    ASSERT_TRUE(altraCopia.preso());
    const TentativiEsauriti senzaRitentativi;
    const PausaSostituita pause; // each retry waits one pause first
    const EsitoScrittura esito = CancellaMovimenti(m_percorso, {1, 2, 3});
    std::optional<ErroreDb> errore;
    const Presenza presenza = PresenzaMovimento(m_percorso, 1, &errore);
    // Released before the checks so that stati can open the archive and count all 2500 rows.
    altraCopia.rilascia();
    EXPECT_EQ(pause.pause(), 0);
    EXPECT_FALSE(esito.completa());
    EXPECT_EQ(esito.scritti, 0);
    EXPECT_EQ(presenza, Presenza::NonLetta);
    EXPECT_TRUE(errore.has_value());
    EXPECT_EQ(stati(m_percorso).size(), 2500u);
}

} // namespace
