/*
 * Reads back what the archive stored and builds the standard movement the tests type and then
 * expect to find.
 */
#include "MovimentiSalvati.h"

#include "shared/db/Database.h"

std::vector<MovimentoSalvato> movimentiSalvati(const QString &percorso)
{
    db::Database archivio = db::Database::apri(percorso);
    db::Recordset rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"), {}, {},
                                            QStringLiteral("ORDER BY Indice"));
    std::vector<MovimentoSalvato> righe;
    for (; !rs.eof(); rs.muoviSuccessivo()) {
        // Looks a column up by name in the current row of `rs`, so it reads whichever row the loop
        // stands on.
        auto campo = [&](const char *nome) { return rs.campo(QString::fromUtf8(nome)); };
        Movimento m;
        m.data = campo("Data").toDate();
        m.descrizione = campo("Descrizione").toString();
        m.tipo = campo("Tipo").toString();
        m.soggetto = campo("Soggetto").toString();
        m.tipologiaConto = campo("TipologiaConto").toString();
        m.dataCompetenza = campo("DataCompetenza").toDate();
        m.dare = campo("Dare").toDouble();
        m.avere = campo("Avere").toDouble();
        m.nascosto = campo("Nascosto").toBool();
        // The key goes next to the movement, since Movimento itself holds none.
        righe.push_back({campo("Indice").toLongLong(), m});
    }
    return righe;
}

// The same movement as movimentoTipico, in the texts the entry row takes: "05/03/2024" is the date
// of QDate(2024, 3, 5).
RigaMovimento rigaTipica(const QString &dare)
{
    RigaMovimento r;
    r.data = QStringLiteral("05/03/2024");
    r.descrizione = QStringLiteral("Affitto locale");
    r.tipo = QStringLiteral("BANCA");
    r.soggetto = QStringLiteral("Rossi");
    r.tipologiaConto = QStringLiteral("Spese fisse");
    r.dare = dare;
    return r;
}

Movimento movimentoTipico(double valore)
{
    Movimento m;
    m.data = QDate(2024, 3, 5);
    m.descrizione = QStringLiteral("Affitto locale");
    m.tipo = QStringLiteral("BANCA");
    m.soggetto = QStringLiteral("Rossi");
    m.tipologiaConto = QStringLiteral("Spese fisse");
    m.dare = valore;
    return m;
}
