#include "ControllaVersione.h"

#include "archive/CreazioneArchivio.h"
#include "archive/SchemaArchivio.h"

#include "shared/Globali.h"
#include "shared/Importi.h"
#include "shared/Messaggi.h"
#include "shared/PoliticaErrori.h"
#include "shared/RigaVersione.h"
#include "shared/TerminaProgramma.h"
#include "shared/db/Database.h"

namespace {

const QString CampoVersione = QStringLiteral("Versione");

// The upgrade ran, but the archive still lacks columns: nothing is reported as done.
void avvisaAggiornamentoNonRiuscito()
{
    MsgBox(QStringLiteral("L'aggiornamento dell'archivio non è stato completato: alcune tabelle "
                          "non hanno tutti i campi della versione del programma.\r\n"
                          "L'aggiornamento sarà ripetuto al prossimo avvio."),
           Messaggi::Pulsanti::OK, Messaggi::Icona::Avviso);
}

} // namespace

void ControllaVersione(const QString &v)
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset versioni;
    auto apriVersioni = [&] {
        versioni = archivio.apriTabella(QStringLiteral("TabellaVersione"), {}, {},
                                        QStringLiteral("ORDER BY Indice"));
    };
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });

    // Completes the schema, then writes this program's version: in a new row, or over the first.
    // Answers whether the archive now has every column and carries the version.
    const auto aggiornaVersione = [&](bool nuovaRiga) {
        CreazioneArchivio::CreaOCompleta();
        if (!ColonneMancanti(PercorsoArchivio).isEmpty()) {
            esegui([&] { archivio.chiudi(); });
            return false;
        }
        esegui(apriVersioni); // read again: the table may have only just been made
        if (nuovaRiga) {
            esegui([&] { versioni.aggiungiNuovo(); });
        } else {
            esegui([&] { versioni.muoviPrimo(); });
            esegui([&] { versioni.modifica(); });
        }
        esegui([&] { versioni.impostaCampo(CampoVersione, v); });
        const bool scritta = esegui([&] { versioni.aggiorna(); });
        esegui([&] { archivio.chiudi(); });
        return scritta;
    };

    // An archive that can only be read is worked on as it is: no upgrade can be written to it,
    // so none is tried and none is said to have failed.
    bool soloLettura = false;
    esegui([&] { soloLettura = archivio.solaLettura(); });
    const auto senzaAggiornamento = [&] { esegui([&] { archivio.chiudi(); }); };

    std::optional<QString> letta; // a failed read leads into the creation, as no row does
    esegui([&] { letta = LeggiVersioneMemorizzata(archivio); });
    if (!letta && soloLettura) {
        senzaAggiornamento();
        return;
    }
    if (!letta) {
        if (!aggiornaVersione(true)) {
            avvisaAggiornamentoNonRiuscito();
            return;
        }
        VersioneArchivio = v;
        return;
    }

    VersioneArchivio = *letta;
    const QString memorizzata = VersioneArchivio;

    bool programmaPiuNuovo = true; // a failed comparison leads into the upgrade
    esegui([&] { programmaPiuNuovo = ConvertiInImporto(v) > ConvertiInImporto(memorizzata); });
    if (programmaPiuNuovo && soloLettura) {
        senzaAggiornamento();
        return;
    }
    if (programmaPiuNuovo) {
        if (!aggiornaVersione(false)) {
            avvisaAggiornamentoNonRiuscito();
            return;
        }
        MsgBox(QStringLiteral("E' stato eseguito un aggiornamento"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Informazione);
        return;
    }

    bool stessaVersione = false; // a failed comparison leads into the message and the end
    esegui([&] { stessaVersione = ConvertiInImporto(v) >= ConvertiInImporto(memorizzata); });
    if (stessaVersione) {
        esegui([&] { archivio.chiudi(); });
        return;
    }

    MsgBox(QStringLiteral("Attenzione, la versione del database è più aggiornata rispetto a "
                          "quella del programma!") +
               QStringLiteral("\r\n") + QStringLiteral("Eseguire l'aggiornamento del programma ") +
               QStringLiteral("(Versione Database: ") + memorizzata +
               QStringLiteral(" Versione Programma: ") + v + QStringLiteral(")"),
           Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    esegui([&] { archivio.chiudi(); });
    TerminaProgramma();
}
