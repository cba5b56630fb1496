/*
 * Exports the journal's grid to a spreadsheet with the window's export button, then reads the
 * written file back through FoglioLettoDaOpenpyxl to check it cell by cell. Each test starts from
 * the same setup: a fresh archive with two visible movements and one hidden, an empty template in
 * the program folder, a temporary output folder, and a folder chooser replaced by a lambda that
 * counts its calls and returns m_sceltaCartella. The journal is loaded last. The tests cover a
 * plain export, a grid of over a thousand rows, a cancelled choice, an unreadable template and a
 * write cut short by a file-size limit. Each one checks the message shown, the progress bar and
 * the day's file.
 */
#include "journal/Esportazione.h"
#include "journal/F_Contabrio.h"
#include "journal/ImpostazioniGiornale.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Percorsi.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/GiornaleDiProva.h"
#include "support/LetturaOpenpyxl.h"
#include "support/LimiteDimensioneFile.h"
#include "support/MainDiProva.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QString anno()
{
    // The test dates are built on the current year, so they move with the clock, and every
    // expected cell is built from this same value.
    return QString::number(QDate::currentDate().year());
}

// Two visible movements of this year, which the grid shows at load, newest first, and one hidden.
void creaArchivioDaEsportare(const QString &percorso)
{
    creaArchivioCompleto(percorso);
    memorizzaVersione(percorso);
    db::Database a = db::Database::apri(percorso);
    // Nascosto is 0 for a shown movement and -1 for a hidden one, and every row goes to the CASSA
    // account.
    const auto aggiungi = [&](const char *giorno, const char *descrizione, double dare,
                              double avere, int nascosto) {
        a.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Dare, "
                                "Avere, Nascosto) VALUES (?, ?, 'CASSA', ?, ?, ?)"),
                 {anno() + QLatin1String(giorno), QString::fromUtf8(descrizione), dare, avere,
                  nascosto});
    };
    aggiungi("-01-10", "Affitto", 500, 0, 0);
    // The accented letter must reach the sheet unchanged, as the expected B2 cell shows.
    aggiungi("-02-20", "Vendita è", 0, 1234.5, 0);
    aggiungi("-03-05", "Nascosto", 10, 0, -1);
    a.chiudi();
}

// `quanti` visible movements more, spread over this year's first days, amounts in cents.
void aggiungiMovimentiDellAnno(const QString &percorso, int quanti)
{
    db::Database a = db::Database::apri(percorso);
    // The recursive CTE counts i from 1 to quanti. Each row is dated i % 200 days after January 1
    // of anno(), with Dare i / 100 and Avere not set. For i = 200 that is 200 % 200 = 0, so
    // January 1 with an amount of 2, the cell the large-grid test expects on its last row.
    a.esegui(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < ?) INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Dare, "
                            "Nascosto) SELECT date(? || '-01-01', '+' || (i % 200) || ' days'), "
                            "'Serie ' || i, 'CASSA', i / 100.0, 0 FROM n"),
             {quanti, anno()});
    a.chiudi();
}

} // namespace

class TestEsporta : public ProvaGiornale<> {
    Q_OBJECT

private:
    // The output folder the chooser answers with; the day's file is looked for here, and the
    // folder is removed in cleanup.
    std::unique_ptr<CartellaTemporanea> m_uscita;
    // The chooser's answer. An empty string makes the export stop before anything is written, as
    // the cancelled-choice test shows.
    QString m_sceltaCartella;
    // Counts the chooser's calls, so a test can check the user was asked exactly once.
    int m_dialoghi = 0;

