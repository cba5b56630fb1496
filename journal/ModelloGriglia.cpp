/*
 * Serves the journal grid as a Qt table model that keeps only the keys of the filtered movements
 * and reads their texts in blocks of RigheBlocco rows. aggiorna reads every key and both totals in
 * one query, then reads the blocks in view over the same connection. After that, data() queues
 * missing blocks for leggiRichiesti, while riga() reads a block at once for callers that need its
 * text immediately. A generation counter throws away blocks whose read outlasted a refresh,
 * m_leggendo stops reads from nesting while the retry policy lets events run, and at most
 * BlocchiInMemoria blocks are kept, replacing the least recently used.
 */
#include "ModelloGriglia.h"

#include "FormatiGriglia.h"
#include "QuerySelezione.h"

#include "shared/FunzioniTesto.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"

#include <QFont>
#include <QScopeGuard>

#include <algorithm>
#include <unordered_map>

QString SqlRigheGriglia(qsizetype righe)
{
    // The text ends in "IN (?" and each further row adds ",?": three rows give "IN (?,?,?)".
    QString s = QStringLiteral("SELECT Indice, Data, Descrizione, Tipo, Soggetto, TipologiaConto, "
                               "DataCompetenza, Dare, Avere, Nascosto FROM TabellaMovimenti WHERE "
                               "Indice IN (?");
    s.reserve(s.size() + righe * 2);
    // The first placeholder is already in the text, so the loop starts at 1; zero rows still give
    // one placeholder.
    for (qsizetype i = 1; i < righe; ++i)
        s += QStringLiteral(",?");
    return s + QLatin1Char(')');
}

QString SqlChiaviETotali(const CondizioniFiltro &filtro, bool decrescente)
{
    // Every engine index that serves a filter holds both amounts after the order's columns.
    return QStringLiteral("SELECT Indice, Avere, Dare FROM TabellaMovimenti WHERE Indice > 0") +
           filtro.sql + OrdineGriglia(decrescente);
}

ModelloGriglia::ModelloGriglia(QObject *genitore)
    : QAbstractTableModel(genitore)
{
}

ModelloGriglia::~ModelloGriglia() = default;

bool ModelloGriglia::aggiorna(const QString &percorsoArchivio, const StatoFiltro &stato)
{
    // The reset starts before any member changes, so the view drops its indexes first;
    // endResetModel closes it at the end.
    beginResetModel();
    // A new generation makes any block read that is still waiting return nothing.
    ++m_generazione;
    m_percorso = percorsoArchivio;
    m_visibilita = stato.visibilita;
    m_decrescente = stato.decrescente;
    m_chiavi.clear();
    m_blocchi.clear();
    m_richiesti.clear();
    m_blocchiLetti = 0;
    m_totali = {};

    const CondizioniFiltro filtro = QuerySelezione(stato);
    const QString sql = SqlChiaviETotali(filtro, stato.decrescente);
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(percorsoArchivio); });
    // letto records whether the keys and totals arrived; if not, m_chiavi stays empty and the grid
    // shows no rows.
    const bool letto = esegui([&] {
        db::Database::ChiaviESomme letti = archivio.leggiChiaviESomme(sql, filtro.valori);
        m_chiavi = std::move(letti.chiavi);
        m_totali = {letti.somme.at(0), letti.somme.at(1), qint64(m_chiavi.size())};
    });
    // Spare capacity is released, since memoriaOccupata counts capacity.
    m_chiavi.shrink_to_fit();
    m_marche.assign(m_chiavi.size(), false);
    m_numeroMarcate = 0;
    m_evidenziata = -1;
    // The rows in view first, read now on the same open archive so the grid shows at once.
    if (!m_chiavi.empty()) {
        // Blocks from the one holding the first row in view to the one holding the last are read.
        // For example, with 100-row blocks, 30 rows in view and 1000 rows ascending, only block 9
        // is read.
        const int prima = primaRigaVisibile() / RigheBlocco;
        const int ultima =
            std::min(rowCount() - 1, primaRigaVisibile() + RigheInVista - 1) / RigheBlocco;
        for (int b = prima; b <= ultima; ++b)
            if (auto blocco = leggiBlocco(b, &archivio))
                tieniBlocco(std::move(*blocco));
    }
    esegui([&] {
        if (archivio.impostato())
            archivio.chiudi();
    });
    // A failed read keeps the last skipped error for the window; a success clears it.
    m_erroreLettura = letto ? std::nullopt : esegui.ultimoSaltato();
    endResetModel();
    return letto;
}

