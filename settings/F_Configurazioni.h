#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The configuration window. Its public actions may be called while it is not loaded: the call
// then loads it hidden first, and that load runs the start-up access check (unless the archive
// was just verified), ending the program when access is refused.
class F_Configurazioni final : public QWidget {
    Q_OBJECT

public:
    // The loaded window, loading it hidden when it is not. While its load is running (the access
    // check of the load may call the archive-creation action) the same window is given back,
    // not loaded again.
    static F_Configurazioni &istanza();
    // The loaded window, or nullptr; loads nothing.
    static F_Configurazioni *caricata();
    // Unloads the window.
    static void scarica();

    // The archive-creation action: creates or completes the archive at PercorsoArchivio through
    // the schema creator, with "Chiudi" and "Salva Configurazione" disabled meanwhile.
    void Command2_Click();
    // The manual backup of the archive.
    void Backup_Click();
    // "Salva Configurazione": writes the configuration record.
    void Command4_Click();
    void Command3_Click(); // "Ottimizza Archivio"

private:
    F_Configurazioni();
    void Form_Load();

    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command4 = nullptr;
    QLineEdit *m_statoCreazione = nullptr;
};
