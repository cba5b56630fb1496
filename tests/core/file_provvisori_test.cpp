// The one way the program writes a file before it takes its final name, and what is left of it
// when a copy of the program is stopped half way.

#include "shared/db/ErroreDb.h"
#include "shared/db/FileProvvisorio.h"
#include "support/ArchivioTemporaneo.h"
#include "support/ProvvisorioAltrui.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(FileProvvisorio, LeftoversGoOnceTheirCopyHasEndedAndNobodyWroteThemForAnHour)
{
    CartellaTemporanea dir;
    const QString finale = dir.percorso(QStringLiteral("05.03.2024.xlsx"));
    ProvvisorioAltrui vecchia(finale);
    vecchia.uccidi();
    ASSERT_TRUE(invecchia(vecchia.percorso()));
    ProvvisorioAltrui recente(finale); // may be another computer's, still writing
    recente.uccidi();
    ProvvisorioAltrui vivente(finale);
    ASSERT_TRUE(invecchia(vivente.percorso()));
    // A user's files whose names come close.
    const QStringList propri = {QStringLiteral(".05.03.2024.xlsx.contabrio-4194304"),
                                QStringLiteral(".05.03.2024.xlsx.contabrio-4194304-abc"),
                                QStringLiteral("05.03.2024.xlsx.contabrio-4194304-abcdef"),
                                QStringLiteral(".05.03.2024.xlsx.4194304.tmp"),
                                QStringLiteral(".~05.03.2024.xlsx.tmp")};
    for (const QString &nome : propri) {
        scriviFile(dir.percorso(nome), "dell'utente");
        ASSERT_TRUE(invecchia(dir.percorso(nome)));
    }
    const auto nome = [](const QString &percorso) { return QFileInfo(percorso).fileName(); };

    db::rimuoviProvvisoriAbbandonati(dir.cartella());
    QStringList attesi = propri + QStringList{nome(recente.percorso()), nome(vivente.percorso())};
    attesi.sort();
    EXPECT_EQ(fileNellaCartella(dir.cartella()), attesi);

    // Under the archive's exclusive lock no other computer writes: no hour to wait.
    db::rimuoviProvvisoriAbbandonati(dir.cartella(), nome(finale), std::chrono::seconds(0));
    attesi.removeOne(nome(recente.percorso()));
    EXPECT_EQ(fileNellaCartella(dir.cartella()), attesi);
}

TEST(FileProvvisorio, TwoWritersOfOneFileHaveAFileEachAndTheLastWholeOneStays)
{
    CartellaTemporanea dir;
    const QString finale = dir.percorso(QStringLiteral("Contabrio.inf"));
    scriviFile(finale, "prima");
    impostaPermessi(finale, 0640);
    {
        db::FileProvvisorio primo(finale);
        db::FileProvvisorio secondo(finale);
        EXPECT_NE(primo.percorso(), secondo.percorso());
        primo.scrivi("primo");
        secondo.scrivi("secondo");
        secondo.mettiAlPosto(db::FileProvvisorio::Modo::Sostituisci);
        EXPECT_EQ(leggiFile(finale), QByteArray("secondo"));
        try {
            primo.mettiAlPosto(db::FileProvvisorio::Modo::NonSostituire);
            ADD_FAILURE() << "put over an existing file";
        } catch (const ErroreDb &e) {
            EXPECT_EQ(e.numero(), NumeroErrore::DatabaseEsistente);
        }
    }
    EXPECT_EQ(leggiFile(finale), QByteArray("secondo"));
    EXPECT_EQ(fileNellaCartella(dir.cartella()), QStringList{QStringLiteral("Contabrio.inf")});
    EXPECT_EQ(permessi(finale), mode_t(0640)); // the replaced file's permissions
}

} // namespace
