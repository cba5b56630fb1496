#include "RecordConfigurazione.h"

#include "SchemaArchivio.h"
#include "shared/FileLavoro.h"
#include "shared/ImmaginiDatabase.h"
#include "shared/Password.h"
#include "shared/PoliticaErrori.h"
#include "shared/PrimaRigaConfigurazione.h"
#include "shared/db/Database.h"

#include <QFile>

#include <algorithm>

namespace {

const QString Tabella = QStringLiteral("Configurazioni");
const QString CampoLogo = QStringLiteral("Logo");
const QString CampoPassword = QStringLiteral("Password");

constexpr int LunghezzaProvincia = 2;
constexpr int MemoriaEsaurita = 7; // the runtime's number for it

// The load's steps: each one waits out a busy archive, then stops the load on a missing archive
// or table and is skipped on anything else.
class PassiCaricamento {
public:
    PassiCaricamento() = default;
    PassiCaricamento(const PassiCaricamento &) = delete;
    PassiCaricamento &operator=(const PassiCaricamento &) = delete;

    template <typename Passo> bool operator()(Passo &&passo)
    {
        return !fermata && m_passi(std::forward<Passo>(passo));
    }
    // The last step passed over.
    const std::optional<ErroreDb> &saltato() const { return m_passi.ultimoSaltato(); }

    std::optional<ErroreDb> fermata;

private:
    EsecutorePassi<std::function<Seguito(const ErroreDb &, int, bool)>> m_passi{
        OccupatoLocale([this](const ErroreDb &e) {
            if (e.numero() == NumeroErrore::FileNonTrovato ||
                e.numero() == NumeroErrore::TabellaNonTrovata)
                fermata = e;
            return Seguito::Salta;
        })};
};

// Puts the logo's bytes in the field through the work file "tmp.bin" of this copy alone, left on
// disk afterwards.
// Throws when the file cannot be written whole, so a short file is never stored.
void memorizzaLogo(db::Recordset &rs, const QByteArray &logo)
{
    QFile file;
    const QString percorso = CreaFileLavoro(file, QStringLiteral("tmp.bin"));
    if (file.write(logo) != logo.size() || !file.flush())
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, percorso);
    file.close();
    SalvaFileInCampo(rs, CampoLogo, percorso, QString());
}

} // namespace

const QList<ColonnaConfigurazione> &ColonneConfigurazione()
{
    using T = TipoControllo;
    static const QList<ColonnaConfigurazione> colonne{
        {QStringLiteral("RagSociale"), T::Testo, 1},
        {QStringLiteral("Indirizzo"), T::Testo, 2},
        {QStringLiteral("Cap"), T::Testo, 3},
        {QStringLiteral("Comune"), T::Testo, 4},
        {QStringLiteral("Provincia"), T::Testo, 5},
        {QStringLiteral("Piva"), T::Testo, 6},
        {QStringLiteral("CodiceFiscale"), T::Testo, 7},
        {QStringLiteral("Tel"), T::Testo, 8},
        {QStringLiteral("Fax"), T::Testo, 9},
        {QStringLiteral("PercorsoBackup"), T::Testo, 12},
        {QStringLiteral("VisualizzaIntestazione"), T::Casella, 10},
        {QStringLiteral("VisualizzaLogo"), T::Casella, 11},
        {QStringLiteral("SalvataggioAutomatico"), T::Casella, 15},
        {QStringLiteral("prnDocs"), T::Elenco, 13},
        {QStringLiteral("Banca"), T::Testo, 16},
        {QStringLiteral("Cab"), T::Testo, 17},
        {QStringLiteral("Abi"), T::Testo, 18},
        {QStringLiteral("Cin"), T::Testo, 19},
        {QStringLiteral("CC"), T::Testo, 20},
        {QStringLiteral("Iban"), T::Testo, 21},
        {QStringLiteral("Agenzia"), T::Testo, 22},
        {QStringLiteral("prnDocsPDF"), T::Elenco, 14},
    };
    return colonne;
}

QList<ColonnaConfigurazione> ColonneInOrdineDiScrittura()
{
    QList<ColonnaConfigurazione> colonne = ColonneConfigurazione();
    std::sort(colonne.begin(), colonne.end(),
              [](const auto &a, const auto &b) { return a.ordineScrittura < b.ordineScrittura; });
    return colonne;
}

int LunghezzaMassima(const QString &colonna)
{
    const auto campo = ControlloPerTabella(Tabella).tabella.campo(colonna);
    if (!campo || campo->tipo != db::TipoCampo::Testo)
        return 0;
    if (colonna.compare(QStringLiteral("Provincia"), Qt::CaseInsensitive) == 0)
        return std::min(campo->dimensione, LunghezzaProvincia);
    return campo->dimensione;
}

