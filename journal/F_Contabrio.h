#pragma once

#include "journal/CompletamentoDescrizione.h"
#include "journal/DatiGrafico.h"
#include "journal/ListeRicerca.h"
#include "journal/ModelloGriglia.h"
#include "journal/Movimento.h"
#include "journal/StatoFiltro.h"
#include "shared/PoliticaErrori.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class GraficoMensile;
class GrigliaMovimenti;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QStringListModel;
class QKeyEvent;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class QWindow;

namespace db {
class PresenzaArchivio;
}

// The journal: the main window of the program, over the archive at PercorsoArchivio.
//
// Its code is split by job, one file each: F_Contabrio.cpp builds the window and lays it out;
// F_Contabrio_Inserimento.cpp holds the entry row and the save; F_Contabrio_Descrizione.cpp the
// description's completion; F_Contabrio_Filtri.cpp the filter bar and its period buttons;
// F_Contabrio_Griglia.cpp the grid, its order options and the refresh; F_Contabrio_Totali.cpp the
// totals bar; F_Contabrio_Liste.cpp the lookup lists; F_Contabrio_Visibilita.cpp the hidden and
// visible movements; F_Contabrio_Selezione.cpp the multi-selection; F_Contabrio_Avvio.cpp the
// load, the activation and the buttons that leave the window; F_Contabrio_FineForzata.cpp the
// notice before a forced end; F_Contabrio_Grafico.cpp the monthly charts; F_Contabrio_Stampa.cpp
// the print; F_Contabrio_Esporta.cpp the spreadsheet export.
//
// Constructing the window builds its controls only. The program's journal is the one that
// mostra() loads: the start-up services run, the saved options come back, and from then on each
// activation reads the archive's captions and switches when ParametriDaRileggere asks for it.
class F_Contabrio : public QMainWindow {
    Q_OBJECT

public:
    explicit F_Contabrio(QWidget *genitore = nullptr);
    ~F_Contabrio() override;

    // The journal of the process: loaded (Form_Load) when it is not, then shown. A load that
    // meets a missing archive creates it and the journal loads again on the new archive. A load
    // that ends the program leaves nothing behind. An archive that cannot be worked on (a foreign
    // or damaged file) is refused with a message and the launcher shows again: nullptr then.
    static F_Contabrio *mostra();
    // The loaded journal, or nullptr; loads nothing.
    static F_Contabrio *caricata();
    // Unloads the journal. Not for the journal's own handlers, which unload it as Disconnetti does.
    static void scarica();
    // Whether a procedure of the loaded journal is under way: the retry policy lets other handlers
    // run while it waits, and none of them may unload the window then.
    static bool occupata();

    // "Contabrio Ver." and the program's version, with " (Net)" for an archive on the network.
    static QString TitoloFinestra(const QString &percorsoArchivio);

    // The description box completes and proposes from the history (read at activation).
    bool SuggerimentiAttivi = false;

    // The entry row's texts, and putting a movement into it (a grid row being loaded).
    RigaMovimento RigaInserimento() const;
    void MostraRiga(const RigaMovimento &riga);

    // Empties the entry row: the state of a new movement.
    void PulisciCampi();

    // The save of the entry row: the click of Ins and Enter in Avere.
    void Ins_Click();
    // "Nuovo Movimento".
    void Command3_Click();

    // "Stampa": writes the column captions for the template, then prints what the filter bar
    // selects, to the preview or to the printer as the option pair says.
    void Command1_Click();
    // Writes the user's captions into the configuration record; false, after telling the user,
    // when they could not be written (the print must not show stale ones).
    bool RegistraParametri_Click();

    // Shows the competence box, narrowing the category box beside it, or hides it and gives
    // the category box its whole width.
    void MostraDataCompetenza(bool attiva);

    // The filter bar as plain data: what the grid, the totals, the print and the charts read.
    StatoFiltro StatoDelFiltro() const;
    // The reference year's list, newest first, with the current year in the box.
    void CaricaAnnoRif();
    // The competence filter, while the competence date is in use: the frame, or its small button
    // when the user collapsed it; neither otherwise.
    void MostraFiltroCompetenza(bool inUso, bool ridotto);
    // The user's captions of the movement fields: the grid's header row and the balance heading.
    void ImpostaNomiCampi(const ModelloGriglia::NomiCampi &nomi);