    QString fileDelGiorno() const
    {
        // NomeFileEsportazione names the file after a date, so every export of the same day
        // targets this one path. The tests rely on that to see whether an earlier file survives.
        return QDir(m_uscita->cartella()).filePath(NomeFileEsportazione(QDate::currentDate()));
    }
    QProgressBar &barra() { return *controllo<QProgressBar>(QStringLiteral("ProgressBar")); }
    void esporta() { clic(QStringLiteral("EsportaExcel")); }

private slots:
    void init()
    {
        apriProva();
        m_uscita = std::make_unique<CartellaTemporanea>();
        creaArchivioDaEsportare(PercorsoArchivio);
        // The template is read from the program folder, so that folder is set to the test folder
        // where the empty template is created next.
        CartellaProgramma = m_dir->cartella();
        QVERIFY(CreaModelloVuoto(m_dir->percorso(NomeModello)));
        m_sceltaCartella = m_uscita->cartella();
        m_dialoghi = 0;
        // The lambda reads m_sceltaCartella each time it is called, so a test may change the
        // answer after init.
        Percorsi::impostaSceltaCartella([this](QWidget *, const QString &, const QString &) {
            ++m_dialoghi;
            return m_sceltaCartella;
        });
        // The user's column captions. Dare and Avere get USCITE and ENTRATE, which the header row
        // of the sheet must show.
        const std::pair<QString, const char *> didascalie[] = {
            {Chiavi::NomeDeiCampi_Data, "Data"},
            {Chiavi::NomeDeiCampi_Descrizione, "Descrizione"},
            {Chiavi::NomeDeiCampi_Tipo, "Conto"},
            {Chiavi::NomeDeiCampi_Soggetto, "Soggetto"},
            {Chiavi::NomeDeiCampi_TipologiaConto, "Tipologia"},
            {Chiavi::NomeDeiCampi_DataCompetenza, "Competenza"},
            {Chiavi::NomeDeiCampi_Dare, "USCITE"},
            {Chiavi::NomeDeiCampi_Avere, "ENTRATE"}};
        for (const auto &[chiave, testo] : didascalie)
            ScriviVariabile(chiave, QString::fromLatin1(testo));
        // Loaded last, once the archive, the template and the captions above are in place.
        carica();
    }
    void cleanup()
    {
        chiudiProva();
        // The default chooser is restored only after the window is closed; the output folder goes
        // last.
        Percorsi::impostaSceltaCartella({});
        m_uscita.reset();
    }

    void ilPulsanteELaBarra()
    {
        auto *pulsante = controllo<QPushButton>(QStringLiteral("EsportaExcel"));
        QCOMPARE(pulsante->text(), QStringLiteral("Esporta"));
        QCOMPARE(pulsante->toolTip(), QStringLiteral("ESPORTA IN EXCEL"));
        // Before any export the bar is hidden and at zero.
        QVERIFY(!barra().isVisible());
        QCOMPARE(barra().value(), 0);
    }

    void laGrigliaEsportataComeLaMostra()
    {
        QSignalSpy avanzamento(&barra(), &QProgressBar::valueChanged);
        esporta();
        QCOMPARE(m_dialoghi, 1);
        QCOMPARE(m_messaggi->mostrati, QStringList{QStringLiteral("PROCEDURA TERMINATA")});
        // The chosen folder is remembered with a trailing slash.
        QCOMPARE(CartellaEsportazione, m_uscita->cartella() + QLatin1Char('/'));
        QVERIFY(!barra().isVisible());
        // The bar rose to the grid's rows, header included, and reached them with the last row.
        QVERIFY(!avanzamento.isEmpty());
        // Each value is at least the one before it: the bar never steps back.
        for (qsizetype i = 1; i < avanzamento.size(); ++i)
            QVERIFY(avanzamento[i].first().toInt() >= avanzamento[i - 1].first().toInt());
        // 3 = one header row + two visible movements; the hidden one is not counted.
        QCOMPARE(avanzamento.last().first().toInt(), 3);
        QCOMPARE(barra().maximum(), 3);
        // The header row has the user's captions; the competence date, not in use, an empty
        // caption and empty cells; dates are dates and amounts numbers, zero amounts blank; the
        // hidden movement is not shown.
        QCOMPARE(FoglioLettoDaOpenpyxl(fileDelGiorno()),
                 QStringLiteral("A1=Data|B1=Descrizione|C1=Conto|D1=Soggetto|E1=Tipologia|"
                                "G1=USCITE|H1=ENTRATE\n"
                                "A2=%1-02-20 [d dd/mm/yyyy]|B2=Vendita è|C2=CASSA|"
                                "H2=1234.5 [n #,##0.00]\n"
                                "A3=%1-01-10 [d dd/mm/yyyy]|B3=Affitto|C3=CASSA|"
                                "G3=500 [n #,##0.00]")
                     .arg(anno()));
    }

