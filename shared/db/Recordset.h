#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {

struct DatiRecordset;

// Rows read from an archive, with a current row. The rows are read when the recordset opens
// and no statement stays open afterwards. A default-constructed handle is "not set": every
// call on it fails with 91. Copies share the same rows and position.
class Recordset {
public:
    Recordset() = default;
    explicit Recordset(std::shared_ptr<DatiRecordset> dati);

    bool impostato() const;
    void chiudi();

    bool eof() const;
    bool bof() const;
    bool vuoto() const; // no rows at all
    int conteggio() const;
    void muoviPrimo();
    void muoviUltimo();
    void muoviSuccessivo();
    void muoviPrecedente();

    // Fields by name, letter case ignored. 3265 no such field, 3021 no current row.
    QVariant campo(const QString &nome) const;
    void impostaCampo(const QString &nome, const QVariant &valore);
    QStringList nomiCampi() const;

    // Editing an updatable recordset: aggiungiNuovo() or modifica(), set fields, aggiorna().
    // A failed aggiorna() keeps the pending change, so running it again retries the write.
    void aggiungiNuovo();
    void modifica();
    void aggiorna();
    void annullaModifica();
    void elimina();
    // The key of the row last added or changed through this recordset.
    qint64 ultimoModificato() const;

    // Moves to the first row whose field matches a "like" pattern with '*' and '?' wildcards.
    bool trovaPrimo(const QString &campo, const QString &modello);
    // Seeking on a table opened directly: choose the index, then look a value up.
    void impostaIndice(const QString &nomeIndice);
    void cerca(const QVariant &valore);
    bool nessunaCorrispondenza() const;

    // Long binary fields in pieces. The first piece appended after aggiungiNuovo() or modifica()
    // replaces the field's earlier contents.
    qint64 dimensioneCampo(const QString &nome) const;
    QByteArray leggiBlocco(const QString &nome, qint64 inizio, qint64 lunghezza) const;
    void aggiungiBlocco(const QString &nome, const QByteArray &blocco);

private:
    DatiRecordset &dati() const;
    std::shared_ptr<DatiRecordset> m_d;
};

} // namespace db
