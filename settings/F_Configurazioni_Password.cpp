// The password panel. The box is masked once the user enters it; what is typed is stored only as
// its hash and is never shown again.

#include "F_Configurazioni.h"

#include "shared/Globali.h"
#include "shared/Messaggi.h"

#include <QLineEdit>
#include <QPushButton>

void F_Configurazioni::Password_GotFocus()
{
    m_password->setEchoMode(QLineEdit::Password);
    m_password->clear();
}

void F_Configurazioni::Password_Change()
{
    m_command11->setEnabled(true);
}

void F_Configurazioni::Command11_Click()
{
    const SalvataggioPassword esito = SalvaPassword(PercorsoArchivio, m_password->text());
    switch (esito.esito) {
    case EsitoPassword::Impostata:
        MsgBox(QStringLiteral("PASSWORD IMPOSTATA CORRETTAMENTE"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Informazione);
        return;
    case EsitoPassword::ArchivioMancante:
        MsgBox(QStringLiteral("Eseguire creazione database"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
        return;
    case EsitoPassword::NonImpostata:
        // Never left unsaid: the user must not believe a password is set when it is not.
        MsgBox(esito.errore ? esito.errore->descrizione() : QString(), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
        return;
    }
}
