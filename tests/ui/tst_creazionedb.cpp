/*
 * Drives the F_CreazioneDB form, a single instance kept for the whole run, through archive
 * creation. It checks the form's log, the archive it builds and the path it settles on.
 * CreaDB_Click creates or checks the tables and adds one numbered log row per step;
 * InserimentoParametriBaseSoloPrimaVolta_Click then fills the starting list entries and caption
 * settings. Since the form and its log outlive each test, every test notes the log size first and
 * looks only at the rows added after it. HOME points at a temporary folder, so each test can
 * create or remove the default archive under Documents.
 */
#include "app/F_CreazioneDB.h"
#include "shared/ArchivioScelto.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/MainDiProva.h"
#include "support/StatoDelProcesso.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The done lines of a first creation, in the order they are logged, without their number prefix.
const QStringList RigheFatte{
    QStringLiteral("Controllo Tabella Configurazioni Effettuato"),
    QStringLiteral("Controllo Tabella Versione Effettuato"),
    QStringLiteral("Controllo Tabella Stampa Effettuato"),
    QStringLiteral("Controllo Tabella Stampa2 Effettuato"),
    QStringLiteral("Controllo Variabili Effettuato"),
    QStringLiteral("Controllo Tabella Anagrafiche Effettuato"),
    QStringLiteral("Controllo Tabella Movimenti Effettuato"),
    QStringLiteral("Controllo Tabella Generica Effettuato"),
};

// Every table's definition and rows, as text, to compare an archive before and after.
QStringList contenuto(const QString &percorso)
{
    // Each table contributes its name, then one line per field with its name, its type as a number
    // and its size, then one line per index. It ends with one line per row, the values joined by
    // '|'. Any change to a definition or a value therefore changes the list.
    QStringList righe;
    db::Database archivio = db::Database::apri(percorso);
    for (const QString &nome : archivio.tabelle()) {
        const auto def = archivio.tabella(nome);
        righe.append(nome);
        for (const auto &c : def.campi)
            righe.append(
                QStringLiteral("  %1 %2 %3").arg(c.nome).arg(int(c.tipo)).arg(c.dimensione));
        for (const auto &i : def.indici)
            righe.append(QStringLiteral("  indice %1 %2").arg(i.nome, i.campo));
        db::Recordset rs = archivio.apriRecordset(QStringLiteral("SELECT * FROM ") + nome);
        for (; !rs.eof(); rs.muoviSuccessivo()) {
            QStringList valori;
            for (const QString &campo : rs.nomiCampi())
                valori.append(rs.campo(campo).toString());
            righe.append(QStringLiteral("  | ") + valori.join(QLatin1Char('|')));
        }
    }
    return righe;
}

// The log rows added since `prima`, without their "n.<number> " prefix.
QStringList testiDopo(const QStringList &registro, qsizetype prima)
{
    // Built once; it strips a prefix such as "n.12 ", so "n.12 Controllo Variabili Effettuato"
    // becomes "Controllo Variabili Effettuato".
    static const QRegularExpression numero(QStringLiteral("^n\\.\\d+ "));
    QStringList testi;
    // r is a copy, since remove edits the string in place and the log passed in must stay as it
    // is.
    for (QString r : registro.mid(prima))
        testi.append(r.remove(numero));
    return testi;
}

} // namespace