    // The ways out: "Fine", "Disconnetti" and the title bar's close. The loaded journal is the
    // program's main window: closing it ends the program.
    void Fine_Click();
    void Disconnetti_Click();
    void closeEvent(QCloseEvent *evento) override;

    // Where each lookup list takes its proposals from: "T", "S" or "S+T".
    QString OrigineComboTipo = QStringLiteral("S");
    QString OrigineComboSoggetto = QStringLiteral("S");
    QString OrigineComboTipologiaConto = QStringLiteral("S");

protected:
    // The one road by which data reaches the grid and the totals after any change.
    virtual void Aggiorna_Click();
    // Refills the lists of Tipo, Soggetto and TipologiaConto.
    virtual void CaricaCombo_Click();
    // The hide and show buttons follow the loaded movement's hidden flag.
    virtual void MNascosto_Change();
    // The grid's first visible row, kept across a save and put back after an overwrite; after
    // a new row the grid may scroll to show it.
    virtual int RigaInCimaGriglia() const;
    virtual void RiposizionaGriglia(bool sovrascritto, int rigaInCima);
    // Deletes the loaded movement after its question (the Delete key in the grid).
    virtual void Cancella_Click();
    // The hide and show buttons follow the visibility option and the loaded movement.
    virtual void AbilitaDisabilitaVisualizzaMovimenti_Click();

private:
    static constexpr unsigned int ColoreIns = 0x00C8D0D4;

    // Construction and layout (F_Contabrio.cpp).
    void costruisciAree();
    void costruisciRigaInserimento(QWidget &pannello);
    void costruisciBarraInferiore(QWidget &pannello);

    // The entry row (F_Contabrio_Inserimento.cpp).
    void collegaRigaInserimento();
    bool controllacampi();
    void registraRiga();
    void segnalaNonRegistrato(const ErroreDb &errore);
    // Before the program ends on the error limit (F_Contabrio_FineForzata.cpp).
    static void avvisoPrimaDellaFine();
    void lampeggia(const QColor &colore);
    void Timer1_Timer();
    void Indice_Change();
    void Data_GotFocus();
    void Data_LostFocus();
    void Data_DblClick();
    void DataCompetenza_GotFocus();
    void DataCompetenza_LostFocus();
    void DataCompetenza_DblClick();
    bool Data_KeyPress(const QKeyEvent &tasto);
    bool Descrizione_KeyPress(const QKeyEvent &tasto);
    bool Tipo_KeyPress(const QKeyEvent &tasto);
    bool Soggetto_KeyPress(const QKeyEvent &tasto);
    bool TipologiaConto_KeyPress(const QKeyEvent &tasto);
    bool DataCompetenza_KeyPress(const QKeyEvent &tasto);
    bool Dare_KeyPress(const QKeyEvent &tasto);
    bool Avere_KeyPress(const QKeyEvent &tasto);
    void Dare_LostFocus();
    void Avere_LostFocus();

    // The views over the archive: filter bar, grid, totals, lookup lists.
    void costruisciVista();

    // The filter bar (F_Contabrio_Filtri.cpp).
    void costruisciBarraFiltri(QWidget &barra);
    void costruisciPeriodi(QWidget &barra);
    void costruisciFiltroCompetenza(QWidget &barra);
    void collegaBarraFiltri();
    void descriviCancellaFiltri();
    // Writes every box of the bar but the visibility and the order.
    void scriviFiltro(const StatoFiltro &stato);
    void Cerca_Click();
    void AnnoRif_LostFocus();
    void SoloEntrate_MouseUp();
    void SoloUscite_MouseUp();
    void DataFiltro_DblClick(QLineEdit &casella);
    void DataFiltro_LostFocus(QLineEdit &casella);
    void CL_Click();
    void cdata_Click();
    void cl2_Click();
    void Command19_Click();
    void Command20_Click();
    void Command18_Click();
    void Command16_Click();
    void Command21_Click();
    void FDataDiCompetenzaVisibile_Click();
    void Periodo_Click(Periodo periodo);

