#pragma once

#include "settings/ParametriCampi.h"

#include "shared/ui/FinestraCaricata.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The window "Parametri": the captions of the journal's eight fields, where each lookup list
// takes its proposals from, the competence date switches and the description suggestions, for
// the open archive. Every close writes all its settings, changed or not, and asks the journal
// to read them again. It also opens the list editor on each managed list and previews them.
class F_Parametri final : public QWidget {
    Q_OBJECT
    friend class FinestraCaricata<F_Parametri>;

public:
    // Shows the window modeless, loading it when it is not open.
    static F_Parametri &mostra();
    static F_Parametri *aperta();
    // Closes the open window as its close button would; false when it stayed open.
    static bool chiudiAperta();

    void CaricaTipo();
    void CaricaSoggetto();
    void CaricaTipologia();

    // The controls as settings, and the settings into the controls.
    ParametriCampi valori() const;
    void mostraValori(const ParametriCampi &p);

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    struct Lista {
        QLineEdit *didascalia = nullptr;
        QRadioButton *storico = nullptr;
        QRadioButton *tabella = nullptr;
        QRadioButton *storicoTabella = nullptr;
        QPushButton *apriTabella = nullptr;
        QComboBox *anteprima = nullptr;
        const char *genere = "";
    };

    F_Parametri();
    void costruisci();
    QLineEdit *casellaCampo(const QString &nome, const QString &testo, int sinistra, int larghezza);
    Lista costruisciLista(const QString &campo, const QString &ric, const QString &etichetta,
                          const QString &etichettaTabella, const QString &didascalia, int sinistra,
                          int larghezza, const char *genere);
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Esci_Click();
    void InserisciParametriDefault_Click();
    void CaricaCombo_Click();
    void ApriTabella_Click(const Lista &lista);
    static void caricaAnteprima(const Lista &lista);
    static OrigineProposte origine(const Lista &lista);
    static void impostaOrigine(const Lista &lista, OrigineProposte origine);

    QLineEdit *m_data = nullptr;
    QLineEdit *m_descrizione = nullptr;
    Lista m_tipo;
    Lista m_soggetto;
    Lista m_tipologiaConto;
    QLineEdit *m_dataCompetenza = nullptr;
    QLineEdit *m_dare = nullptr;
    QLineEdit *m_avere = nullptr;
    QCheckBox *m_suggerimenti = nullptr;
    QCheckBox *m_attivoDataCompetenza = nullptr;
    QCheckBox *m_proponiDataCompetenza = nullptr;
    QPushButton *m_inserisciParametriDefault = nullptr;
    QPushButton *m_caricaCombo = nullptr;
    QPushButton *m_esci = nullptr;
};