class TestCreazioneDB : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Documents, where the default archive lives, under a home of the test's own.
        qputenv("HOME", casa.cartella().toLocal8Bit());
        // Configuration lookups resolve under the same temporary home.
        qputenv("XDG_CONFIG_HOME", casa.percorso(QStringLiteral(".config")).toLocal8Bit());
    }

    void init()
    {
        AzzeraStatoDelProcesso();
        // The default archive folder is removed before each test, so it exists only where a test
        // makes it; laRicadutaAvvieneUnaSolaVolta relies on its absence.
        QDir(casa.percorso(QStringLiteral("Documents"))).removeRecursively();
    }

    void unNuovoArchivio()
    {
        CartellaTemporanea dir;
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio.mdb")));
        F_CreazioneDB &f = F_CreazioneDB::istanza();
        const qsizetype prima = f.righeRegistro().size();
        // The step counter equals the number of log rows, so the next row is numbered prima + 1.
        QCOMPARE(f.ContatorePassi(), int(prima));

        f.CreaDB_Click();
        f.InserimentoParametriBaseSoloPrimaVolta_Click();

        QStringList attese;
        for (int i = 0; i < RigheFatte.size(); ++i)
            attese.append(QStringLiteral("n.%1 %2").arg(prima + i + 1).arg(RigheFatte.at(i)));
        QCOMPARE(f.righeRegistro().mid(prima), attese);
        // The line shows COMANDO ESEGUITO at the end, though that text is not added to the log.
        QCOMPARE(f.findChild<QLineEdit *>(QStringLiteral("riga"))->text(),
                 QStringLiteral("COMANDO ESEGUITO"));
        QCOMPARE(PercorsoArchivio, dir.percorso(QStringLiteral("Archivio.mdb")));

        db::Database archivio = db::Database::apri(PercorsoArchivio);
        QCOMPARE(archivio.tabelle().size(), 8);
        db::Recordset voci = archivio.apriRecordset(
            QStringLiteral("SELECT Genere, Descrizione, Ordine, TabellaGenerica, Colore FROM "
                           "TabellaGenerica ORDER BY rowid"));
        const QStringList attesi{QStringLiteral("CASSA"), QStringLiteral("BANCA"),
                                 QStringLiteral("FUORI CASSA")};
        // The base parameters add three TIPO entries, ordered 0, 1, 2 by rowid, with
        // TabellaGenerica and Colore left null.
        QCOMPARE(voci.conteggio(), 3);
        for (int i = 0; i < 3; ++i, voci.muoviSuccessivo()) {
            QCOMPARE(voci.campo(QStringLiteral("Genere")).toString(), QStringLiteral("TIPO"));
            QCOMPARE(voci.campo(QStringLiteral("Descrizione")).toString(), attesi.at(i));
            QCOMPARE(voci.campo(QStringLiteral("Ordine")).toInt(), i);
            QVERIFY(voci.campo(QStringLiteral("TabellaGenerica")).isNull());
            QVERIFY(voci.campo(QStringLiteral("Colore")).isNull());
        }
        archivio.chiudi();

        const QList<std::pair<QString, QString>> impostazioni{
            {QStringLiteral("NomeDeiCampi_Data"), QStringLiteral("Data")},
            {QStringLiteral("NomeDeiCampi_Descrizione"), QStringLiteral("Descrizione")},
            {QStringLiteral("NomeDeiCampi_Tipo"), QStringLiteral("Conto")},
            {QStringLiteral("NomeDeiCampi_Combo_Tipo"), QStringLiteral("STORICO+TABELLA")},
            {QStringLiteral("NomeDeiCampi_Soggetto"), QStringLiteral("Soggetto")},
            {QStringLiteral("NomeDeiCampi_Combo_Soggetto"), QStringLiteral("STORICO")},
            {QStringLiteral("NomeDeiCampi_TipologiaConto"), QStringLiteral("Causale")},
            {QStringLiteral("NomeDeiCampi_Combo_TipologiaConto"), QStringLiteral("STORICO")},
            {QStringLiteral("NomeDeiCampi_DataCompetenza"), QStringLiteral("Data Com.")},
            {QStringLiteral("NomeDeiCampi_DataCompetenza_SN"), QStringLiteral("N")},
            {QStringLiteral("NomeDeiCampi_Dare"), QStringLiteral("Dare")},
            {QStringLiteral("NomeDeiCampi_Avere"), QStringLiteral("Avere")},
        };
        // The twelve caption settings with their starting texts; the Variabili count below shows
        // that no other variable was stored there.
        for (const auto &[chiave, valore] : impostazioni)
            QCOMPARE(LeggiVariabile(chiave), valore);
        QCOMPARE(db::Database::apri(PercorsoArchivio)
                     .apriRecordset(QStringLiteral("SELECT NomeVar FROM Variabili"))
                     .conteggio(),
                 12);
    }

    void unaSecondaEsecuzioneNonCambiaNulla()
    {
        CartellaTemporanea dir;
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio.mdb")));
        F_CreazioneDB &f = F_CreazioneDB::istanza();
        f.CreaDB_Click();
        f.InserimentoParametriBaseSoloPrimaVolta_Click();
        const QStringList prima = contenuto(PercorsoArchivio);
        const int ultimoNumero = f.ContatorePassi();

        // A second creation on the same archive must leave every table and row as it was.
        f.CreaDB_Click();

        QCOMPARE(contenuto(PercorsoArchivio), prima);
        const QStringList registro = f.righeRegistro();
        // Numbering continues from the first run. The counter equalled the log size, so the first
        // new row sits at that index and carries the next number.
        QVERIFY(
            registro.at(ultimoNumero).startsWith(QStringLiteral("n.%1 ").arg(ultimoNumero + 1)));
        QCOMPARE(f.ContatorePassi(), int(registro.size()));
        // Seven silent done lines, then the list table's refused steps before its own line.
        const QStringList testi = testiDopo(registro, ultimoNumero);
        QCOMPARE(testi.mid(0, 7), RigheFatte.mid(0, 7));
        QCOMPARE(testi.last(), RigheFatte.last());
        QVERIFY(testi.size() > 8);
        // No row repeats the one before it, since the log skips a text equal to the previous one.
        for (qsizetype i = 1; i < testi.size(); ++i)
            QVERIFY2(testi.at(i) != testi.at(i - 1), qPrintable(testi.at(i)));
        QVERIFY(!testi.contains(QStringLiteral("COMANDO ESEGUITO")));
    }

    // With the default folder present and the chosen folder missing, creation moves to the default
    // archive path and logs all eight done lines there. The missing folder is not created.
    void unaCartellaCheNonEsisteRicadeSullArchivioPredefinito()
    {
        CartellaTemporanea dir;
        QVERIFY(QDir().mkpath(casa.percorso(QStringLiteral("Documents/Archivi Contabrio"))));
        ScegliArchivio(dir.percorso(QStringLiteral("manca/Archivio.mdb")));
        F_CreazioneDB &f = F_CreazioneDB::istanza();
        const qsizetype prima = f.righeRegistro().size();

        f.CreaDB_Click();

        const QString predefinito =
            casa.percorso(QStringLiteral("Documents/Archivi Contabrio/Archivio.mdb"));
        QCOMPARE(F_CreazioneDB::PercorsoArchivioPredefinito(), predefinito);
        QCOMPARE(PercorsoArchivio, predefinito);
        QCOMPARE(testiDopo(f.righeRegistro(), prima), RigheFatte);
        QCOMPARE(db::Database::apri(predefinito).tabelle().size(), 8);
        QVERIFY(!QFileInfo::exists(dir.percorso(QStringLiteral("manca"))));
    }

    void laRicadutaAvvieneUnaSolaVolta()
    {
        CartellaTemporanea dir;
        ScegliArchivio(dir.percorso(QStringLiteral("manca/Archivio.mdb")));
        F_CreazioneDB &f = F_CreazioneDB::istanza();
        const qsizetype prima = f.righeRegistro().size();

        f.CreaDB_Click(); // the default folder is missing too: every step is passed over

        // The path still switches to the default, but with its folder missing too the fallback is
        // not repeated: no row is logged and no file appears.
        QCOMPARE(PercorsoArchivio, F_CreazioneDB::PercorsoArchivioPredefinito());
        QCOMPARE(f.righeRegistro().size(), prima);
        QVERIFY(!QFileInfo::exists(PercorsoArchivio));
    }

    void unFileCheNonEUnArchivioRestaIntatto()
    {
        CartellaTemporanea dir;
        ScegliArchivio(dir.percorso(QStringLiteral("Archivio.mdb")));
        const QByteArray testo("Standard Jet DB, o forse una lettera");
        // A file holding plain text where the archive should be; creation must leave its bytes,
        // the log and the chosen path unchanged.
        scriviFile(PercorsoArchivio, testo);
        F_CreazioneDB &f = F_CreazioneDB::istanza();
        const qsizetype prima = f.righeRegistro().size();

        f.CreaDB_Click();

        QCOMPARE(leggiFile(PercorsoArchivio), testo);
        QCOMPARE(f.righeRegistro().size(), prima);
        QCOMPARE(PercorsoArchivio, dir.percorso(QStringLiteral("Archivio.mdb")));
    }

    void ilRegistroSaltaITestiUgualiEComandoEseguito()
    {
        F_CreazioneDB &f = F_CreazioneDB::istanza();
        auto *riga = f.findChild<QLineEdit *>(QStringLiteral("riga"));
        QVERIFY(riga);
        const int n = f.ContatorePassi();
        // Setting the line's text logs it: the second A is skipped as a repeat, and COMANDO
        // ESEGUITO is skipped. The last B is logged even though the last logged row is also B, so
        // the repeat check compares against the line's previous text (COMANDO ESEGUITO), not the
        // log.
        for (const char *t : {"A", "A", "B", "COMANDO ESEGUITO", "B"})
            riga->setText(QString::fromUtf8(t));
        QCOMPARE(f.righeRegistro().mid(n), (QStringList{QStringLiteral("n.%1 A").arg(n + 1),
                                                        QStringLiteral("n.%1 B").arg(n + 2),
                                                        QStringLiteral("n.%1 B").arg(n + 3)}));
    }

private:
    // One temporary home for the whole run, set as HOME in initTestCase.
    CartellaTemporanea casa;
};

CONTABRIO_QTEST_MAIN(TestCreazioneDB)
#include "tst_creazionedb.moc"