    // The grid and its order options (F_Contabrio_Griglia.cpp).
    void costruisciGriglia(QWidget &area);
    void costruisciOrdinamento(QWidget &barra);
    void AggiornaGriglia_Click(const StatoFiltro &stato);
    void assicuraIndici();
    void DimensionaGriglia_Click();
    void RigheArt_SelChange();
    bool RigheArt_KeyPress(const QKeyEvent &tasto);
    void Crescente_MouseUp();
    void Decrescente_MouseUp();
    void scorriAllaRiga(int riga);

    // The totals bar (F_Contabrio_Totali.cpp).
    void costruisciTotali(QWidget &area);
    void mostraTotali(const Totali &totali);
    void CalcolaDifferenza_Click();
    void Inverti_MouseUp();
    void scriviDidascaliaSaldo();

    // The lookup lists (F_Contabrio_Liste.cpp).
    void collegaListe();
    void riempiLista(std::size_t campo, const QStringList &voci);
    std::array<QStringListModel *, 3> m_modelliListe{};
    std::array<std::pair<QComboBox *, QComboBox *>, 3> m_caselleListe{};
    // After a save: refills only the lists that lack a value the saved movement brought.
    void caricaListeConValoriNuovi(const Movimento &salvato);
    // The lists as last read; the refills a save asks for (all three for any other caller).
    OriginiListe originiListe() const;
    ListeRicerca m_liste;
    bool m_listeLette = false;
    std::array<bool, 3> m_listeDaRileggere{true, true, true};
    // The three lists read while the activation refreshes the grid, for its refill to take.
    std::unique_ptr<ListeInLettura> m_listeAvviate;

    // Load, activation and leaving (F_Contabrio_Avvio.cpp).
    enum class EsitoCaricamento { Caricata, DaRicaricare, Rifiutata };
    enum class EsitoPasso { Avanti, DaRicaricare };
    void costruisciComandi();
    // The print options, the print buttons and their handlers (F_Contabrio_Stampa.cpp).
    void costruisciOpzioniStampa(QWidget &barra);
    void costruisciStampa(QWidget &barra);
    void impostaSuggerimentoStampa();
    void Command2_Click();
    void ConAnteprima_MouseUp();
    void Diretta_MouseUp();
    void ConAnteprimaGr_MouseUp();
    void DirettaGr_MouseUp();
    EsitoCaricamento Form_Load();
    EsitoPasso passoCaricamento(const std::function<void()> &passo);
    bool creaArchivioMancante();
    void ripristinaOpzioni();
    void Form_Activate();
    void leggiParametri();
    void ConfiguraCampi_Click();
    void impostaVisibilita(Visibilita v);
    void PConfigurazione_Click();
    void PParametri_Click();

    // The monthly charts (F_Contabrio_Grafico.cpp).
    void costruisciCorniceGrafico(QWidget &finestra);
    void costruisciGrafico(QGroupBox &cornice);
    void costruisciConfronto(QGroupBox &cornice);
    void collegaGrafico();
    // The chart's year labels on the current year, income compared: the load's part.
    void ImpostaGraficoAlCaricamento();
    RichiestaGrafico RichiestaDelGrafico() const;
    void Command6_Click();
    void AggiornaGrafico_Click();
    void TipoGrafico_Click();
    void AbilitaConfrontoAnni_MouseUp();
    void SpostaAnno_Click(QLabel &anno, int passo);
    void Command7_Click();

    // The spreadsheet export (F_Contabrio_Esporta.cpp).
    void costruisciEsportazione();
    void EsportaExcel_Click();
    // Reads the template from the program folder and names the day's file in the chosen folder;
    // nothing when the template cannot be read.
    std::optional<struct ModelloFoglio> CreaFileXLS();
    QString BrowseForFolder(const QString &cartellaIniziale);