void ModelloGriglia::svuota()
{
    beginResetModel();
    ++m_generazione;
    // Assigning {} instead of calling clear() also frees the storage.
    m_chiavi = {};
    m_marche = {};
    m_numeroMarcate = 0;
    m_evidenziata = -1;
    m_blocchi.clear();
    m_richiesti.clear();
    endResetModel();
}

int ModelloGriglia::rowCount(const QModelIndex &genitore) const
{
    return genitore.isValid() ? 0 : int(m_chiavi.size());
}

int ModelloGriglia::columnCount(const QModelIndex &genitore) const
{
    return genitore.isValid() ? 0 : NumeroColonne;
}

std::optional<ModelloGriglia::Blocco> ModelloGriglia::leggiBlocco(int numero,
                                                                  db::Database *aperto) const
{
    // The generation is taken before any wait, so it can be compared once the reads are over.
    const std::uint64_t generazione = m_generazione;
    Blocco b;
    b.numero = numero;
    // Block n covers rows nR to min(rows, (n+1)R)-1, where R is RigheBlocco; the last block may be
    // shorter.
    const size_t inizio = size_t(numero) * RigheBlocco;
    const size_t fine = std::min(m_chiavi.size(), inizio + RigheBlocco);
    b.righe.resize(fine - inizio);

    QVariantList valori;
    valori.reserve(qsizetype(fine - inizio));
    // Maps each key to its slot in the block, because the query may return rows in any order.
    std::unordered_map<qint32, size_t> posizione;
    for (size_t i = inizio; i < fine; ++i) {
        valori.append(m_chiavi[i]);
        posizione.emplace(m_chiavi[i], i - inizio);
    }
    const QString sql = SqlRigheGriglia(valori.size());

    EsecutoreDati esegui;
    db::Database proprio;
    // Without a connection passed in, the block opens its own and closes it afterwards.
    if (!aperto)
        esegui([&] { proprio = db::Database::apri(m_percorso); });
    db::Database &archivio = aperto ? *aperto : proprio;
    db::Recordset rs;
    esegui([&] { rs = archivio.apriRecordset(sql, valori); });
    esegui([&] {
        // A movement deleted since the refresh keeps an empty row until the next one.
        for (; rs.impostato() && !rs.eof(); rs.muoviSuccessivo()) {
            const auto trovata = posizione.find(qint32(rs.campo(QStringLiteral("Indice")).toInt()));
            if (trovata == posizione.end())
                continue;
            Riga &r = b.righe[trovata->second];
            // Assigns only the TestiMovimento part of the row.
            static_cast<TestiMovimento &>(r) = TestiDiRiga(rs);
            r.nascosto = rs.campo(QStringLiteral("Nascosto")).toBool();
            r.letta = true;
        }
    });
    esegui([&] {
        if (proprio.impostato())
            proprio.chiudi();
    });
    // The keys were taken before the waits: after a refresh they name other rows, or none.
    if (m_generazione != generazione)
        return std::nullopt;
    ++m_blocchiLetti;
    return b;
}

void ModelloGriglia::tieniBlocco(Blocco b) const
{
    // Stamps the block as the most recently used.
    b.uso = ++m_orologio;
    if (m_blocchi.size() < size_t(BlocchiInMemoria)) {
        m_blocchi.push_back(std::move(b));
        return;
    }
    // When the cache is full, the block with the oldest stamp is replaced.
    auto vecchio = std::min_element(m_blocchi.begin(), m_blocchi.end(),
                                    [](const Blocco &x, const Blocco &y) { return x.uso < y.uso; });
    *vecchio = std::move(b);
}

const ModelloGriglia::Riga *ModelloGriglia::rigaInMemoria(int r) const
{
    if (r < 0 || size_t(r) >= m_chiavi.size())
        return nullptr;
    const int numero = r / RigheBlocco;
    const auto it = std::find_if(m_blocchi.begin(), m_blocchi.end(),
                                 [numero](const Blocco &b) { return b.numero == numero; });
    if (it == m_blocchi.end())
        return nullptr;
    // A hit renews the stamp, so blocks in view stay in memory.
    it->uso = ++m_orologio;
    return &it->righe[size_t(r % RigheBlocco)];
}

