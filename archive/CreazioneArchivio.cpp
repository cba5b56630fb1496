/*
 * Builds and completes archives without any window, either on the global PercorsoArchivio or on a
 * path given. CreaOCompleta runs each step through eseguiPasso, which can send the whole run to
 * the default archive once, unless a SenzaRipiegoPredefinito is alive; the two share the
 * process-wide flag from ripiegoConsentito. PreparaNuovo chains CreaOCompleta,
 * ParametriNuovoArchivio and ScriviConfigurazioneIniziale, and checks the result with
 * verificaNuovo twice: after the base rows, and again after the configuration record.
 * PreparaArchivio works only on the path it is given and stops at the first step passed over.
 */
#include "CreazioneArchivio.h"

#include "ParametriBase.h"
#include "RecordConfigurazione.h"
#include "SchemaArchivio.h"

#include "shared/ArchivioScelto.h"
#include "shared/Configurazione.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Importi.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace CreazioneArchivio {

namespace {

// A process-wide switch read by eseguiPasso's handler; it stays true until a
// SenzaRipiegoPredefinito turns it off.
bool &ripiegoConsentito()
{
    static bool consentito = true;
    return consentito;
}

// One step of the run. A path that is not valid sends the run to the default archive once;
// a busy archive is waited out a bounded number of times; any other failure passes the step
// over.
void eseguiPasso(const std::function<void()> &passo)
{
    // The handler redirects only a PercorsoNonValido on a path other than the default, and only
    // while fallback is allowed. CreaOCompleta's lambdas read PercorsoArchivio when they run, so
    // after a redirect the repeated step and every later one work on the default archive.
    EsecutorePassi passi(OccupatoLocale([](const ErroreDb &e) {
        const QString predefinito = PercorsoPredefinito();
        if (e.numero() != NumeroErrore::PercorsoNonValido || PercorsoArchivio == predefinito ||
            !ripiegoConsentito())
            return Seguito::Salta;
        ScegliArchivio(predefinito); // and for the rest of the process
        return Seguito::Ripeti;
    }));
    passi(passo);
}

// Reads the single row of `sql`, whose count column must be aliased N.
qint64 conteggio(db::Database &archivio, const QString &sql, const QVariantList &valori = {})
{
    return archivio.apriRecordset(sql, valori).campo(QStringLiteral("N")).toLongLong();
}

// The creation and the default rows report nothing; what they left is checked here: every
// column, the default lookup rows and the field captions, and once it is written, the
// configuration record.
std::optional<ErroreDb> verificaNuovo(const QString &percorso, bool conConfigurazione)
{
    const QStringList mancanti = ColonneMancanti(percorso);
    if (!mancanti.isEmpty())
        return ErroreDb::di(NumeroErrore::CampoNonTrovato, mancanti.first());
    try {
        db::Database archivio = db::Database::apri(percorso);
        QVariantList chiavi;
        for (const ImpostazioneCampo &i : ImpostazioniCampiPredefinite())
            chiavi.append(i.chiave);
        // One placeholder per key: with three keys, "?" plus ", ?" twice gives "?, ?, ?".
        QString segnaposti = QStringLiteral("?");
        segnaposti += QStringLiteral(", ?").repeated(chiavi.size() - 1);
        // The list table may hold rows beyond the defaults, so it needs at least as many; the
        // captions must all be there; the && stops at the first count that falls short.
        const bool completo =
            conteggio(archivio, QStringLiteral("SELECT COUNT(*) AS N FROM TabellaGenerica")) >=
                VociElencoNuovoArchivio().size() &&
            conteggio(archivio,
                      QStringLiteral("SELECT COUNT(*) AS N FROM Variabili WHERE NomeVar IN (") +
                          segnaposti + QLatin1Char(')'),
                      chiavi) == chiavi.size() &&
            (!conConfigurazione ||
             conteggio(archivio, QStringLiteral("SELECT COUNT(*) AS N FROM Configurazioni")) > 0);
        archivio.chiudi();
        if (!completo)
            return ErroreDb::di(NumeroErrore::ErroreDiscoORete, percorso);
    } catch (const ErroreDb &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

Registro &Registro::delProcesso()
{
    static Registro registro;
    return registro;
}

void Registro::scrivi(const QString &testo)
{
    // Mirrors the status line's change signal, where repeating the current text is no change. For
    // example, writing A, A, B gives the rows n.1 A and n.2 B.
    if (testo == m_riga)
        return;
    m_riga = testo;
    // The closing text still becomes the current line, so an A written after it is a change again
    // and adds a row.
    if (testo == ComandoEseguito)
        return;
    ++m_contatore;
    m_righe.append(QStringLiteral("n.%1 %2").arg(m_contatore).arg(testo));
}

QString PercorsoArchivioPredefinito(const QString &cartellaDocumenti)
{
    return cartellaDocumenti + QStringLiteral("/Archivi Contabrio/Archivio.mdb");
}

QString PercorsoPredefinito()
{
    return PercorsoArchivioPredefinito(
        PercorsoSpeciale(nullptr, QStringLiteral("CartellaDocumenti")));
}

SenzaRipiegoPredefinito::SenzaRipiegoPredefinito()
    : m_prima(ripiegoConsentito())
{
    ripiegoConsentito() = false;
}

SenzaRipiegoPredefinito::~SenzaRipiegoPredefinito()
{
    ripiegoConsentito() = m_prima;
}

void CreaOCompleta()
{
    Registro &registro = Registro::delProcesso();
    // Stays unset when creation is refused, so the close at the end runs only for an archive this
    // run created.
    db::Database creato;
    // An existing file is refused here, and the run goes on to check it.
    eseguiPasso([&] { creato = db::Database::crea(PercorsoArchivio); });
    // Each table check is a step of its own, so one that is passed over does not stop the later
    // ones.
    for (const ControlloTabella &controllo : ControlliTabelle()) {
        eseguiPasso([&] {
            ControllaTabella(controllo, PercorsoArchivio,
                             [&registro](const QString &testo) { registro.scrivi(testo); });
        });
    }
    eseguiPasso([] { ParametriVersioneVecchia(); });
    // A version read for one upgrade must never reach a later run.
    VersioneArchivio.clear();
    registro.scrivi(ComandoEseguito);
    if (creato.impostato())
        creato.chiudi();
}

bool CreaEVerifica()
{
    CreaOCompleta();
    return ColonneMancanti(PercorsoArchivio).isEmpty();
}

void ParametriVersioneVecchia()
{
    // An empty version means none was read for an upgrade, so nothing is written.
    if (VersioneArchivio.isEmpty() || ConvertiInImporto(VersioneArchivio) >= VersioneCampiNuovi)
        return;
    for (const ImpostazioneCampo &i : ImpostazioniCampiPredefinite())
        ScriviVariabile(i.chiave, i.versioneVecchia);
}

void ParametriNuovoArchivio()
{
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    // Added whatever the list already holds.
    for (const VoceElenco &voce : VociElencoNuovoArchivio()) {
        esegui([&] {
            archivio.esegui(QStringLiteral("INSERT INTO TabellaGenerica (Genere, Descrizione, "
                                           "Ordine) VALUES (?, ?, ?)"),
                            {voce.genere, voce.descrizione, voce.ordine});
        });
    }
    esegui([&] { archivio.chiudi(); });
    for (const ImpostazioneCampo &i : ImpostazioniCampiPredefinite())
        ScriviVariabile(i.chiave, i.nuovoArchivio);
}

std::optional<ErroreDb> ScriviConfigurazioneIniziale(const QString &percorso)
{
    ValoriConfigurazione valori;
    // Checkbox columns start at 0, PercorsoBackup starts at the default backup folder, and every
    // other column starts as an empty string.
    for (const ColonnaConfigurazione &colonna : ColonneInOrdineDiScrittura()) {
        if (colonna.nome == QLatin1String("PercorsoBackup"))
            valori.append({colonna.nome, CartellaBackupPredefinita()});
        else if (colonna.tipo == TipoControllo::Casella)
            valori.append({colonna.nome, 0});
        else
            valori.append({colonna.nome, QString()});
    }
    return SalvaConfigurazione(percorso, valori, {});
}

std::optional<ErroreDb> PreparaNuovo(const QString &percorso)
{
    {
        // The guard is scoped to CreaOCompleta alone, the only call here whose steps go through
        // eseguiPasso.
        const SenzaRipiegoPredefinito senzaRipiego;
        CreaOCompleta();
    }
    ParametriNuovoArchivio();
    // The configuration record is written only on a whole archive.
    if (auto errore = verificaNuovo(percorso, false))
        return errore;
    if (auto errore = ScriviConfigurazioneIniziale(percorso))
        return errore;
    if (auto errore = verificaNuovo(percorso, true))
        return errore;
    // The earlier steps wrote to PercorsoArchivio while the checks read `percorso`. When the two
    // differ, what was checked is not what was filled, and the path is reported.
    if (PercorsoArchivio != percorso)
        return ErroreDb::di(NumeroErrore::PercorsoNonValido, percorso);
    return std::nullopt;
}

std::optional<ErroreDb> PreparaArchivio(const QString &percorso)
{
    const QFileInfo archivio(percorso);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(archivio.absolutePath()))
        return ErroreDb::di(NumeroErrore::PercorsoNonValido, archivio.absolutePath());

    EsecutoreDati esegui;
    // The new archive is closed at once; the table checks are given the path, not this handle.
    if (!archivio.exists() && !esegui([&] { db::Database::crea(percorso).chiudi(); }))
        return esegui.ultimoSaltato();
    for (const auto &controllo : ControlliTabelle()) {
        // No log callback is given, so these checks write nothing to Registro; the first check
        // passed over ends the preparation.
        if (!esegui([&] { ControllaTabella(controllo, percorso, {}); }))
            return esegui.ultimoSaltato();
    }
    return std::nullopt;
}

} // namespace CreazioneArchivio
