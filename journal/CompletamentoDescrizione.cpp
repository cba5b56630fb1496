#include "CompletamentoDescrizione.h"

#include "shared/PoliticaErrori.h"
#include "shared/db/Collazione.h"

#include <Qt>

namespace {

// Past every letter a description can hold: a text followed by it sorts after every text whose
// letters begin with that text's letters.
constexpr char32_t OltreOgniLettera = 0x10FFFF;

const QString PrimaConDescrizione =
    QStringLiteral("SELECT Tipo, Soggetto, TipologiaConto FROM TabellaMovimenti "
                   "WHERE Descrizione = ? LIMIT 1");

std::optional<QString> testo(const QVariant &valore)
{
    if (valore.isNull() || !valore.canConvert<QString>())
        return std::nullopt;
    return valore.toString();
}

} // namespace

int CodiceTasto(int tastoQt)
{
    switch (tastoQt) {
    case Qt::Key_Backspace:
        return CodiciTasto::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CodiciTasto::Invio;
    case Qt::Key_Left:
        return CodiciTasto::Sinistra;
    case Qt::Key_Right:
        return CodiciTasto::Destra;
    default:
        // Qt's codes of printable keys are their characters, and its other keys start far above
        // 255: shifted clear of the four codes above, they meet none of them.
        return tastoQt + 0x100;
    }
}

bool TastoSenzaCompletamento(int codice)
{
    return codice == CodiciTasto::Backspace || codice == CodiciTasto::Sinistra ||
           codice == CodiciTasto::Destra;
}

RicercaDescrizione RicercaPrimaDescrizione(const QString &prefisso)
{
    // The index on Descrizione orders by the archive's collation: by the letters first, accents
    // and case set aside, then by the accents. Every description whose letters begin with the
    // typed ones lies in one run of the index, from the typed text up to the typed text followed
    // by a character beyond every letter. Within that run an accented sibling ("Caffè e
    // cornetti" for "Caffe") can stand before the first description that begins with the typed
    // text under the archive's rule (letter case ignored, accents kept): the run is walked on
    // until one does.
    static const QString sql =
        QStringLiteral("SELECT Descrizione FROM TabellaMovimenti "
                       "WHERE Descrizione >= ?1 AND Descrizione < ?2 "
                       "AND substr(Descrizione, 1, length(?1)) = ?1 COLLATE %1 "
                       "ORDER BY Descrizione LIMIT 1")
            .arg(QLatin1String(db::NomeCollazione));
    const char32_t oltre[] = {OltreOgniLettera};
    return {sql, {prefisso, prefisso + QString::fromUcs4(oltre, 1)}};
}

std::optional<QString> PrimaDescrizioneCheIniziaCon(db::Database &archivio, const QString &prefisso)
{
    if (prefisso.isEmpty())
        return std::nullopt;
    const RicercaDescrizione ricerca = RicercaPrimaDescrizione(prefisso);
    db::Recordset rs = archivio.apriRecordset(ricerca.sql, ricerca.valori);
    if (rs.eof())
        return std::nullopt;
    return rs.campo(QStringLiteral("Descrizione")).toString();
}

Completamento Completa(const QString &digitato, const QString &trovata)
{
    return {digitato + trovata.mid(digitato.size()), int(digitato.size())};
}

void CompletamentoDescrizione::apri(const QString &percorsoArchivio)
{
    chiudi();
    try {
        m_archivio = db::Database::apri(percorsoArchivio);
    } catch (const ErroreDb &) {
        m_archivio = {};
    }
}

void CompletamentoDescrizione::chiudi()
{
    if (!m_archivio.impostato())
        return;
    try {
        m_archivio.chiudi();
    } catch (const ErroreDb &) {
    }
    m_archivio = {};
}

bool CompletamentoDescrizione::tastoGiu(int codice)
{
    if (TastoSenzaCompletamento(codice))
        return false;
    if (!m_tastoPremuto) {
        m_tastoPremuto = true;
        return false;
    }
    return true;
}

std::optional<Completamento> CompletamentoDescrizione::tastoSu(int codice, const QString &testo)
{
    if (!m_tastoPremuto)
        return std::nullopt;
    m_tastoPremuto = false;
    if (TastoSenzaCompletamento(codice) || testo.isEmpty() || !m_archivio.impostato())
        return std::nullopt;
    try {
        if (const auto trovata = PrimaDescrizioneCheIniziaCon(m_archivio, testo))
            return Completa(testo, *trovata);
    } catch (const ErroreDb &) {
    }
    return std::nullopt;
}

std::optional<Proposta> PropostaPerDescrizione(const QString &percorsoArchivio,
                                               const QString &descrizione)
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    std::optional<Proposta> proposta;
    if (!esegui([&] { archivio = db::Database::apri(percorsoArchivio); }))
        return std::nullopt;
    esegui([&] { rs = archivio.apriRecordset(PrimaConDescrizione, {descrizione}); });
    esegui([&] {
        if (!rs.impostato() || rs.eof())
            return;
        proposta = Proposta{testo(rs.campo(QStringLiteral("Tipo"))),
                            testo(rs.campo(QStringLiteral("Soggetto"))),
                            testo(rs.campo(QStringLiteral("TipologiaConto")))};
    });
    esegui([&] { archivio.chiudi(); });
    return proposta;
}

CampiProposti CompletaCampiVuoti(const CampiProposti &attuali, const Proposta &proposta)
{
    const auto scegli = [](const QString &attuale, const std::optional<QString> &proposto) {
        return attuale.isEmpty() && proposto ? *proposto : attuale;
    };
    return {scegli(attuali.tipo, proposta.tipo), scegli(attuali.soggetto, proposta.soggetto),
            scegli(attuali.tipologiaConto, proposta.tipologiaConto)};
}