const ModelloGriglia::Riga *ModelloGriglia::riga(int r) const
{
    if (const Riga *dati = rigaInMemoria(r))
        return dati;
    if (r < 0 || size_t(r) >= m_chiavi.size())
        return nullptr;
    // The retry policy lets events run while it waits; a click that arrives meanwhile gets
    // nothing rather than starting a second read.
    if (m_leggendo)
        return nullptr;
    // The guard clears the flag and queues any blocks asked for during the wait, on every return
    // path.
    m_leggendo = true;
    // Paints that came while this read waited asked for blocks the queued step passed over.
    const auto fine = qScopeGuard([this] {
        m_leggendo = false;
        programmaLettura();
    });
    std::optional<Blocco> letto = leggiBlocco(r / RigheBlocco);
    // Rows changed while the block was read: `r` no longer names the row it was read for.
    if (!letto)
        return nullptr;
    tieniBlocco(std::move(*letto));
    // Rows painted blank before are announced by the queued step, which finds them read.
    return rigaInMemoria(r);
}

const ModelloGriglia::Riga *ModelloGriglia::rigaDaMostrare(int r) const
{
    // Never waits: the paint gets blank text now and the block is queued.
    const Riga *dati = rigaInMemoria(r);
    if (!dati)
        richiedi(r / RigheBlocco);
    return dati;
}

void ModelloGriglia::richiedi(int numero) const
{
    // A block asked for again moves to the end; the list never grows past BlocchiInMemoria, and
    // the oldest request is dropped first.
    const auto gia = std::find(m_richiesti.begin(), m_richiesti.end(), numero);
    if (gia != m_richiesti.end())
        m_richiesti.erase(gia);
    else if (m_richiesti.size() >= size_t(BlocchiInMemoria))
        m_richiesti.erase(m_richiesti.begin()); // scrolled past long ago
    // leggiRichiesti takes requests from the back, so the block asked for most recently is read
    // first.
    m_richiesti.push_back(numero);
    programmaLettura();
}

void ModelloGriglia::programmaLettura() const
{
    // Only one queued step may be pending at a time.
    if (m_letturaProgrammata || m_richiesti.empty())
        return;
    m_letturaProgrammata = true;
    // The view asks through const data(); the step it queues changes the model, not the paint.
    QMetaObject::invokeMethod(const_cast<ModelloGriglia *>(this), &ModelloGriglia::leggiRichiesti,
                              Qt::QueuedConnection);
}

void ModelloGriglia::leggiRichiesti()
{
    // The flag is cleared first, so a request that comes during this run can queue a new step.
    m_letturaProgrammata = false;
    // Run again from the events a waiting read lets through: that read goes on with the blocks
    // asked for meanwhile, or queues this step again when it is over.
    if (m_leggendo)
        return;
    m_leggendo = true;
    const auto fine = qScopeGuard([this] {
        m_leggendo = false;
        programmaLettura();
    });
    while (!m_richiesti.empty()) {
        const int numero = m_richiesti.back();
        m_richiesti.pop_back();
        // A block past the last row, left over from a refresh with fewer rows, is dropped.
        if (size_t(numero) * RigheBlocco >= m_chiavi.size())
            continue;
        // Read since it was asked for, by a click: its rows still show blank.
        if (rigaInMemoria(numero * RigheBlocco)) {
            annuncia(numero);
            continue;
        }
        std::optional<Blocco> letto = leggiBlocco(numero);
        // A refresh while the read waited: the rows it was asked for are gone, and the refresh
        // repainted the view.
        if (!letto)
            continue;
        tieniBlocco(std::move(*letto));
        annuncia(numero);
    }
}

void ModelloGriglia::annuncia(int numero)
{
    // For block 2 with R rows per block, the announced rows are 2R to min(rows, 3R)-1.
    const int prima = numero * RigheBlocco;
    const int ultima = std::min(rowCount(), prima + RigheBlocco) - 1;
    emit dataChanged(index(prima, 0), index(ultima, NumeroColonne - 1));
}

bool ModelloGriglia::letta(int r) const
{
    // False when the row is out of range, its read failed, or its movement was deleted since the
    // refresh.
    const Riga *dati = riga(r);
    return dati && dati->letta;
}

QString ModelloGriglia::testo(int r, int colonna) const
{
    // The key and the mark need no block, so no read starts for them.
    const bool delModello = colonna == ColIndice || colonna == ColMarca;
    return testoCella(r, colonna, delModello ? nullptr : riga(r));
}