ConfigurazioneLetta LeggiConfigurazione(const QString &percorsoArchivio)
{
    ConfigurazioneLetta letta;
    PassiCaricamento passo;
    db::Database archivio;
    db::Recordset rs;
    // A step that leaves the whole record unread (the archive held by another copy, a lock that
    // outlasted the repeats) is told: the form would otherwise show blanks that a save stores.
    const auto passoDelRecord = [&](auto &&azione) {
        if (!passo(azione) && !passo.fermata && !letta.illeggibile)
            letta.illeggibile = passo.saltato();
    };
    passoDelRecord([&] { archivio = db::Database::apri(percorsoArchivio); });
    passoDelRecord(
        [&] { rs = archivio.apriTabella(Tabella, CondizionePrimaRigaConfigurazione()); });
    // A table without rows is read as a new row that is never stored: nothing to put anywhere.
    bool conRiga = false;
    passoDelRecord([&] { conRiga = !rs.vuoto(); });
    if (conRiga) {
        passoDelRecord([&] { rs.muoviPrimo(); });
        for (const auto &colonna : ColonneConfigurazione()) {
            passo([&] {
                const QVariant valore = rs.campo(colonna.nome);
                if (!valore.isNull())
                    letta.valori.append({colonna.nome, valore});
            });
        }
        passo([&] { letta.fileLogo = LeggiCampoSuFile(rs, CampoLogo); });
    }
    passo([&] { archivio.chiudi(); });
    letta.fermata = passo.fermata;
    return letta;
}

std::optional<ErroreDb> SalvaConfigurazione(const QString &percorsoArchivio,
                                            const ValoriConfigurazione &valori,
                                            const QByteArray &logo)
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    if (!esegui([&] { archivio = db::Database::apri(percorsoArchivio); }))
        return esegui.ultimoSaltato();
    if (!esegui([&] { rs = archivio.apriTabella(Tabella, CondizionePrimaRigaConfigurazione()); }))
        return esegui.ultimoSaltato();
    bool nuova = false;
    if (!esegui([&] { nuova = rs.vuoto(); }))
        return esegui.ultimoSaltato();
    if (!esegui([&] {
            if (nuova) {
                rs.aggiungiNuovo();
            } else {
                rs.muoviPrimo();
                rs.modifica();
            }
        }))
        return esegui.ultimoSaltato();
    for (const auto &[colonna, valore] : valori) {
        if (!esegui([&, &c = colonna, &v = valore] { rs.impostaCampo(c, v); }))
            return esegui.ultimoSaltato();
    }
    if (!logo.isEmpty()) {
        // A logo that cannot be stored whole stops the save before anything is written: a
        // half-stored picture is never saved, and the user is not told it was.
        try {
            memorizzaLogo(rs, logo);
        } catch (const ErroreDb &e) {
            return e;
        }
    }
    if (!esegui([&] { rs.aggiorna(); }))
        return esegui.ultimoSaltato();
    esegui([&] { archivio.chiudi(); });
    return std::nullopt;
}

SalvataggioPassword SalvaPassword(const QString &percorsoArchivio, const QString &password)
{
    QString memorizzata;
    if (!password.isEmpty()) {
        memorizzata = Password::hash(password);
        if (memorizzata.isEmpty())
            return {EsitoPassword::NonImpostata,
                    ErroreDb(MemoriaEsaurita, QStringLiteral("Memoria esaurita."))};
    }
    try {
        db::Database archivio;
        db::Recordset rs;
        RitentaSeOccupato([&] { archivio = db::Database::apri(percorsoArchivio); });
        RitentaSeOccupato(
            [&] { rs = archivio.apriTabella(Tabella, CondizionePrimaRigaConfigurazione()); });
        const bool vuota = rs.vuoto();
        if (!vuota || !password.isEmpty()) {
            if (vuota) {
                rs.aggiungiNuovo();
            } else {
                rs.muoviPrimo();
                rs.modifica();
            }
            rs.impostaCampo(CampoPassword, memorizzata);
            RitentaSeOccupato([&] { rs.aggiorna(); });
        }
        archivio.chiudi();
    } catch (const ErroreDb &e) {
        if (e.numero() == NumeroErrore::FileNonTrovato)
            return {EsitoPassword::ArchivioMancante, e};
        return {EsitoPassword::NonImpostata, e};
    }
    return {EsitoPassword::Impostata, std::nullopt};
}
