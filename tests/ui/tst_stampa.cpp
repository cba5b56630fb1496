#include "journal/F_Contabrio.h"
#include "journal/stampa/StampaGen.h"
#include "shared/Configurazione.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/db/Database.h"
#include "shared/ui/AnteprimaStampa.h"
#include "support/ArchivioDiProva.h"
#include "support/Controlli.h"
#include "support/GiornaleDiProva.h"
#include "support/MainDiProva.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <vector>

namespace {

void prepara(const QString &percorso, const QString &stampante, int movimentiInPiu)
{
    creaArchivioDiProva(percorso);
    if (movimentiInPiu > 0)
        aggiungiMovimentiInSerie(percorso, movimentiInPiu);
    db::Database a = db::Database::apri(percorso);
    a.esegui(QStringLiteral("INSERT INTO TabellaVersione (Versione) VALUES (?)"),
             {VersioneProgramma});
    a.esegui(QStringLiteral("INSERT INTO Configurazioni (prnDocs, VisualizzaIntestazione, "
                            "VisualizzaLogo) VALUES (?, 0, 0)"),
             {stampante});
    a.chiudi();
    ScriviVariabile(Chiavi::NomeDeiCampi_Data, QStringLiteral("Giorno"));
    ScriviVariabile(Chiavi::NomeDeiCampi_Dare, QStringLiteral("Spese"));
    ScriviVariabile(Chiavi::NomeDeiCampi_Avere, QStringLiteral("Incassi"));
}

QStringList didascalieMemorizzate(const QString &percorso)
{
    db::Database a = db::Database::apri(percorso);
    db::Recordset rs = a.apriRecordset(
        QStringLiteral("SELECT Data, Descrizione, Tipo, Soggetto, TipologiaConto, DataCompetenza, "
                       "Dare, Avere FROM Configurazioni"));
    QStringList d;
    for (const QString &c : rs.nomiCampi())
        d.append(rs.campo(c).toString());
    a.chiudi();
    return d;
}

} // namespace

class TestStampa : public ProvaGiornale<> {
    Q_OBJECT

    std::vector<RichiestaReport> m_richieste;

