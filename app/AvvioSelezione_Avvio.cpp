#include "AvvioSelezione.h"

#include "archive/Installazione.h"

#include "shared/FileIni.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/Percorsi.h"
#include "shared/TerminaProgramma.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

void AvvioSelezione::Form_Load()
{
    ApriChiudiImpostazioni(false);
    SalvataggioSilenzioso = false;
    centraFinestra(*this);
    try {
        CartellaProgramma = CartellaDelProgramma(m_cartellaEseguibile);
        CartellaCondivisa = PercorsoLocale(QStringLiteral("C:\\QBShared"));
        CreaCartella(CartellaCondivisa);
        CartellaImpostazioni = CartellaImpostazioniDopoProva(
            CartellaProgramma, m_cartellaEseguibile, CartellaCondivisa);
        CartellaArchiviPredefinita = CartellaArchiviDiDefault();
        ControllaEsistenzaFileInf();
        // With its parents: on a new system the Documents folder may not be there yet, and the
        // user must find the default archive folder at the first start.
        QDir().mkpath(CartellaArchiviPredefinita);
        m_sceltaDaRipristinare = true;
    } catch (const ErroreDb &) {
        // The load stops at the failing step; the activation then restores nothing.
    }
}

void AvvioSelezione::ControllaEsistenzaFileInf()
{
    ::ControllaEsistenzaFileInf(CartellaImpostazioni, m_cartellaEseguibile,
                                PercorsoArchivioVecchio());
}

void AvvioSelezione::Form_Activate()
{
    try {
        if (m_sceltaDaRipristinare) {
            m_sceltaDaRipristinare = false;
            const QString sezione = QStringLiteral("Database");
            impostaNome(LeggiValoreIni(fileInstallazione(), sezione, QStringLiteral("Nome")));
            impostaPercorso(PercorsoLocale(
                LeggiValoreIni(fileInstallazione(), sezione, QStringLiteral("Percorso"))));
            if (m_percorso->text().trimmed().isEmpty())
                impostaPercorso(CartellaArchiviPredefinita);
            ControllaPercorsoArchivio();
        }
    } catch (const ErroreDb &) {
        return;
    }
    if (m_cartellaArchivi->isEnabled() && m_cartellaArchivi->isVisible())
        m_cartellaArchivi->setFocus();
    else if (m_ok->isEnabled() && m_ok->isVisible())
        m_ok->setFocus();
    impostaTitolo(*this, QStringLiteral("Contabrio ver.") + VersioneProgramma);
}

void AvvioSelezione::ControllaPercorsoArchivio()
{
    // A failure goes up to the activation, which ends there: the caption stays "Avvio" and no
    // focus is placed. Nothing was lost: the old archive keeps its place or its copy is whole.
    const EsitoSpostamento esito =
        SpostaArchivioVecchio(m_cartellaEseguibile, PercorsoArchivioVecchio(),
                              PercorsoArchivioNuovo(), QDateTime::currentDateTime());
    if (esito != EsitoSpostamento::Eseguito)
        return;
    Percorso_Change();
    MsgBox(QStringLiteral("Attenzione è stato eseguito un aggiornamento software con spostamento "
                          "archivio dati (archivio.mdb)"),
           Messaggi::Pulsanti::OK, Messaggi::Icona::Informazione);
    TerminaProgramma();
}

QString AvvioSelezione::fileInstallazione() const
{
    return CartellaImpostazioni + QLatin1Char('/') + FileInstallazione;
}
