/*
 * Copies the first configuration row's logo, header, backup folder and printer values into shared
 * variables, and matches the printer name against the system list through a replaceable step. Each
 * data step runs separately through an EsecutoreDati, and the archive's close is its own last
 * step. CaricaStampanteConfigurata reads the name first and then searches the list.
 */
#include "Configurazione.h"

#include "Aggancio.h"
#include "Globali.h"
#include "Percorsi.h"
#include "PoliticaErrori.h"
#include "PrimaRigaConfigurazione.h"
#include "db/Database.h"

#include <QPrinterInfo>

namespace Stampanti {
namespace {
Aggancio<QStringList()> &elencoDiSistema()
{
    static Aggancio<QStringList()> a([] { return QPrinterInfo::availablePrinterNames(); });
    return a;
}
} // namespace

void impostaElenco(Elenco elenco)
{
    elencoDiSistema().imposta(std::move(elenco));
}

QStringList elenco()
{
    return elencoDiSistema()();
}

} // namespace Stampanti

namespace {

// A Null number reads as "", any other value as its text.
QString testoDi(const QVariant &valore)
{
    // Used for the two display settings; the backup folder below reads its field directly, since
    // an empty value there means the default.
    return valore.isNull() ? QString() : valore.toString();
}

} // namespace

QString CartellaBackupPredefinita()
{
    // The joined text is "c:\BackupContabrio\", a Windows-style folder that PercorsoLocale turns
    // into the local one.
    return PercorsoLocale(QStringLiteral("c:\\Backup") + QStringLiteral("Contabrio") +
                          QStringLiteral("\\"));
}

void CaricaConfigurazione()
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    esegui([&] {
        rs = archivio.apriRecordset(SelezionePrimaRigaConfigurazione(
            QStringLiteral("VisualizzaLogo, VisualizzaIntestazione, PercorsoBackup")));
    });
    bool conRiga = false;
    // A separate step: if it fails before the assignment, conRiga stays false and no field is
    // read.
    esegui([&] { conRiga = !rs.vuoto(); });
    if (conRiga) {
        esegui([&] { VisualizzazioneLogo = testoDi(rs.campo(QStringLiteral("VisualizzaLogo"))); });
        esegui([&] {
            VisualizzazioneIntestazione =
                testoDi(rs.campo(QStringLiteral("VisualizzaIntestazione")));
        });
        esegui([&] {
            // A Null field gives an empty text here, which selects the default folder.
            const QString cartella = rs.campo(QStringLiteral("PercorsoBackup")).toString();
            // A folder stored by the Windows version ("C:\...") lives under the home folder.
            CartellaBackup =
                cartella.isEmpty() ? CartellaBackupPredefinita() : PercorsoLocale(cartella);
        });
    }
    // Runs with or without a row, so the archive is closed in both cases.
    esegui([&] { archivio.chiudi(); });
}

void CaricaNomeStampante()
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    esegui([&] {
        rs = archivio.apriRecordset(SelezionePrimaRigaConfigurazione(QStringLiteral("prnDocs")));
    });
    bool conRiga = false;
    esegui([&] { conRiga = !rs.vuoto(); });
    if (conRiga)
        esegui([&] { NomeStampante = rs.campo(QStringLiteral("prnDocs")).toString(); });
    esegui([&] { archivio.chiudi(); });
}

bool CercaStampanteConfigurata()
{
    bool trovata = false;
    // No break: every name is compared, and any match sets the same text.
    for (const QString &nome : Stampanti::elenco()) {
        // An empty configured name never matches, even against a printer listed with an empty
        // name.
        if (!NomeStampante.isEmpty() && nome == NomeStampante) {
            StampanteConfigurata = nome;
            trovata = true;
        }
    }
    return trovata;
}

void CaricaStampanteConfigurata()
{
    CaricaNomeStampante();
    StampanteDisponibile = CercaStampanteConfigurata();
}
