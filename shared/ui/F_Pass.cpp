/*
 * Builds and runs the password prompt. The constructor lays out the box and two buttons, masks the
 * box with "#", and clears and focuses it. Enter in the box and the Conferma button both lead to
 * Command1_Click, which compares the typed text with the stored password. The buttons and Escape
 * close through chiudiCon, which records the outcome in m_esito; the title-bar button leaves it at
 * its default, Chiuso. Only a match accepts the dialog and sets AccessoConsentito.
 */
#include "F_Pass.h"

#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/Password.h"
#include "shared/ui/CarattereProgramma.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

namespace {

// Masks a password box with "#" instead of the style's own dot.
class StileCancelletto final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *opzione, const QWidget *widget,
                  QStyleHintReturn *ritorno) const override
    {
        // Only the mask character changes; every other hint comes from the proxied style.
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, opzione, widget, ritorno);
    }
};

} // namespace

F_Pass::F_Pass(QWidget *genitore)
    : QDialog(genitore, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Pass"));
    impostaTitolo(*this, QStringLiteral("Password"));
    setModal(true);
    setFixedSize(twips(2985), twips(1245));

    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setAccessibleName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(twips(60), 0, twips(2865), twips(1185));

    m_label1 = new QLabel(QStringLiteral("Password:"), m_frame1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAccessibleName(m_label1->text());
    m_label1->setGeometry(twips(120), twips(240), twips(900), twips(300));

    m_password = new QLineEdit(m_frame1);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setGeometry(twips(1020), twips(180), twips(1725), twips(375));
    m_password->setAlignment(Qt::AlignCenter);
    // The windows' own family, larger: the system's small sans serif, at 12 points.
    QFont carattere = caratterePredefinito();
    carattere.setPointSize(12);
    m_password->setFont(carattere);
    QPalette azzurro = m_password->palette();
    azzurro.setColor(QPalette::Base, QColor(192, 192, 255));
    m_password->setPalette(azzurro);
    // Lets eventFilter see the box's keys before the box handles them.
    m_password->installEventFilter(this);

    m_command2 = new QPushButton(QStringLiteral("Annulla"), m_frame1);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setAccessibleName(m_command2->text());
    m_command2->setGeometry(twips(120), twips(660), twips(1260), twips(405));

    m_command1 = new QPushButton(QStringLiteral("Conferma"), m_frame1);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setAccessibleName(m_command1->text());
    m_command1->setGeometry(twips(1485), twips(660), twips(1260), twips(405));

    // Enter belongs to the password box alone: no button of the dialog takes it as a default.
    for (QPushButton *p : {m_command1, m_command2}) {
        p->setAutoDefault(false);
        p->setDefault(false);
    }
    connect(m_command1, &QPushButton::clicked, this, &F_Pass::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &F_Pass::Command2_Click);

    // Created after the box it styles, so it is destroyed after it.
    auto *stile = new StileCancelletto;
    stile->setParent(this);
    m_password->setStyle(stile);

    // Runs in the constructor, so the box is already empty and focused when exec shows the dialog.
    Form_Load();
}

void F_Pass::Form_Load()
{
    centraFinestra(*this);
    m_password->clear();
    // Password echo mode is what makes the "#" style hint apply.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setFocus();
}

bool F_Pass::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Password_KeyDown: Return and keypad Enter are both key 13.
    if (oggetto == m_password && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            Command1_Click();
            // Consumed, so the box never receives this Enter.
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void F_Pass::keyPressEvent(QKeyEvent *evento)
{
    // Escape closes the prompt without a decision, as its title-bar button does.
    if (evento->key() == Qt::Key_Escape) {
        chiudiCon(Esito::Chiuso);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void F_Pass::Command1_Click()
{
    const QString digitata = m_password->text();
    // Cleared before the check, so the typed text leaves the box whether it matched or not.
    m_password->clear();
    const std::optional<QString> memorizzata = LeggiPasswordMemorizzata();
    // A password that could not be read matches nothing.
    if (memorizzata && Password::corrisponde(digitata, *memorizzata)) {
        // A matched stored password that is not yet a hash is rewritten as a hash of the typed
        // text; an empty stored one is left as it is.
        if (!memorizzata->isEmpty() && !Password::inFormaHash(*memorizzata))
            RiscriviPasswordComeHash(digitata);
        AccessoConsentito = true;
        chiudiCon(Esito::Consentito);
        return;
    }
    MsgBox(QStringLiteral("PASSWORD ERRATA"), Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    // A wrong password closes the prompt too; it is not offered again.
    chiudiCon(Esito::Errata);
}

void F_Pass::Command2_Click()
{
    chiudiCon(Esito::Annullato);
}

void F_Pass::chiudiCon(Esito esito)
{
    // Set before accept or reject, so esito() is already right when exec returns.
    m_esito = esito;
    if (esito == Esito::Consentito)
        accept();
    else
        reject();
}