QString ModelloGriglia::testoCella(int r, int colonna, const Riga *dati) const
{
    if (r < 0 || size_t(r) >= m_chiavi.size())
        return {};
    switch (colonna) {
    case ColIndice:
        return QString::number(m_chiavi[size_t(r)]);
    case ColMarca:
        return m_marche[size_t(r)] ? QStringLiteral("X") : QString();
    default:
        break;
    }
    if (!dati)
        return {};
    switch (colonna) {
    case ColData:
        return dati->data;
    case ColDescrizione:
        return dati->descrizione;
    case ColTipo:
        return dati->tipo;
    case ColSoggetto:
        return dati->soggetto;
    case ColTipologiaConto:
        return dati->tipologiaConto;
    case ColDataCompetenza:
        return dati->dataCompetenza;
    case ColDare:
        return dati->dare;
    case ColAvere:
        return dati->avere;
    case ColNascosto:
        // The hidden flag is shown as "-1" or "0".
        return dati->nascosto ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return {};
    }
}

QVariant ModelloGriglia::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= rowCount())
        return {};
    const int r = indice.row();
    const int c = indice.column();
    switch (ruolo) {
    case Qt::DisplayRole:
        // The key and the mark are the model's own: they never wait for a block.
        return testoCella(r, c, c == ColIndice || c == ColMarca ? nullptr : rigaDaMostrare(r));
    case Qt::TextAlignmentRole:
        switch (c) {
        case ColDare:
        case ColAvere:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        case ColMarca:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignBottom));
        default:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        }
    case Qt::BackgroundRole:
        // The highlight spans from the starting column up to Avere and takes precedence over the
        // mark and date colours.
        if (r == m_evidenziata && c >= ColonnaInizioEvidenziazione(m_visibilita) && c <= ColAvere)
            return m_selezioneMultipla ? ColoriGriglia::EvidenziataMultipla
                                       : ColoriGriglia::Evidenziata;
        if (c == ColMarca)
            return ColoriGriglia::Marca;
        // Only when every movement is shown does the date cell tell hidden rows from visible ones;
        // a row not yet in memory gets no colour and is queued.
        if (c == ColData && m_visibilita == Visibilita::Tutti) {
            const Riga *dati = rigaDaMostrare(r);
            if (dati)
                return dati->nascosto ? ColoriGriglia::DataNascosto : ColoriGriglia::DataVisibile;
        }
        return {};
    case Qt::FontRole:
        // A marked row shows a bold "X".
        if (c == ColMarca && m_marche[size_t(r)]) {
            QFont grassetto;
            grassetto.setBold(true);
            return grassetto;
        }
        return {};
    default:
        return {};
    }
}

QVariant ModelloGriglia::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    // Vertical headers are left to the base class.
    if (orientamento != Qt::Horizontal)
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    if (ruolo == Qt::FontRole) {
        QFont grassetto;
        grassetto.setBold(true);
        return grassetto;
    }
    if (ruolo != Qt::DisplayRole)
        return {};
    switch (sezione) {
    case ColData:
        return m_nomi.data;
    case ColDescrizione:
        return m_nomi.descrizione;
    case ColTipo:
        return m_nomi.tipo;
    case ColSoggetto:
        return m_nomi.soggetto;
    case ColTipologiaConto:
        return m_nomi.tipologiaConto;
    case ColDataCompetenza:
        // The competence header stays blank while the feature is off; its width is 0 then as well.
        return m_competenzaAttiva ? m_nomi.dataCompetenza : QString();
    case ColDare:
        return m_nomi.dare;
    case ColAvere:
        return m_nomi.avere;
    case ColMarca:
        return m_selezioneMultipla ? QStringLiteral("S") : QString();
    default:
        return QString();
    }
}

int ModelloGriglia::rigaDi(qint32 k) const
{
    // A linear search over every key; -1 when the key is not in the grid.
    const auto it = std::find(m_chiavi.begin(), m_chiavi.end(), k);
    return it == m_chiavi.end() ? -1 : int(it - m_chiavi.begin());
}

int ModelloGriglia::primaRigaVisibile() const
{
    // In descending order the rows taken as in view are the first ones; in ascending order they
    // are the last RigheInVista, or from row 0 when there are fewer rows than that.
    if (m_decrescente)
        return 0;
    return std::max(0, rowCount() - RigheInVista);
}

void ModelloGriglia::commutaMarca(int r)
{
    if (r < 0 || size_t(r) >= m_marche.size())
        return;
    const bool nuova = !m_marche[size_t(r)];
    m_marche[size_t(r)] = nuova;
    // The count follows every toggle, so chiaviMarcate can reserve exactly.
    m_numeroMarcate += nuova ? 1 : -1;
    const QModelIndex cella = index(r, ColMarca);
    emit dataChanged(cella, cella, {Qt::DisplayRole, Qt::FontRole});
}

