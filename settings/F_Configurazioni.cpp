#include "F_Configurazioni.h"

#include "archive/F_CreazioneDB.h"

#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/TerminaProgramma.h"
#include "shared/ui/Twips.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

QPointer<F_Configurazioni> &finestraCaricata()
{
    static QPointer<F_Configurazioni> finestra;
    return finestra;
}

// The window whose load is running, not yet handed out as loaded.
F_Configurazioni *&inCaricamento()
{
    static F_Configurazioni *finestra = nullptr;
    return finestra;
}

// Disables the buttons that would close or save the window while an action works on the archive.
class PulsantiSospesi {
public:
    explicit PulsantiSospesi(std::initializer_list<QPushButton *> pulsanti)
        : m_pulsanti(pulsanti)
    {
        for (QPushButton *p : m_pulsanti)
            p->setEnabled(false);
    }
    ~PulsantiSospesi()
    {
        for (QPushButton *p : m_pulsanti)
            p->setEnabled(true);
    }
    PulsantiSospesi(const PulsantiSospesi &) = delete;
    PulsantiSospesi &operator=(const PulsantiSospesi &) = delete;

private:
    QList<QPushButton *> m_pulsanti;
};

} // namespace

F_Configurazioni &F_Configurazioni::istanza()
{
    if (finestraCaricata())
        return *finestraCaricata();
    if (inCaricamento())
        return *inCaricamento();
    // A load that ends the program leaves nothing behind.
    std::unique_ptr<F_Configurazioni> nuova(new F_Configurazioni);
    inCaricamento() = nuova.get();
    struct FineCaricamento {
        ~FineCaricamento() { inCaricamento() = nullptr; }
    } fine;
    nuova->Form_Load();
    finestraCaricata() = nuova.release(); // stays loaded, hidden or shown, until unloaded
    return *finestraCaricata();
}

F_Configurazioni *F_Configurazioni::caricata()
{
    return finestraCaricata().data();
}

void F_Configurazioni::scarica()
{
    delete finestraCaricata().data();
}

F_Configurazioni::F_Configurazioni()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("F_Configurazioni"));
    setWindowTitle(QStringLiteral("Configurazioni"));
    setAccessibleName(windowTitle());
    setFixedSize(twips(11865), twips(7515));

    auto pulsante = [this](const QString &nome, const QString &testo) {
        auto *p = new QPushButton(testo, this);
        p->setObjectName(nome);
        p->setAccessibleName(testo);
        return p;
    };
    m_command4 = pulsante(QStringLiteral("Command4"), QStringLiteral("Salva Configurazione"));
    m_command1 = pulsante(QStringLiteral("Command1"), QStringLiteral("Chiudi"));
    m_command4->setGeometry(twips(7080), twips(6840), twips(2280), twips(450));
    m_command1->setGeometry(twips(9480), twips(6840), twips(2160), twips(450));
    connect(m_command4, &QPushButton::clicked, this, &F_Configurazioni::Command4_Click);

    // The archive-creation action sits on a panel the user never sees.
    auto *pannello = new QWidget(this);
    pannello->setObjectName(QStringLiteral("PannelloCreazione"));
    pannello->hide();
    m_command2 = new QPushButton(QStringLiteral("CREAZIONE ARCHIVI"), pannello);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setAccessibleName(m_command2->text());
    connect(m_command2, &QPushButton::clicked, this, &F_Configurazioni::Command2_Click);
    m_statoCreazione = new QLineEdit(pannello);
    m_statoCreazione->setObjectName(QStringLiteral("StatoCreazione"));
    m_statoCreazione->setAccessibleName(QStringLiteral("StatoCreazione"));
    m_statoCreazione->setEnabled(false);
    m_statoCreazione->setAlignment(Qt::AlignCenter);
    m_statoCreazione->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
}

void F_Configurazioni::Form_Load()
{
    centraFinestra(*this);
    if (!AccessoGiaVerificato())
        ControllaAccesso([] { istanza().Command2_Click(); });
    if (!AccessoConsentito)
        TerminaProgramma();
}

void F_Configurazioni::Command2_Click()
{
    {
        const PulsantiSospesi sospesi{m_command2, m_command1, m_command4};
        F_CreazioneDB::istanza().CreaDB_Click();
    }
    m_statoCreazione->setText(QStringLiteral("CREAZIONE COMPLETATA CON SUCCESSO"));
}

void F_Configurazioni::Backup_Click()
{
    // The manual backup arrives with the window's backup panel.
}

void F_Configurazioni::Command4_Click()
{
    // The record's save arrives with the window's header, printer and backup panels.
}
