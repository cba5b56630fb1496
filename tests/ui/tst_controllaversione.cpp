/*
 * Checks ControllaVersione against the version rows stored in an archive, with the program at
 * version 2.2.0. Each test gets a fresh, complete archive from init and writes version rows with
 * memorizzaVersione. It then calls ControllaVersione while MessaggiScriptati records the messages
 * it would show, and TerminazioneOsservata is active during the call. Results are read back from
 * the archive's TabellaVersione, the global VersioneArchivio and the field captions in the
 * settings. Other tests cover ColonneMancanti, which lists the columns an archive lacks, including
 * how it waits for an archive that another copy holds locked.
 */
#include "archive/SchemaArchivio.h"
#include "journal/ControllaVersione.h"
#include "settings/F_Configurazioni.h"
#include "shared/ArchivioScelto.h"
#include "shared/ControlloAccesso.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/StatoDelProcesso.h"
#include "support/TerminazioneOsservata.h"

#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Reads every stored version in Indice order, so the first entry is the row that ControllaVersione
// compares and rewrites; an archive with no rows gives an empty list.
QStringList versioniMemorizzate(const QString &percorso)
{
    QStringList versioni;
    db::Database archivio = db::Database::apri(percorso);
    db::Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT Versione FROM TabellaVersione ORDER BY Indice"));
    for (; !rs.eof(); rs.muoviSuccessivo())
        versioni.append(rs.campo(QStringLiteral("Versione")).toString());
    return versioni;
}

// An older program's archive whose movements table cannot be completed: the name is taken by
// a view, which no table check can alter.
void rendiMovimentiNonCompletabili(const QString &percorso)
{
    sqlite3 *c = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(percorso).constData(), &c), SQLITE_OK);
    QCOMPARE(sqlite3_exec(c,
                          "DROP TABLE TabellaMovimenti; CREATE VIEW TabellaMovimenti AS "
                          "SELECT 1 AS Indice",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(c);
}

// The information message expected after each successful upgrade;
// unAggiornamentoIncompletoNonScriveLaVersione checks that an incomplete upgrade does not show it.
const QString Aggiornato = QStringLiteral("E' stato eseguito un aggiornamento");

} // namespace

