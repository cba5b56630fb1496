// The archive-path panel: the archive path kept in the program folder's "Percorso.txt", shown
// and changed on a panel of the window that is never shown.

#include "F_Configurazioni.h"

#include "archive/CreazioneArchivio.h"
#include "archive/Installazione.h"
#include "shared/Messaggi.h"
#include "shared/Percorsi.h"

#include <QPlainTextEdit>

void F_Configurazioni::preparaPercorsoArchivio()
{
    m_text2->setPlainText(m_text2->toPlainText() + QLatin1Char(' ') +
                          CreazioneArchivio::PercorsoArchivioPredefinito(
                              PercorsoSpeciale(this, QStringLiteral("CartellaDocumenti"))));
    // Read as the launcher reads it; a missing file leaves the box empty.
    const QString elemento = LeggiPrimoElemento(FilePercorsoDelProgramma());
    if (!elemento.trimmed().isEmpty())
        m_backupNew->setPlainText(elemento);
}

void F_Configurazioni::Command10_Click()
{
    m_backupNew->setPlainText(CreazioneArchivio::PercorsoArchivioPredefinito(
        PercorsoSpeciale(this, QStringLiteral("CartellaDocumenti"))));
    Command6_Click();
}

void F_Configurazioni::Command6_Click()
{
    // A path that was not saved is not followed by the creation, as if it had been.
    if (!ScriviRigaUnica(FilePercorsoDelProgramma(), m_backupNew->toPlainText())) {
        MsgBox(QStringLiteral("Errore di accesso al percorso/file"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico);
        return;
    }
    Command2_Click();
}

void F_Configurazioni::Command21_Click()
{
    const QString scelto =
        ScegliFile(this, QStringLiteral("Find Source File"), QStringLiteral("dBase Files (*.mdb)"),
                   QStringLiteral("Archivio.mdb"));
    if (!scelto.isEmpty())
        m_backupNew->setPlainText(scelto);
}
