/*
 * Tests the archive's bounded check by breaking one page or the file length at a time and reading
 * the result through esito(). The fixture builds a complete archive, adds 4000 generated movements
 * so the movements table and its indexes span many pages, and records the page size. pagina() and
 * radice() find page numbers from sqlite_master and the dbstat table. danneggia() then overwrites
 * that whole page in place. Each call opens and closes its own connection, so a page number is
 * always read from the file before the bytes change.
 */
#include "journal/IndiciMotore.h"
#include "shared/db/Database.h"
#include "support/ArchivioDiProva.h"
#include "support/ArchivioTemporaneo.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The check the journal makes of the archive at every load: bounded, yet it finds a file cut
// short and a damaged page on the way to either end of any table or index. A damaged page
// elsewhere is left to the statement that reads it, which fails with 3343 instead of showing
// fewer rows.
class VerificaLimitata : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_percorso = m_dir.percorso(QStringLiteral("Archivio.mdb"));
        creaArchivioCompleto(m_percorso);
        // Enough rows that the table has an interior root and more than eleven leaves, so the
        // middle leaf the second test picks is neither the root nor the last leaf.
        aggiungiMovimentiInSerie(m_percorso, 4000);
        ASSERT_TRUE(AssicuraIndiciMotore(m_percorso));
        db::Database archivio = db::Database::apri(m_percorso);
        // danneggia turns page numbers into byte offsets with this size, so it is read from this
        // file rather than assumed.
        m_dimensionePagina = archivio.apriRecordset(QStringLiteral("PRAGMA page_size"))
                                 .campo(QStringLiteral("page_size"))
                                 .toLongLong();
        archivio.chiudi();
    }

    // "ok", the first fault found, or the number of the error the check ended with.
    QString esito() const
    {
        // Opening a damaged file may itself throw; both failures become the error number, so
        // callers compare a single string.
        try {
            db::Database archivio = db::Database::apri(m_percorso);
            const QString e = archivio.verificaLimitata();
            archivio.chiudi();
            return e;
        } catch (const ErroreDb &e) {
            return QString::number(e.numero());
        }
    }

    // The query must name its single result column n.
    qint64 pagina(const QString &sql) const
    {
        db::Database archivio = db::Database::apri(m_percorso);
        const qint64 n = archivio.apriRecordset(sql).campo(QStringLiteral("n")).toLongLong();
        archivio.chiudi();
        return n;
    }
    // rootpage is the page number where the table's or index's tree starts.
    qint64 radice(const QString &nome) const
    {
        return pagina(
            QStringLiteral("SELECT rootpage AS n FROM sqlite_master WHERE name = '%1'").arg(nome));
    }

    // Pages count from 1: with 4096-byte pages, page 3 starts at byte 8192. An ASSERT failure here
    // returns from this helper only.
    void danneggia(qint64 numero) const
    {
        QFile f(m_percorso);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((numero - 1) * m_dimensionePagina);
        f.write(QByteArray(int(m_dimensionePagina), '\x5a'));
    }

    CartellaTemporanea m_dir;
    QString m_percorso;
    qint64 m_dimensionePagina = 0;
};

TEST_F(VerificaLimitata, FindsWhatLiesOnItsWay)
{
    // The intact archive passes first, so every later failure comes from the damage.
    EXPECT_EQ(esito(), QStringLiteral("ok"));
    const struct {
        const char *nome;
        std::function<void()> danno;
    } casi[] = {
        {"radice della tabella", [this] { danneggia(radice(QStringLiteral("TabellaMovimenti"))); }},
        {"radice di un indice",
         [this] {
             danneggia(
                 radice(QStringLiteral("auto|TabellaMovimenti|TipoDataIndiceImportiNascosto")));
         }},
        {"ultima foglia della tabella",
         [this] {
             // dbstat gives each page's path from the root; the greatest path is the rightmost
             // leaf, the table's far end.
             danneggia(pagina(QStringLiteral(
                 "SELECT pageno AS n FROM dbstat WHERE name = 'TabellaMovimenti' AND pagetype = "
                 "'leaf' ORDER BY path DESC LIMIT 1")));
         }},
        {"file troncato", [this] { QFile(m_percorso).resize(QFile(m_percorso).size() / 2); }},
    };
    // Each case restores from this one copy, so damage never piles up between cases.
    const QString intatto = m_percorso + QStringLiteral(".intatto");
    ASSERT_TRUE(QFile::copy(m_percorso, intatto));
    for (const auto &c : casi) {
        // QFile::copy does not overwrite an existing file, hence the remove first.
        QFile::remove(m_percorso);
        ASSERT_TRUE(QFile::copy(intatto, m_percorso));
        c.danno();
        EXPECT_NE(esito(), QStringLiteral("ok")) << c.nome;
    }
}

TEST_F(VerificaLimitata, LeavesAPageInTheMiddleToTheStatementThatReadsIt)
{
    // The eleventh leaf in path order, away from both ends of the table.
    danneggia(pagina(QStringLiteral("SELECT pageno AS n FROM dbstat WHERE name = "
                                    "'TabellaMovimenti' AND pagetype = 'leaf' ORDER BY path "
                                    "LIMIT 1 OFFSET 10")));
    EXPECT_EQ(esito(), QStringLiteral("ok"));
    db::Database archivio = db::Database::apri(m_percorso);
    try {
        // NOT INDEXED forces a scan of the table itself, which must reach the damaged leaf.
        archivio.apriRecordset(
            QStringLiteral("SELECT Descrizione FROM TabellaMovimenti NOT INDEXED"));
        ADD_FAILURE() << "the damaged page read as rows";
    } catch (const ErroreDb &e) {
        EXPECT_EQ(e.numero(), NumeroErrore::FormatoNonRiconosciuto);
    }
    archivio.chiudi();
}

} // namespace