    // A journal loaded on an archive whose configured printer is `stampante`, among the
    // printers `installate`.
    void carica(const QString &stampante, const QStringList &installate, int movimentiInPiu = 0)
    {
        prepara(PercorsoArchivio, stampante, movimentiInPiu);
        Stampanti::impostaElenco([installate] { return installate; });
        F_Contabrio &g = *F_Contabrio::mostra();
        QVERIFY(QTest::qWaitForWindowActive(&g));
    }
    void registraRichieste()
    {
        StampaGen::imposta([this](const RichiestaReport &r, QWidget *) {
            m_richieste.push_back(r);
            return std::optional<QString>();
        });
    }

private slots:
    void init()
    {
        apriProva();
        m_richieste.clear();
    }
    void cleanup()
    {
        chiudiProva();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<AnteprimaStampa *>(w))
                delete w;
        StampaGen::imposta({});
        Stampanti::impostaElenco({});
        NomeStampante.clear();
        StampanteConfigurata.clear();
        StampanteCorrente.clear();
        StampanteDisponibile = false;
    }

    void theTooltipNamesTheConfiguredPrinter()
    {
        carica(QStringLiteral("Ufficio"), {QStringLiteral("PDF"), QStringLiteral("Ufficio")});
        QCOMPARE(controllo(QStringLiteral("Command1"))->toolTip(),
                 QStringLiteral("Stampa con Ufficio"));
        QCOMPARE(controllo(QStringLiteral("Command1"))->accessibleDescription(),
                 QStringLiteral("Stampa con Ufficio"));
        QVERIFY(controllo(QStringLiteral("ConAnteprima"))->isVisible());
        QCOMPARE(controllo<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("S"));
    }

    void theRequestForAPartyWithIncomeOnly()
    {
        carica(QStringLiteral("Ufficio"), {QStringLiteral("PDF"), QStringLiteral("Ufficio")});
        registraRichieste();
        QLineEdit &soggetto = *controllo<QComboBox>(QStringLiteral("SoggettoRic"))->lineEdit();
        QTest::mouseClick(&soggetto, Qt::LeftButton);
        QTest::keyClicks(&soggetto, QStringLiteral("Bar dell'Angolo"));
        clic(QStringLiteral("SoloEntrate"));
        controllo<QComboBox>(QStringLiteral("AnnoRif"))->setEditText(QString());
        clic(QStringLiteral("Command1"));

        QCOMPARE(m_richieste.size(), size_t(1));
        const RichiestaReport &r = m_richieste.front();
        QCOMPARE(r.fileReport, QStringLiteral("stampa.rpt"));
        QCOMPARE(r.fileDati[0], PercorsoArchivio);
        QCOMPARE(r.fileDati[1], PercorsoArchivio);
        QCOMPARE(r.formulaSelezione,
                 QStringLiteral(" {TabellaMovimenti.indice} > 0  and  {TabellaMovimenti.soggetto} "
                                "= 'Bar dell''Angolo'  and {TabellaMovimenti.avere} <> 0 and "
                                "{TabellaMovimenti.dare} = 0  and {TabellaMovimenti.nascosto} = "
                                "false "));
        QCOMPARE(r.campiOrdinamento[0], QStringLiteral("-{TabellaMovimenti.data}"));
        QCOMPARE(r.campiOrdinamento[1], QStringLiteral("-{TabellaMovimenti.indice} "));
        const QString saldo = controllo<QLineEdit>(QStringLiteral("ll_saldo"))->text() +
                              controllo<QLineEdit>(QStringLiteral("Differenza"))->text();
        const std::array<QString, 9> parametri{
            QStringLiteral("Dadata;;TRUE"),
            QStringLiteral("adata;;TRUE"),
            QStringLiteral("Tipo;;TRUE"),
            QStringLiteral("soggetto;Bar dell'Angolo;TRUE"),
            QStringLiteral("Tipologia;;TRUE"),
            QStringLiteral("VisualizzaLogoIntestazione;0;TRUE"),
            QStringLiteral("DaDataCom;;TRUE"),
            QStringLiteral("aDataCom;;TRUE"),
            QStringLiteral("TotDifferenza;(") + saldo + QStringLiteral(");TRUE"),
        };
        for (size_t i = 0; i < parametri.size(); ++i)
            QCOMPARE(r.parametri[i], parametri[i]);
        QVERIFY(r.stampante);
        QCOMPARE(r.stampante->nomeDispositivo, QStringLiteral("Ufficio"));
        QCOMPARE(r.destinazione, DestinazioneAnteprima);
        QCOMPARE(r.azione, AzioneEsegui);
        QCOMPARE(StampanteCorrente, QStringLiteral("Ufficio"));
        // The captions went into the record first; the competence date is not in use.
        QCOMPARE(didascalieMemorizzate(PercorsoArchivio),
                 (QStringList{NomeCampoData, NomeCampoDescrizione, NomeCampoTipo, NomeCampoSoggetto,
                              NomeCampoTipologiaConto, QString(), NomeCampoDare, NomeCampoAvere}));
        QCOMPARE(NomeCampoDare, QStringLiteral("Spese"));
    }

    void aPrinterNotInstalledIsNotNamed()
    {
        carica(QStringLiteral("Altrove"), {QStringLiteral("PDF")});
        registraRichieste();
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.size(), size_t(1));
        QVERIFY(!m_richieste.front().stampante);
        QVERIFY(m_messaggi->mostrati.isEmpty());
    }

    void theOptionPairIsStoredOnMouseRelease()
    {
        carica(QString(), {});
        registraRichieste();
        clic(QStringLiteral("Diretta"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Diretta), QStringLiteral("-1"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_ConAnteprima), QStringLiteral("0"));
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.back().destinazione, DestinazioneStampante);
        clic(QStringLiteral("ConAnteprima"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_Diretta), QStringLiteral("0"));
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_ConAnteprima), QStringLiteral("-1"));
    }

    void withNeitherOptionThePrintGoesToThePreview()
    {
        carica(QString(), {});
        // As the load leaves the pair when neither flag is stored as true.
        for (const char *nome : {"ConAnteprima", "Diretta"}) {
            auto *o = controllo<QRadioButton>(QString::fromLatin1(nome));
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        registraRichieste();
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.back().destinazione, DestinazioneAnteprima);
        QVERIFY(controllo<QRadioButton>(QStringLiteral("ConAnteprima"))->isChecked());
        // Selected in the window, not in the settings.
        QCOMPARE(LeggiVariabile(Chiavi::F_Contabrio_ConAnteprima), QString());
    }

    void aFailedCaptionWriteIsReportedAndNothingPrints()
    {
        carica(QString(), {});
        registraRichieste();
        const QString prima = NomeCampoData;
        NomeCampoData = QString(300, QLatin1Char('x'));
        clic(QStringLiteral("Command1"));
        NomeCampoData = prima;
        QVERIFY(m_richieste.empty());
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QVERIFY(m_messaggi->mostrati.front().contains(QStringLiteral("non è stata eseguita")));
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.size(), size_t(1));
    }

    void thePreviewOpensOnItsFirstPageAndPaintsOnlyWhatComesIntoView()
    {
        carica(QString(), {}, 400);
        controllo<QComboBox>(QStringLiteral("AnnoRif"))->setEditText(QString());
        clic(QStringLiteral("Command1"));
        AnteprimaStampa *anteprima = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<AnteprimaStampa *>(w); a && a->isVisible())
                anteprima = a;
        QVERIFY(anteprima);
        QVERIFY(m_messaggi->mostrati.isEmpty());
        QCOMPARE(anteprima->paginaCorrente(), 0);
        QCOMPARE(anteprima->pagineDisegnate(), 1);
        const QString totale =
            trovaControllo<QLabel>(*anteprima, QStringLiteral("TotalePagine"))->text();
        QVERIFY(totale.startsWith(QStringLiteral("di ")));
        const int pagine = totale.mid(3).toInt();
        QVERIFY(pagine > 5);
        QTest::mouseClick(trovaControllo(*anteprima, QStringLiteral("UltimaPagina")),
                          Qt::LeftButton);
        QCOMPARE(anteprima->paginaCorrente(), pagine - 1);
        QCOMPARE(anteprima->pagineDisegnate(), 2);
        QTest::mouseClick(trovaControllo(*anteprima, QStringLiteral("PaginaPrecedente")),
                          Qt::LeftButton);
        QCOMPARE(anteprima->paginaCorrente(), pagine - 2);
        QCOMPARE(anteprima->pagineDisegnate(), 3);
    }

    void aPrintThatCannotRunEndsWithAMessageAndAUsableWindow()
    {
        // The system knows the configured printer, CUPS does not.
        carica(QStringLiteral("Fantasma"), {QStringLiteral("Fantasma")});
        clic(QStringLiteral("Diretta"));
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        QVERIFY(controllo(QStringLiteral("Command1"))->isEnabled());
        registraRichieste();
        clic(QStringLiteral("Command1"));
        QCOMPARE(m_richieste.size(), size_t(1));
    }
};

CONTABRIO_QTEST_MAIN(TestStampa)
#include "tst_stampa.moc"