    QWidget *m_areaFiltri = nullptr;
    QWidget *m_pannelloGriglia = nullptr;
    QWidget *m_areaGriglia = nullptr;
    QWidget *m_areaTotali = nullptr;
    QWidget *m_barraInferiore = nullptr;

    QLineEdit *m_data = nullptr;
    QLineEdit *m_descrizione = nullptr;
    QComboBox *m_tipo = nullptr;
    QComboBox *m_soggetto = nullptr;
    QComboBox *m_tipologiaConto = nullptr;
    QLineEdit *m_dataCompetenza = nullptr;
    QLineEdit *m_dare = nullptr;
    QLineEdit *m_avere = nullptr;
    QPushButton *m_ins = nullptr;
    QComboBox *m_indice = nullptr;
    QLineEdit *m_mNascosto = nullptr;
    QTimer *m_timer1 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_cancella = nullptr;

    QCheckBox *m_soloEntrate = nullptr;
    QCheckBox *m_soloUscite = nullptr;
    QLineEdit *m_daData = nullptr;
    QLineEdit *m_aData = nullptr;
    QPushButton *m_cl = nullptr;
    QComboBox *m_annoRif = nullptr;
    QPushButton *m_cdata = nullptr;
    QLabel *m_lTipo = nullptr;
    QLabel *m_lSoggetto = nullptr;
    QLabel *m_lTipologia = nullptr;
    QComboBox *m_tipoRic = nullptr;
    QComboBox *m_soggettoRic = nullptr;
    QComboBox *m_tipologiaContoRic = nullptr;
    QPushButton *m_cl2 = nullptr;
    QPushButton *m_command19 = nullptr;
    QPushButton *m_command20 = nullptr;
    QPushButton *m_cerca = nullptr;
    QPushButton *m_command16 = nullptr;
    QFrame *m_fDataDiCompetenza = nullptr;
    QLabel *m_lDataComp = nullptr;
    QLineEdit *m_daDataCom = nullptr;
    QLineEdit *m_aDataCom = nullptr;
    QPushButton *m_command18 = nullptr;
    QPushButton *m_command21 = nullptr;
    QPushButton *m_fDataDiCompetenzaVisibile = nullptr;

    ModelloGriglia *m_modello = nullptr;
    GrigliaMovimenti *m_righeArt = nullptr;
    QRadioButton *m_decrescente = nullptr;
    QRadioButton *m_crescente = nullptr;

    QLineEdit *m_totaleMovimenti = nullptr;
    QCheckBox *m_inverti = nullptr;
    QLineEdit *m_llSaldo = nullptr;
    QLineEdit *m_differenza = nullptr;
    QLineEdit *m_llDare = nullptr;
    QLineEdit *m_totaleUscite = nullptr;
    QLineEdit *m_llAvere = nullptr;
    QLineEdit *m_totaleEntrate = nullptr;

    QPushButton *m_pParametri = nullptr;
    QPushButton *m_pConfigurazione = nullptr;
    QPushButton *m_disconnetti = nullptr;
    QPushButton *m_fine = nullptr;
    QLabel *m_tvn = nullptr;
    QRadioButton *m_visibile = nullptr;
    QRadioButton *m_nascosto = nullptr;
    QRadioButton *m_tutti = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QRadioButton *m_conAnteprima = nullptr;
    QRadioButton *m_diretta = nullptr;
    QGroupBox *m_frameGrafico = nullptr;
    QComboBox *m_tipoGrafico = nullptr;
    QPushButton *m_command6 = nullptr;
    GraficoMensile *m_grafico = nullptr;
    QGroupBox *m_frameLegenda = nullptr;
    QLabel *m_labEntrate = nullptr;
    QLabel *m_labUscite = nullptr;
    QGroupBox *m_frameAnnoRiferimento = nullptr;
    QLabel *m_anno = nullptr;
    QPushButton *m_abilitaConfrontoAnni = nullptr;
    QGroupBox *m_frameConfronto = nullptr;
    std::array<QCheckBox *, SerieGrafico> m_abilitaAnno{};
    std::array<QLabel *, SerieGrafico> m_anni{};
    QRadioButton *m_entrate = nullptr;
    QRadioButton *m_uscite = nullptr;
    QPushButton *m_command7 = nullptr;
    QLabel *m_image2 = nullptr;
    QPushButton *m_aggiornaGrafico = nullptr;
    QPushButton *m_esportaExcel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QString m_fileEsportazione;
    QRadioButton *m_conAnteprimaGr = nullptr;
    QRadioButton *m_direttaGr = nullptr;

