#pragma once

#include "journal/Movimento.h"

#include <QMainWindow>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

// The journal: the main window of the program, over the archive at PercorsoArchivio.
//
// Its code is split by job, one file each: F_Contabrio.cpp builds the window and lays it out;
// F_Contabrio_Inserimento.cpp holds the entry row and the save; F_Contabrio_Rinvii.cpp holds the
// hooks that the grid, totals and lookup lists fill in.
class F_Contabrio : public QMainWindow {
    Q_OBJECT

public:
    explicit F_Contabrio(QWidget *genitore = nullptr);
    ~F_Contabrio() override;

    // The entry row's texts, and putting a movement into it (a grid row being loaded).
    RigaMovimento RigaInserimento() const;
    void MostraRiga(const RigaMovimento &riga);

    // Empties the entry row: the state of a new movement.
    void PulisciCampi();

    // The save of the entry row: the click of Ins and Enter in Avere.
    void Ins_Click();
    // "Nuovo Movimento".
    void Command3_Click();
    // "Disconnetti": back to the launcher to choose another archive; this window closes.
    void Disconnetti_Click();

    // Shows the competence box, narrowing the category box beside it, or hides it and gives
    // the category box its whole width.
    void MostraDataCompetenza(bool attiva);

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
    QPushButton *m_disconnetti = nullptr;

    // The retry policy lets queued events run while a save waits, so a second click or Enter
    // could otherwise start a second save of the same row.
    bool m_salvataggioInCorso = false;
};
