#include "AvvioSelezione.h"

#include "app/Info.h"
#include "archive/RichiestaAggiornamento.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"

#include <QFileInfo>
#include <QPushButton>

void AvvioSelezione::AggiornamentoOnLine_Click()
{
    if (m_ok->isEnabled())
        m_ok->setFocus();
    if (MsgBox(QStringLiteral("Controllare su internet la presenza di aggiornamenti?"),
               Messaggi::Pulsanti::SiNo, Messaggi::Icona::Domanda) != Messaggi::Risposta::Si)
        return;
    // In a folder others may write, the request and the updater could be changed under us:
    // nothing is written there and nothing started from it.
    const auto stato = RichiestaAggiornamento::StatoCartellaCondivisa(CartellaCondivisa);
    if (stato == RichiestaAggiornamento::StatoCartella::DiAltroUtente ||
        stato == RichiestaAggiornamento::StatoCartella::ScrivibileDaAltri) {
        MsgBox(RichiestaAggiornamento::TestoCartellaNonPrivata(CartellaCondivisa, stato),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Avviso);
        return;
    }
    const bool richiestaScritta =
        RichiestaAggiornamento::ScriviRichiesta(CartellaCondivisa, CartellaProgramma);
    if (!QFileInfo::exists(CartellaProgramma + QLatin1Char('/') +
                           RichiestaAggiornamento::Aggiornatore)) {
        MsgBox(QStringLiteral("Funzione non disponibile"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Avviso);
        return;
    }
    // The updater reads the request: without it, starting the updater would do nothing sound.
    if (richiestaScritta)
        RichiestaAggiornamento::AvviaAggiornatore(CartellaCondivisa, CartellaProgramma);
}

void AvvioSelezione::MostraInfo_Click()
{
    Info::mostra();
}