    // Form_Load has run to its end: this is the program's journal, and it answers activations.
    bool m_caricata = false;
    // The hold on the archive shown, from the load to the unload: no other copy of the program
    // restores or compacts it meanwhile, and a loaded movement is saved into no other file.
    std::unique_ptr<db::PresenzaArchivio> m_presenza;

    ModelloGriglia::NomiCampi m_nomiCampi;
    // Follow the visibility options and the multi-selection switch.
    Visibilita m_visibilita = Visibilita::Visibili;
    bool m_selezioneMultipla = false;
    bool m_indiciAssicurati = false;
    // The retry policy lets queued events run while a refresh waits; a refresh they ask for
    // then runs once the current one is done, never inside it.
    bool m_aggiornamentoInCorso = false;
    bool m_aggiornamentoRichiesto = false;
    // The ascending order was chosen during a refresh: the newest rows come into view after it.
    bool m_scorriAiRecenti = false;

    // The retry policy lets queued events run while a save waits, so a second click or Enter
    // could otherwise start a second save of the same row.
    bool m_salvataggioInCorso = false;
    // The chart's print lets queued events run once, and a second click may come then.
    bool m_stampaGraficoInCorso = false;
    // The export reads the grid's rows, which may wait on a busy archive and let clicks run.
    bool m_esportazioneInCorso = false;

    // The description's type-ahead and proposals (F_Contabrio_Descrizione.cpp).
    void collegaDescrizione();
    void Descrizione_GotFocus();
    void Descrizione_LostFocus();
    bool Descrizione_KeyDown(const QKeyEvent &tasto);
    void Descrizione_KeyUp(const QKeyEvent &tasto);
    void CaricaCampiDaDescrizione();
    CompletamentoDescrizione m_completamento;

    // Hidden and visible movements (F_Contabrio_Visibilita.cpp).
    void costruisciVisibilita(QWidget &barra);
    void costruisciNascondiVisualizza(QWidget &barra);
    void Visibilita_MouseUp(Visibilita v);
    void NascondiMovimenti_Click();
    void VisualizzaMovimenti_Click();
    void impostaNascosto(bool nascosto);
    // A write the retry policy skipped: the engine's own words, and nothing reported as done.
    void segnalaNonEseguito(const std::optional<ErroreDb> &errore);
    // Whether the loaded movement is still in the archive, with its key. When it is not, the
    // user reads `testoAssente`; when it could not be read, the engine's words.
    bool caricatoPresente(const QString &testoAssente, qint32 &chiave, bool &letto);
    QPushButton *m_nascondiMovimenti = nullptr;
    QPushButton *m_visualizzaMovimenti = nullptr;
    QLineEdit *m_selMultiAtt = nullptr;

    // Multi-selection and deletion (F_Contabrio_Selezione.cpp).
    void costruisciSelezioneMultipla(QWidget &barra);
    void SelezioneMultipla_Click();
    void Command22_Click();
    void Command23_Click();
    void Command17_Click();
    // A check box drawn as a push button: pressed is ticked.
    QPushButton *m_selezioneMultiplaCasella = nullptr;
    QPushButton *m_command22 = nullptr;
    QPushButton *m_command23 = nullptr;
    QPushButton *m_command17 = nullptr;
    // The multi-selection switch runs its own refresh, which must not switch it off again.
    bool m_cambioSelezioneMultipla = false;

    // A save or a refresh is under way, or some data step of the program is letting events run
    // while it waits: the handler that waits may be this window's.
    bool inLavorazione() const
    {
        return m_salvataggioInCorso || m_aggiornamentoInCorso || m_stampaGraficoInCorso ||
               m_esportazioneInCorso || PoliticaErrori::inAttesa();
    }
};
