#pragma once

#include "shared/ui/FinestraCaricata.h"
#include <QStringList>

#include <QWidget>

class Attivazione;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The managed list the list editor shows: its caption (the user's name of the field), its
// genere, and the longest entry it takes (see LunghezzaVoce).
struct ListaDaGestire {
    QString titolo;
    QString genere;
    int lunghezzaMassima = 0;
};

// The list editor "Tabelle": one managed lookup list (the one it was shown with) in a grid,
// where the user appends, removes, moves and clears entries. Nothing reaches the archive until
// "Registra Modifiche" saves the list whole. Each activation after another window of the program
// reloads the stored list, dropping unsaved edits.
class GestioneListeVoci final : public QWidget {
    Q_OBJECT
    friend class FinestraCaricata<GestioneListeVoci>;

public:
    // Shows the editor modeless on `lista`, loading it when it is not open. An open editor
    // shows the new list from its activation, which reloads it.
    static GestioneListeVoci &mostra(const ListaDaGestire &lista);
    static GestioneListeVoci *aperta();
    // Closes the open window as its close button would; false when it stayed open.
    static bool chiudiAperta();

    bool VerificaDicituraDoppia(const QString &dicitura) const;
    void SelezionaRiga(int nroRiga);
    void TogliSelezioneprecedenteRiga();

    bool ListaModificata = false;
    int RigaSelezionata = 0;

    // The grid's entries, in order.
    QStringList voci() const;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    GestioneListeVoci();
    void costruisci();
    void Form_Load();
    void Form_Activate();
    void Aggiorna_Click();
    void Descrizione_Change();
    bool Descrizione_KeyPress(const QKeyEvent &tasto);
    void Inserisci_Click();
    void CancellaCampi_Click();
    void Rimuovi_Click();
    void CancellaElencoCompleto_Click();
    void SU_Click();
    void Giu_Click();
    void RigheArt_Click();
    bool Registra_Click();
    void Fine_Click();

    // Rows count as the grid always counted them: row 0 is the header, entries are 1 to n.
    int righe() const;
    int rigaCorrente() const;
    void impostaRigaCorrente(int riga);
    void scambia(int riga, int altra);
    void colora(int riga, const QColor &colore);
    void abilitaPulsantiRiga(bool abilita);
    void segnaModificata();

    QLineEdit *m_descrizione = nullptr;
    QPushButton *m_inserisci = nullptr;
    QPushButton *m_rimuovi = nullptr;
    QPushButton *m_cancellaElencoCompleto = nullptr;
    QPushButton *m_cancellaCampi = nullptr;
    QLabel *m_dicitura = nullptr;
    QTableWidget *m_righeArt = nullptr;
    QPushButton *m_su = nullptr;
    QPushButton *m_giu = nullptr;
    QPushButton *m_registra = nullptr;
    QPushButton *m_fine = nullptr;
    QPushButton *m_aggiorna = nullptr;

    ListaDaGestire m_lista;
};