    void unaGrigliaDiMoltiBlocchiArrivaInFondo()
    {
        // More rows than one read of the archive or one batch of the writer holds.
        aggiungiMovimentiDellAnno(PercorsoArchivio, 1300);
        // The window is unloaded and loaded again, so the grid reads the rows just added.
        F_Contabrio::scarica();
        carica();
        QSignalSpy avanzamento(&barra(), &QProgressBar::valueChanged);
        esporta();
        QCOMPARE(m_messaggi->mostrati, QStringList{QStringLiteral("PROCEDURA TERMINATA")});
        // 1303 = 1300 added + 2 visible + 1 header row; the hidden movement stays out.
        QCOMPARE(barra().maximum(), 1303);
        QCOMPARE(avanzamento.last().first().toInt(), 1303);
        const QStringList righe = FoglioLettoDaOpenpyxl(fileDelGiorno()).split(QLatin1Char('\n'));
        QCOMPARE(righe.size(), 1303);
        // Newest first: the last movements of the series, then the two of February and January.
        QVERIFY2(righe[1].contains(QStringLiteral("|B2=Serie ")), qPrintable(righe[1]));
        QCOMPARE(righe.last(),
                 QStringLiteral("A1303=%1-01-01 [d dd/mm/yyyy]|B1303=Serie 200|C1303=CASSA|"
                                "G1303=2 [n #,##0.00]")
                     .arg(anno()));
    }

    void annullareLaSceltaNonScriveNulla()
    {
        // An earlier export of the day is in the folder the user would have chosen.
        scriviFile(fileDelGiorno(), "file di prima");
        const QDateTime modificato = QFileInfo(fileDelGiorno()).lastModified();
        // An empty answer from the chooser is a cancelled choice.
        m_sceltaCartella.clear();
        QSignalSpy avanzamento(&barra(), &QProgressBar::valueChanged);
        esporta();
        QCOMPARE(m_dialoghi, 1);
        QVERIFY(m_messaggi->mostrati.isEmpty());
        QVERIFY(CartellaEsportazione.isEmpty());
        QVERIFY(avanzamento.isEmpty());
        QVERIFY(!barra().isVisible());
        // Hidden files are counted too: nothing is left beside the earlier file.
        QCOMPARE(QDir(m_uscita->cartella()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(fileDelGiorno()).fileName()});
        QCOMPARE(leggiFile(fileDelGiorno()), QByteArray("file di prima"));
        // The modification time is unchanged, so the file was not rewritten, not even with the
        // same bytes.
        QCOMPARE(QFileInfo(fileDelGiorno()).lastModified(), modificato);
    }

    void unModelloIlleggibileLasciaIntattoIlFileDelGiorno()
    {
        scriviFile(fileDelGiorno(), "file di prima");
        // The template is overwritten with text that is not a workbook.
        scriviFile(m_dir->percorso(NomeModello), "non sono un libro");
        esporta();
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QVERIFY(m_messaggi->mostrati.first().startsWith(QStringLiteral("IMPOSSIBILE LEGGERE")));
        // The failed read leaves the earlier file of the day as it was.
        QCOMPARE(leggiFile(fileDelGiorno()), QByteArray("file di prima"));
        QVERIFY(!barra().isVisible());
    }

    // A file-size limit (ulimit -f) stops the write: a message, never the program ended by
    // SIGXFSZ, and the earlier file of the day whole.
    void unaScritturaFallitaNonAnnunciaSuccesso()
    {
        scriviFile(fileDelGiorno(), "file di prima");
        {
            // The braces end the limit's lifetime right after the first export, so the checks and
            // the second export below run without it.
            const LimiteDimensioneFile limite(1024);
            esporta();
        }
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QCOMPARE(m_messaggi->mostrati.first(), QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE ") +
                                                   QDir::toNativeSeparators(fileDelGiorno()) +
                                                   QStringLiteral(", OPERAZIONE ANNULLATA"));
        QCOMPARE(leggiFile(fileDelGiorno()), QByteArray("file di prima"));
        // Only the earlier file remains, so the cut-off write left no other file in the folder.
        QCOMPARE(QDir(m_uscita->cartella()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(fileDelGiorno()).fileName()});
        QVERIFY(!barra().isVisible());
        // The window stays usable: the next export, with the way clear, is done.
        esporta();
        QCOMPARE(m_messaggi->mostrati.last(), QStringLiteral("PROCEDURA TERMINATA"));
        QVERIFY(FoglioLettoDaOpenpyxl(fileDelGiorno()).contains(QStringLiteral("Affitto")));
    }
};

CONTABRIO_QTEST_MAIN(TestEsporta)
#include "tst_esporta.moc"