class TestControllaVersione : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        AzzeraStatoDelProcesso();
        // The counter gives each test, and each data row, its own file (Archivio1.mdb,
        // Archivio2.mdb, ...) in the folder kept for the whole run, so no archive carries rows
        // from an earlier test.
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio%1.mdb").arg(++n)));
        creaArchivioCompleto(PercorsoArchivio);
    }

    // One row per stored-version case: whether a version row is written and with what text, the
    // messages expected and whether the program ends. The last three columns are the stored
    // version and VersioneArchivio afterwards, and the Tipo caption, which stays empty unless the
    // upgrade writes the old captions.
    void confrontoDelleVersioni_data()
    {
        QTest::addColumn<bool>("conRiga");
        QTest::addColumn<QString>("memorizzata");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<bool>("termina");
        QTest::addColumn<QString>("versioneDopo");
        QTest::addColumn<QString>("versioneArchivioDopo");
        QTest::addColumn<QString>("nomeCampoTipo"); // the old captions for a number below 200

        // The %1 takes the stored version; this message is expected with a critical icon when the
        // archive is newer than the program, which then ends.
        const QString critico =
            QStringLiteral("Attenzione, la versione del database è più aggiornata rispetto a "
                           "quella del programma!\r\nEseguire l'aggiornamento del programma "
                           "(Versione Database: %1 Versione Programma: 2.2.0)");
        // Without a row, the program's own version is written and taken as the archive's, with no
        // message shown.
        QTest::newRow("no row") << false << QString() << QStringList() << false
                                << QStringLiteral("2.2.0") << QStringLiteral("2.2.0") << QString();
        // An older version is upgraded: the row becomes 2.2.0, the information message shows, and
        // VersioneArchivio stays empty.
        QTest::newRow("older") << true << QStringLiteral("2.1.9") << QStringList{Aggiornato}
                               << false << QStringLiteral("2.2.0") << QString() << QString();
        QTest::newRow("empty") << true << QString() << QStringList{Aggiornato} << false
                               << QStringLiteral("2.2.0") << QString() << QString();
        // The comma form still counts as an upgrade and yields the old caption Tipo, so it reads
        // as a version below 200.
        QTest::newRow("with a comma")
            << true << QStringLiteral("2,5") << QStringList{Aggiornato} << false
            << QStringLiteral("2.2.0") << QString() << QStringLiteral("Tipo");
        QTest::newRow("equal") << true << QStringLiteral("2.2.0") << QStringList() << false
                               << QStringLiteral("2.2.0") << QStringLiteral("2.2.0") << QString();
        // A newer archive is left as it is and ends the program. In the next row, 2.10.0 must also
        // count as newer than 2.2.0, so the parts are compared as numbers, not as text.
        QTest::newRow("newer") << true << QStringLiteral("2.3.0")
                               << QStringList{critico.arg(QStringLiteral("2.3.0"))} << true
                               << QStringLiteral("2.3.0") << QStringLiteral("2.3.0") << QString();
        QTest::newRow("newer by its digits")
            << true << QStringLiteral("2.10.0")
            << QStringList{critico.arg(QStringLiteral("2.10.0"))} << true
            << QStringLiteral("2.10.0") << QStringLiteral("2.10.0") << QString();
    }

    void confrontoDelleVersioni()
    {
        QFETCH(bool, conRiga);
        QFETCH(QString, memorizzata);
        QFETCH(QStringList, messaggi);
        QFETCH(bool, termina);
        QFETCH(QString, versioneDopo);
        QFETCH(QString, versioneArchivioDopo);
        QFETCH(QString, nomeCampoTipo);
        if (conRiga)
            memorizzaVersione(PercorsoArchivio, memorizzata);

        MessaggiScriptati scriptati;
        TerminazioneOsservata osservata;
        bool terminato = false;
        // A termination is expected to surface as ProgrammaTerminato while osservata is alive;
        // catching it lets the checks below run in both cases.
        try {
            ControllaVersione(VersioneProgramma);
        } catch (const ProgrammaTerminato &) {
            terminato = true;
        }

        QCOMPARE(scriptati.mostrati, messaggi);
        // The icon is compared only when a message was shown, since otherwise there is no last
        // message to look at.
        if (!messaggi.isEmpty())
            QCOMPARE(scriptati.ultimo.icona,
                     termina ? Messaggi::Icona::Critico : Messaggi::Icona::Informazione);
        QCOMPARE(terminato, termina);
        QCOMPARE(versioniMemorizzate(PercorsoArchivio), QStringList{versioneDopo});
        QCOMPARE(VersioneArchivio, versioneArchivioDopo);
        // Only an upgrade of a version that reads below 200 rewrites the captions.
        QCOMPARE(LeggiVariabile(Chiavi::NomeDeiCampi_Tipo), nomeCampoTipo);
    }

    // With two rows, only the first (2.1.0) decides. The second (9.9.9) would end the program if
    // it counted, yet only the upgrade message shows, and only the first row is rewritten.
    void soloIlPrimoRigoContaEVieneRiscritto()
    {
        memorizzaVersione(PercorsoArchivio, QStringLiteral("2.1.0"));
        memorizzaVersione(PercorsoArchivio, QStringLiteral("9.9.9"));
        MessaggiScriptati scriptati;
        ControllaVersione(VersioneProgramma);
        QCOMPARE(scriptati.mostrati, QStringList{Aggiornato});
        QCOMPARE(versioniMemorizzate(PercorsoArchivio),
                 (QStringList{QStringLiteral("2.2.0"), QStringLiteral("9.9.9")}));
    }

    // A stored 1.9.5 is below 200, so besides the upgrade all twelve caption settings get the old
    // texts, paired index by index with the keys below.
    void unArchivioPrimaDella200RiceveIVecchiNomiDeiCampi()
    {
        memorizzaVersione(PercorsoArchivio, QStringLiteral("1.9.5"));
        MessaggiScriptati scriptati;
        ControllaVersione(VersioneProgramma);
        QCOMPARE(scriptati.mostrati, QStringList{Aggiornato});
        const QStringList attesi{
            QStringLiteral("Data"),      QStringLiteral("Descrizione"), QStringLiteral("Tipo"),
            QStringLiteral("STORICO"),   QStringLiteral("Soggetto"),    QStringLiteral("STORICO"),
            QStringLiteral("Tipologia"), QStringLiteral("STORICO"),     QStringLiteral("Data Com."),
            QStringLiteral("N"),         QStringLiteral("Uscite"),      QStringLiteral("Entrate")};
        const QStringList chiavi{
            Chiavi::NomeDeiCampi_Data,           Chiavi::NomeDeiCampi_Descrizione,
            Chiavi::NomeDeiCampi_Tipo,           Chiavi::NomeDeiCampi_Combo_Tipo,
            Chiavi::NomeDeiCampi_Soggetto,       Chiavi::NomeDeiCampi_Combo_Soggetto,
            Chiavi::NomeDeiCampi_TipologiaConto, Chiavi::NomeDeiCampi_Combo_TipologiaConto,
            Chiavi::NomeDeiCampi_DataCompetenza, Chiavi::NomeDeiCampi_DataCompetenza_SN,
            Chiavi::NomeDeiCampi_Dare,           Chiavi::NomeDeiCampi_Avere};
        for (int i = 0; i < chiavi.size(); ++i)
            QCOMPARE(LeggiVariabile(chiavi.at(i)), attesi.at(i));
        QCOMPARE(VersioneArchivio, QString());
    }

    void unAggiornamentoIncompletoNonScriveLaVersione()
    {
        memorizzaVersione(PercorsoArchivio, QStringLiteral("2.1.9"));
        // A view now holds the movements table's name, so the upgrade cannot add its columns. The
        // next check makes sure the test does not pass on an archive that has nothing missing.
        rendiMovimentiNonCompletabili(PercorsoArchivio);
        QVERIFY(!ColonneMancanti(PercorsoArchivio).isEmpty());

        MessaggiScriptati scriptati;
        ControllaVersione(VersioneProgramma);

        // One message is shown, not the upgrade one, and the stored version is left at 2.1.9 so
        // the next start tries again.
        QCOMPARE(scriptati.mostrati.size(), 1);
        QVERIFY(!scriptati.mostrati.contains(Aggiornato));
        QCOMPARE(versioniMemorizzate(PercorsoArchivio), QStringList{QStringLiteral("2.1.9")});

        // Tried again at the next start, and the same again.
        ControllaVersione(VersioneProgramma);
        QCOMPARE(versioniMemorizzate(PercorsoArchivio), QStringList{QStringLiteral("2.1.9")});
    }

    void unArchivioCompletoNonHaColonneMancanti()
    {
        // A complete archive lacks nothing, while a path with no file lacks everything, including
        // TabellaMovimenti.Nascosto.
        QCOMPARE(ColonneMancanti(PercorsoArchivio), QStringList());
        QVERIFY(ColonneMancanti(dir.percorso(QStringLiteral("nessuno.mdb")))
                    .contains(QStringLiteral("TabellaMovimenti.Nascosto")));
    }

    void unArchivioOccupatoSiAttendeNonMancaDiColonne()
    {
        // Another copy compacts the archive for a moment: the check waits for it.
        db::BloccoArchivio compattazione;
        QCOMPARE(compattazione.prendi(PercorsoArchivio, db::BloccoArchivio::Modo::Esclusivo),
                 db::BloccoArchivio::Esito::Preso);
        // The release runs from a timer in this same thread, so it can only happen while
        // ColonneMancanti processes events during its wait. An empty result shows the columns were
        // read after the lock was released.
        QTimer::singleShot(200, [&] { compattazione.rilascia(); });
        QCOMPARE(ColonneMancanti(PercorsoArchivio), QStringList());
        PoliticaErrori::impostaContatore(0);
    }

    void cleanupTestCase() { F_Configurazioni::scarica(); }

private:
    // Holds every archive of the run; n numbers them in init.
    CartellaTemporanea dir;
    int n = 0;
};

CONTABRIO_QTEST_MAIN(TestControllaVersione)
#include "tst_controllaversione.moc"
