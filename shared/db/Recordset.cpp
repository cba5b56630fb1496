/*
 * Implements recordsets over a shared DatiRecordset. Rows are loaded into memory once, each with
 * its rowid, and navigation moves an index over them: -1 is before the first row and righe.size()
 * is past the last. Edits gather in modifiche until aggiorna writes them inside a write
 * transaction and reads the row back. Deleted rows stay in the vector marked eliminata, and
 * movement skips them. Every public method goes through dati(), which fails once the recordset or
 * its connection is closed.
 */
#include "Recordset.h"

#include "Collazione.h"
#include "Colonne.h"
#include "Connessione.h"

namespace db {

int DatiRecordset::colonna(const QString &nome) const
{
    // Names equal but for letter case have the same length; most callers spell a name exactly.
    for (int i = 0; i < nomi.size(); ++i)
        if (nomi.at(i).size() == nome.size() &&
            (nomi.at(i) == nome || confrontaTesti(nomi.at(i), nome) == 0))
            return i;
    throw ErroreDb::di(NumeroErrore::CampoNonTrovato, nome);
}

void DatiRecordset::verificaAperto() const
{
    // Closing the archive closes its recordsets too, whichever copy of the handle closed it.
    if (chiuso || !connessione || !connessione->aperta())
        throw ErroreDb::di(NumeroErrore::OggettoNonImpostato);
}

namespace {

bool aggiornabile(const DatiRecordset &d)
{
    // Only snapshots refuse edits; tables and other types are updatable.
    return d.tipo != DatiRecordset::Tipo::Istantanea;
}

void caricaSeServe(DatiRecordset &d)
{
    // Loads once; later calls reuse righe. Column 0 of the selection is the rowid and field i is
    // read from column i+1.
    if (d.righeCaricate)
        return;
    QString sql = selezioneTabella(d);
    // Rows are ordered by the current index's field only when one was chosen before this load.
    if (!d.indiceCorrente.isEmpty())
        sql += QStringLiteral(" ORDER BY %1").arg(identificatore(d.indiceCorrente));
    Istruzione ist(d.connessione->handle(), sql);
    d.righe.clear();
    while (ist.passo()) {
        Riga r;
        r.rowid = ist.valoreGrezzo(0).toLongLong();
        for (size_t i = 0; i < d.campi.size(); ++i)
            r.valori.push_back(valoreLetto(d.campi[i]->tipo, ist.valoreGrezzo(int(i) + 1)));
        d.righe.push_back(std::move(r));
    }
    d.righeCaricate = true;
    d.posizione = 0;
}

const Riga &rigaCorrente(const DatiRecordset &d)
{
    // Out of range at either end gives 3021; a row deleted through this recordset gives
    // RecordEliminato instead.
    if (d.posizione < 0 || d.posizione >= qsizetype(d.righe.size()))
        throw ErroreDb::di(NumeroErrore::NessunRecordCorrente);
    const Riga &r = d.righe[size_t(d.posizione)];
    if (r.eliminata)
        throw ErroreDb::di(NumeroErrore::RecordEliminato);
    return r;
}

// Reads one row back by its key after a write, so the recordset shows what was stored.
Riga rileggi(DatiRecordset &d, qint64 rowid)
{
    Istruzione ist(d.connessione->handle(),
                   selezioneTabella(d) + QStringLiteral(" WHERE rowid = ?"));
    ist.lega(1, rowid);
    Riga r;
    r.rowid = rowid;
    // A row no longer in the table comes back with its rowid and no values.
    if (ist.passo())
        for (size_t i = 0; i < d.campi.size(); ++i)
            r.valori.push_back(valoreLetto(d.campi[i]->tipo, ist.valoreGrezzo(int(i) + 1)));
    return r;
}

void salta(DatiRecordset &d, int verso)
{
    // Moves in direction verso (+1 or -1) past deleted rows and stops at either end. For example,
    // with rows [kept, deleted, deleted, kept], starting at 1 with +1 ends at 3.
    while (d.posizione >= 0 && d.posizione < qsizetype(d.righe.size()) &&
           d.righe[size_t(d.posizione)].eliminata)
        d.posizione += verso;
}

// '*' and '?' wildcards of the program's search patterns, as a "like" pattern.
QString modelloLike(const QString &modello)
{
    // For example, "Ros*?" becomes "Ros%_". A literal '%' or '_' in the pattern passes through
    // unchanged and also acts as a wildcard.
    QString m = modello;
    m.replace(QLatin1Char('*'), QLatin1Char('%'));
    m.replace(QLatin1Char('?'), QLatin1Char('_'));
    return m;
}

} // namespace

Recordset::Recordset(std::shared_ptr<DatiRecordset> d)
    : m_d(std::move(d))
{
}

DatiRecordset &Recordset::dati() const
{
    if (!m_d)
        throw ErroreDb::di(NumeroErrore::OggettoNonImpostato);
    m_d->verificaAperto();
    return *m_d;
}

bool Recordset::impostato() const
{
    // Answers without throwing, unlike every other method.
    return m_d && !m_d->chiuso && m_d->connessione && m_d->connessione->aperta();
}

void Recordset::chiudi()
{
    // Set on the shared data, so every copy of the handle sees it closed. This goes through
    // dati(), so closing an unset or already closed handle throws.
    dati().chiuso = true;
    m_d.reset();
}

bool Recordset::eof() const
{
    const auto &d = dati();
    // Does not load the rows, so before any load both eof and bof report true.
    return d.righe.empty() || d.posizione >= qsizetype(d.righe.size());
}

bool Recordset::bof() const
{
    const auto &d = dati();
    return d.righe.empty() || d.posizione < 0;
}

bool Recordset::vuoto() const
{
    auto &d = dati();
    caricaSeServe(d);
    return d.righe.empty();
}

int Recordset::conteggio() const
{
    auto &d = dati();
    caricaSeServe(d);
    int n = 0;
    for (const auto &r : d.righe)
        n += r.eliminata ? 0 : 1;
    return n;
}

void Recordset::muoviPrimo()
{
    auto &d = dati();
    caricaSeServe(d);
    d.posizione = 0;
    salta(d, 1);
}

void Recordset::muoviUltimo()
{
    auto &d = dati();
    caricaSeServe(d);
    // When every row is deleted, salta runs down to -1, and the position is then put past the end
    // instead. For example, with two deleted rows: 1 becomes -1, which becomes 2.
    d.posizione = qsizetype(d.righe.size()) - 1;
    salta(d, -1);
    if (d.posizione < 0)
        d.posizione = qsizetype(d.righe.size());
}

void Recordset::muoviSuccessivo()
{
    auto &d = dati();
    // Moving forward from the last row lands on righe.size(), which is eof; a second move from
    // there throws.
    if (d.posizione >= qsizetype(d.righe.size()))
        throw ErroreDb::di(NumeroErrore::NessunRecordCorrente);
    ++d.posizione;
    salta(d, 1);
}

void Recordset::muoviPrecedente()
{
    auto &d = dati();
    if (d.posizione < 0)
        throw ErroreDb::di(NumeroErrore::NessunRecordCorrente);
    --d.posizione;
    salta(d, -1);
}

QVariant Recordset::campo(const QString &nome) const
{
    const auto &d = dati();
    const int i = d.colonna(nome);
    // While editing, a value set for this field wins. During Aggiunta, a field not set reads as
    // null instead of the current row's value.
    if (d.modo != DatiRecordset::Modo::Nessuno && d.modifiche[size_t(i)])
        return *d.modifiche[size_t(i)];
    if (d.modo == DatiRecordset::Modo::Aggiunta)
        return {};
    return rigaCorrente(d).valori[size_t(i)];
}

void Recordset::impostaCampo(const QString &nome, const QVariant &valore)
{
    auto &d = dati();
    const int i = d.colonna(nome);
    if (d.modo == DatiRecordset::Modo::Nessuno)
        throw ErroreDb::di(NumeroErrore::UpdateSenzaModifica);
    const DefinizioneCampo &def = *d.campi[size_t(i)];
    valoreDaScrivere(def, valore); // refuses a value the field cannot hold, before it is kept
    d.modifiche[size_t(i)] = valore;
}

QStringList Recordset::nomiCampi() const
{
    return dati().nomi;
}

void Recordset::aggiungiNuovo()
{
    auto &d = dati();
    if (!aggiornabile(d))
        throw ErroreDb::di(NumeroErrore::SolaLettura);
    d.modo = DatiRecordset::Modo::Aggiunta;
    // One empty slot per field, so only the fields set afterwards are written.
    d.modifiche.assign(d.campi.size(), std::nullopt);
}

void Recordset::modifica()
{
    auto &d = dati();
    if (!aggiornabile(d))
        throw ErroreDb::di(NumeroErrore::SolaLettura);
    // Fails with 3021 or RecordEliminato before the mode changes.
    rigaCorrente(d);
    d.modo = DatiRecordset::Modo::Modifica;
    d.modifiche.assign(d.campi.size(), std::nullopt);
}

void Recordset::annullaModifica()
{
    auto &d = dati();
    d.modo = DatiRecordset::Modo::Nessuno;
    d.modifiche.clear();
}

void Recordset::aggiorna()
{
    auto &d = dati();
    if (d.modo == DatiRecordset::Modo::Nessuno)
        throw ErroreDb::di(NumeroErrore::UpdateSenzaModifica);
    QStringList colonne;
    QVariantList valori;
    for (size_t i = 0; i < d.campi.size(); ++i) {
        // Fields never set in this edit are left out, so the table keeps their stored or default
        // values.
        if (!d.modifiche[i])
            continue;
        colonne.append(identificatore(d.nomi.at(qsizetype(i))));
        valori.append(valoreDaScrivere(*d.campi[i], *d.modifiche[i]));
    }
    sqlite3 *h = d.connessione->handle();
    qint64 rowid = 0;
    Riga nuova;
    {
        TransazioneScrittura t(h);
        if (d.modo == DatiRecordset::Modo::Aggiunta) {
            const QString sql =
                colonne.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(identificatore(d.tabella))
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(identificatore(d.tabella), colonne.join(QLatin1String(", ")),
                               QStringList(colonne.size(), QStringLiteral("?"))
                                   .join(QLatin1String(", ")));
            eseguiSql(h, sql, valori);
            rowid = sqlite3_last_insert_rowid(h);
        } else {
            rowid = rigaCorrente(d).rowid;
            // A Modifica with nothing set writes nothing, but the row is still read back.
            if (!colonne.isEmpty()) {
                QStringList assegnazioni;
                for (const auto &c : colonne)
                    assegnazioni.append(c + QStringLiteral(" = ?"));
                // The rowid is bound last, to match the final '?' of the WHERE clause.
                valori.append(rowid);
                eseguiSql(
                    h,
                    QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                        .arg(identificatore(d.tabella), assegnazioni.join(QLatin1String(", "))),
                    valori);
                // No row changed means another writer removed it. The throw leaves t unconfirmed,
                // so its destructor rolls back.
                if (sqlite3_changes(h) == 0)
                    throw ErroreDb::di(NumeroErrore::RecordEliminato);
            }
        }
        // Read back before the commit, while our write lock keeps others out: once committed,
        // nothing may fail, or a retry of this update would store the row a second time.
        nuova = rileggi(d, rowid);
        t.conferma();
    }
    // Updates the in-memory rows only after the commit; a failure above leaves modo and modifiche
    // intact for a retry.
    if (d.modo == DatiRecordset::Modo::Aggiunta) {
        // The new row joins the end; the current row stays where it was.
        d.righe.push_back(std::move(nuova));
        // A position that was past the old end stays past the new one. For example, with 3 rows at
        // position 3, the push makes 4 rows and 3 >= 3, so the position becomes 4.
        if (d.posizione >= qsizetype(d.righe.size()) - 1)
            d.posizione = qsizetype(d.righe.size());
    } else {
        d.righe[size_t(d.posizione)] = std::move(nuova);
    }
    d.ultimoModificato = rowid;
    d.modo = DatiRecordset::Modo::Nessuno;
    d.modifiche.clear();
}

void Recordset::elimina()
{
    auto &d = dati();
    if (!aggiornabile(d))
        throw ErroreDb::di(NumeroErrore::SolaLettura);
    // rigaCorrente returns a const reference, but the row belongs to the non-const d, so it can be
    // marked here.
    Riga &r = const_cast<Riga &>(rigaCorrente(d));
    sqlite3 *h = d.connessione->handle();
    TransazioneScrittura t(h);
    eseguiSql(h, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(identificatore(d.tabella)),
              {r.rowid});
    t.conferma();
    // The row is marked only after the commit. The position stays on it, so reading it throws
    // RecordEliminato until the recordset moves.
    r.eliminata = true;
}

qint64 Recordset::ultimoModificato() const
{
    return dati().ultimoModificato;
}

bool Recordset::trovaPrimo(const QString &nomeCampo, const QString &modello)
{
    auto &d = dati();
    caricaSeServe(d);
    const int i = d.colonna(nomeCampo);
    const QString like = modelloLike(modello);
    // Scans from the first row, not from the current one, skipping deleted rows and nulls. Each
    // value is compared as text; on no match the position is left unchanged.
    for (size_t r = 0; r < d.righe.size(); ++r) {
        const auto &riga = d.righe[r];
        if (riga.eliminata || riga.valori[size_t(i)].isNull())
            continue;
        if (corrispondeLike(riga.valori[size_t(i)].toString(), like)) {
            d.posizione = qsizetype(r);
            d.nessunaCorrispondenza = false;
            return true;
        }
    }
    d.nessunaCorrispondenza = true;
    return false;
}

void Recordset::impostaIndice(const QString &nomeIndice)
{
    auto &d = dati();
    if (d.tipo != DatiRecordset::Tipo::Tabella)
        throw ErroreDb::di(NumeroErrore::OperazioneNonSupportata);
    const auto indice = d.connessione->definizione(d.tabella).indice(nomeIndice);
    if (!indice)
        throw ErroreDb::di(NumeroErrore::IndiceNonTrovato, nomeIndice);
    // Only the field name is kept. Rows already loaded keep their order, because caricaSeServe
    // reorders only on a load that has not happened yet.
    d.indiceCorrente = indice->campo;
}

void Recordset::cerca(const QVariant &valore)
{
    auto &d = dati();
    if (d.indiceCorrente.isEmpty())
        throw ErroreDb::di(NumeroErrore::IndiceNonTrovato);
    const int i = d.colonna(d.indiceCorrente);
    // Replaces the loaded rows with at most one row whose index field equals the value.
    Istruzione ist(
        d.connessione->handle(),
        selezioneTabella(d) +
            QStringLiteral(" WHERE %1 = ? LIMIT 1").arg(identificatore(d.indiceCorrente)));
    ist.lega(1, valoreDaScrivere(*d.campi[size_t(i)], valore));
    d.righe.clear();
    if (ist.passo()) {
        Riga r;
        r.rowid = ist.valoreGrezzo(0).toLongLong();
        for (size_t c = 0; c < d.campi.size(); ++c)
            r.valori.push_back(valoreLetto(d.campi[c]->tipo, ist.valoreGrezzo(int(c) + 1)));
        d.righe.push_back(std::move(r));
    }
    // Marked loaded, so later moves and counts see only the found row rather than reloading the
    // table.
    d.righeCaricate = true;
    d.posizione = 0;
    d.nessunaCorrispondenza = d.righe.empty();
}

bool Recordset::nessunaCorrispondenza() const
{
    return dati().nessunaCorrispondenza;
}

qint64 Recordset::dimensioneCampo(const QString &nome) const
{
    const QVariant v = campo(nome);
    // Size of the byte-array form: a null counts 0, and text counts its UTF-8 bytes.
    return v.isNull() ? 0 : v.toByteArray().size();
}

QByteArray Recordset::leggiBlocco(const QString &nome, qint64 inizio, qint64 lunghezza) const
{
    const QVariant v = campo(nome);
    if (v.isNull())
        return {};
    // A range reaching past the end gives the bytes up to the end, or none.
    return v.toByteArray().mid(inizio, lunghezza);
}

void Recordset::aggiungiBlocco(const QString &nome, const QByteArray &blocco)
{
    auto &d = dati();
    const int i = d.colonna(nome);
    if (d.modo == DatiRecordset::Modo::Nessuno)
        throw ErroreDb::di(NumeroErrore::UpdateSenzaModifica);
    // The first piece after the edit began replaces what the field held; the next ones add.
    const auto &inAttesa = d.modifiche[size_t(i)];
    // For example, pieces "ab" then "cd" after modifica: the first finds nothing pending and
    // stores "ab", the second stores "abcd".
    const QByteArray finora = inAttesa ? inAttesa->toByteArray() : QByteArray();
    impostaCampo(nome, finora + blocco);
}

} // namespace db