void ModelloGriglia::marcaTutte()
{
    if (m_marche.empty())
        return;
    m_marche.assign(m_marche.size(), true);
    m_numeroMarcate = int(m_marche.size());
    emit dataChanged(index(0, ColMarca), index(rowCount() - 1, ColMarca),
                     {Qt::DisplayRole, Qt::FontRole});
}

void ModelloGriglia::togliMarche()
{
    if (m_marche.empty())
        return;
    m_marche.assign(m_marche.size(), false);
    m_numeroMarcate = 0;
    emit dataChanged(index(0, ColMarca), index(rowCount() - 1, ColMarca),
                     {Qt::DisplayRole, Qt::FontRole});
}

std::vector<qint32> ModelloGriglia::chiaviMarcate() const
{
    std::vector<qint32> marcate;
    marcate.reserve(size_t(m_numeroMarcate));
    for (size_t i = 0; i < m_marche.size(); ++i)
        if (m_marche[i])
            marcate.push_back(m_chiavi[i]);
    return marcate;
}

void ModelloGriglia::evidenzia(int r)
{
    // Any value out of range, including past the last row, becomes -1, meaning no highlight.
    if (r < -1 || r >= rowCount())
        r = -1;
    const int prima = m_evidenziata;
    m_evidenziata = r;
    // Both the old and the new row are repainted; -1 is skipped.
    for (const int cambiata : {prima, r})
        if (cambiata >= 0)
            emit dataChanged(index(cambiata, 0), index(cambiata, NumeroColonne - 1),
                             {Qt::BackgroundRole});
}

void ModelloGriglia::impostaNomiCampi(const NomiCampi &nomi)
{
    m_nomi = nomi;
    cambiaIntestazione();
}

void ModelloGriglia::impostaCompetenzaAttiva(bool attiva)
{
    m_competenzaAttiva = attiva;
    cambiaIntestazione();
}

void ModelloGriglia::impostaSelezioneMultipla(bool attiva)
{
    m_selezioneMultipla = attiva;
    cambiaIntestazione();
}

void ModelloGriglia::cambiaIntestazione()
{
    // Any change of names, competence or selection mode repaints the whole header.
    emit headerDataChanged(Qt::Horizontal, 0, NumeroColonne - 1);
}

std::size_t ModelloGriglia::memoriaOccupata() const
{
    // An estimate: the marks take one bit each rounded up to bytes, and the strings are counted by
    // capacity in QChar units.
    std::size_t n = sizeof(*this) + m_chiavi.capacity() * sizeof(qint32) +
                    (m_marche.capacity() + 7) / 8 + m_blocchi.capacity() * sizeof(Blocco) +
                    m_richiesti.capacity() * sizeof(int);
    for (const auto &b : m_blocchi)
        for (const auto &r : b.righe)
            n += sizeof(Riga) +
                 sizeof(QChar) *
                     size_t(r.data.capacity() + r.descrizione.capacity() + r.tipo.capacity() +
                            r.soggetto.capacity() + r.tipologiaConto.capacity() +
                            r.dataCompetenza.capacity() + r.dare.capacity() + r.avere.capacity());
    return n;
}

int LarghezzaTipologiaConto(bool competenzaAttiva, int larghezzaDataCompetenza)
{
    constexpr int Intera = 2985;
    // With competence on, the category column gives up the competence width, so the two together
    // stay at Intera: 2985 minus 1050 gives 1935.
    return competenzaAttiva ? Intera - larghezzaDataCompetenza : Intera;
}

std::array<int, ModelloGriglia::NumeroColonne>
LarghezzeColonne(const LarghezzeIngresso &w, bool competenzaAttiva, bool selezioneMultipla)
{
    // The key column and the last column are always hidden at width 0; competence and mark columns
    // get width only when their feature is on.
    return {0,
            w.data,
            w.descrizione,
            w.tipo,
            w.soggetto,
            LarghezzaTipologiaConto(competenzaAttiva, w.dataCompetenza),
            competenzaAttiva ? 1050 : 0,
            w.dare,
            w.avere,
            selezioneMultipla ? 250 : 0,
            0};
}

int ColonnaInizioEvidenziazione(Visibilita v)
{
    // With every movement shown, the highlight starts after the date column, so the date cell
    // keeps its hidden or visible colour.
    return v == Visibilita::Tutti ? 2 : 1;
}
