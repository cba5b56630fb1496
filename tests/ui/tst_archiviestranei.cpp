// Files that are no archive of ours, or ours but damaged, chosen in the launcher: the user is told
// the engine's reason and is back in the launcher, the program stays open and the file is left
// exactly as it was.

#include "app/AvvioSelezione.h"
#include "journal/F_Contabrio.h"
#include "shared/ArchivioScelto.h"
#include "shared/Globali.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/CaseDiProva.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/TerminazioneOsservata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <QProcess>

#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file name the launcher is pointed at. For our archives, the lock file beside it, Scelto.ldb,
// is left out of the comparison.
const QString Nome = QStringLiteral("Scelto.mdb");

// Opens the file with SQLite directly, bypassing db::Database, to make a database another program
// could have written.
void sqliteGrezzo(const QString &percorso, const char *sql)
{
    sqlite3 *c = nullptr;
    sqlite3_open(QFile::encodeName(percorso).constData(), &c);
    sqlite3_exec(c, sql, nullptr, nullptr, nullptr);
    sqlite3_close(c);
}

// Writes over the bytes at posizione in place; ReadWrite leaves the file's other bytes unchanged.
void sovrascrivi(const QString &percorso, qint64 posizione, const QByteArray &byte)
{
    QFile f(percorso);
    f.open(QIODevice::ReadWrite);
    f.seek(posizione);
    f.write(byte);
}

// n bytes drawn from the global generator, each from 0 to 255.
QByteArray casuali(int n)
{
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// One of our archives, with enough movements for their table to fill pages of its own.
void archivioConMovimenti(const QString &percorso)
{
    // 200 rows whose descriptions run from 112 to 114 characters ("Movimento 0 " or "Movimento 199
    // " plus 100 x's).
    creaArchivioCompleto(percorso);
    db::Database a = db::Database::apri(percorso);
    for (int i = 0; i < 200; ++i)
        a.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Dare) VALUES "
                                "('2024-01-10', ?, 10)"),
                 {QStringLiteral("Movimento %1 ").arg(i) + QString(100, QLatin1Char('x'))});
    // Closed so that the raw changes the rows below make act on a finished file.
    a.chiudi();
}

// Overwrites the first page of a table's records with noise.
void danneggiaTabella(const QString &percorso, const QString &tabella)
{
    // rootpage is the table's first page, and SQLite numbers pages from 1. With rootpage 5 and
    // 4096-byte pages, the noise starts at byte 16384 and covers exactly that page.
    db::Database a = db::Database::apri(percorso);
    db::Recordset rs = a.apriRecordset(
        QStringLiteral("SELECT rootpage, (SELECT page_size FROM pragma_page_size) AS dimensione "
                       "FROM sqlite_master WHERE name = ?"),
        {tabella});
    const qint64 pagina = rs.campo(QStringLiteral("rootpage")).toLongLong();
    const int dimensione = rs.campo(QStringLiteral("dimensione")).toInt();
    // Closed before the raw overwrite, so no open connection holds the file while it changes.
    a.chiudi();
    sovrascrivi(percorso, (pagina - 1) * dimensione, casuali(dimensione));
}

using Preparazione = std::function<void(const QString &percorso)>;

// A folder whose files this process cannot write: by their permissions for a user, by a
// read-only mount for root, whom permissions do not stop. Unmounted on destruction.
class CartellaInSolaLettura {
public:
    // Fills `cartella` through `riempi`, then makes it read-only; false when that cannot be done.
    bool prepara(const QString &cartella, const std::function<void()> &riempi)
    {
        m_cartella = cartella;
        QDir().mkpath(cartella);
        // A user other than root is stopped by permissions: files become 0444 and the folder 0555,
        // readable and searchable, with no entry that can be added or removed. Only the folder's
        // chmod decides the result.
        if (::geteuid() != 0) {
            riempi();
            for (const QFileInfo &f : QDir(cartella).entryInfoList(QDir::Files))
                ::chmod(QFile::encodeName(f.filePath()).constData(), 0444);
            return ::chmod(QFile::encodeName(cartella).constData(), 0555) == 0;
        }
        // As root, a tmpfs is mounted on the folder, filled, then remounted read-only; if mount
        // fails, false makes the test skip.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                               QStringLiteral("contabrio-prova"), cartella}) != 0)
            return false;
        // Recorded before filling, so the destructor unmounts even when the read-only remount
        // fails.
        m_montata = true;
        riempi();
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), cartella}) ==
               0;
    }
    ~CartellaInSolaLettura()
    {
        // Unmounts, or gives the folder back its write permission, so the temporary homes can be
        // removed afterwards.
        if (m_montata)
            QProcess::execute(QStringLiteral("umount"), {m_cartella});
        else if (!m_cartella.isEmpty())
            ::chmod(QFile::encodeName(m_cartella).constData(), 0755);
    }

private:
    QString m_cartella;
    bool m_montata = false;
};

} // namespace

// Lets std::function values be carried in QTest data columns.
Q_DECLARE_METATYPE(Preparazione)

class TestArchiviEstranei : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CaseDiProva> m_case;
    std::unique_ptr<AvvioSelezione> m_avvio;

    // The folder the launcher is shown, inside the test's home "Conti".
    QString cartella() const { return m_case->casa(QStringLiteral("Conti")); }
    QString scelto() const { return cartella() + QLatin1Char('/') + Nome; }
    template <typename T> T *controllo(const QString &nome) const
    {
        return m_avvio->findChild<T *>(nome);
    }

    // Records the folder and name through CaseDiProva before building the launcher, so it starts
    // with Scelto.mdb chosen; unCollegamentoRottoTornaAlLauncher checks this through the Nome
    // label.
    void avvia()
    {
        m_case->ricorda(cartella(), Nome);
        m_avvio = std::make_unique<AvvioSelezione>(m_case->programma());
        m_avvio->show();
        QVERIFY(QTest::qWaitForWindowActive(m_avvio.get()));
    }

    // Everything in the folder, byte for byte ("" for what is no regular file).
    QMap<QString, QByteArray> contenuto() const
    {
        // Hidden and system entries count too, so a lock file left behind shows. Links and
        // directories map to empty bytes and are compared by name only.
        QMap<QString, QByteArray> c;
        const QDir dir(cartella());
        for (const QString &n :
             dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QFileInfo info(dir.filePath(n));
            c.insert(n, info.isFile() && !info.isSymLink() ? leggiFile(info.filePath())
                                                           : QByteArray());
        }
        return c;
    }

private slots:
    void init()
    {
        // New homes for each test, so no file carries over from the row before.
        m_case = std::make_unique<CaseDiProva>();
        QDir().mkpath(cartella());
    }

    // The launcher is destroyed after each row, before the next home replaces the folder.
    void cleanup() { m_avvio.reset(); }

    void sceltoNelLauncher_data()
    {
        QTest::addColumn<Preparazione>("prepara");
        QTest::addColumn<bool>("elencato");     // a regular file the list shows
        QTest::addColumn<bool>("nostro");       // carries our header: its lock file may stay
        QTest::addColumn<int>("numero");        // the engine's number the user is told
        QTest::addColumn<QString>("dettaglio"); // and a text the message holds
        const QString formato = QStringLiteral("Formato di database non riconosciuto");
        const QString danneggiato = QStringLiteral("L'archivio è danneggiato");
        QTest::newRow("empty") << Preparazione([](const QString &p) { scriviFile(p, {}); }) << true
                               << false << 3343 << formato;
        QTest::newRow("text") << Preparazione([](const QString &p) {
            scriviFile(p, "Conti di casa\nluglio: 120,00\n");
        }) << true << false << 3343
                              << formato;
        QTest::newRow("random bytes")
            << Preparazione([](const QString &p) { scriviFile(p, casuali(8192)); }) << true << false
            << 3343 << formato;
        QTest::newRow("another application's sqlite") << Preparazione([](const QString &p) {
            sqliteGrezzo(p, "CREATE TABLE note (testo TEXT); INSERT INTO note VALUES ('a')");
        }) << true << false << 3343 << formato;
        QTest::newRow("wrong application id") << Preparazione([](const QString &p) {
            sqliteGrezzo(p, "PRAGMA application_id = 1234; CREATE TABLE t (x)");
        }) << true << false << 3343 << formato;
        // A directory at the chosen path is not listed, yet the journal's load must still refuse
        // it.
        QTest::newRow("directory") << Preparazione([](const QString &p) { QDir().mkpath(p); })
                                   << false << false << 3343 << formato;
        QTest::newRow("symlink loop")
            << Preparazione([](const QString &p) { QFile::link(p, p); }) << false << false << 3044
            << QStringLiteral("Percorso non valido");
        QTest::newRow("dangling symlink") << Preparazione([](const QString &p) {
            QFile::link(QFileInfo(p).path() + QStringLiteral("/Sparito.mdb"), p);
        }) << false << false << 3044 << QStringLiteral("collegamento");
        QTest::newRow("half of our archive") << Preparazione([](const QString &p) {
            archivioConMovimenti(p);
            QFile f(p);
            // Cuts the file to half its size, e.g. 40960 bytes to 20480.
            f.resize(f.size() / 2);
        }) << true << true << 3343 << danneggiato;
        QTest::newRow("our archive, damaged schema") << Preparazione([](const QString &p) {
            creaArchivioCompleto(p);
            // From byte 100 on, the 100-byte SQLite file header stays intact, so the file still
            // carries our header while the schema page after it is damaged.
            sovrascrivi(p, 100, casuali(3000));
        }) << true << true << 3343 << danneggiato;
        QTest::newRow("our archive, damaged table page") << Preparazione([](const QString &p) {
            archivioConMovimenti(p);
            danneggiaTabella(p, QStringLiteral("TabellaMovimenti"));
        }) << true << true << 3343 << danneggiato;
    }

    void sceltoNelLauncher()
    {
        QFETCH(Preparazione, prepara);
        QFETCH(bool, elencato);
        QFETCH(bool, nostro);
        QFETCH(int, numero);
        QFETCH(QString, dettaglio);
        prepara(scelto());
        // The state before the launcher touches anything; compared byte for byte at the end.
        auto prima = contenuto();
        TerminazioneOsservata osservata;
        MessaggiScriptati script;
        // The engine's number in brackets, e.g. "(3343)", as the message must contain it.
        const QString ragione = QStringLiteral("(%1)").arg(numero);

        try {
            avvia();
            auto *elenco = controllo<QListWidget>(QStringLiteral("CartellaArchivi"));
            auto *ok = controllo<QPushButton>(QStringLiteral("OK"));
            auto *riga = controllo<QLabel>(QStringLiteral("Messaggio"));
            QCOMPARE(elenco->count(), elencato ? 1 : 0);
            // Two ways in: an enabled OK must lead to a refusal from the journal's load, and a
            // listed file with OK disabled must show a reason.
            if (ok->isEnabled()) {
                // The launcher found nothing wrong: the journal's load is where it shows.
                QTest::mouseClick(ok, Qt::LeftButton);
                QVERIFY(!F_Contabrio::caricata());
                QVERIFY(m_avvio->isVisible());
                QCOMPARE(script.mostrati.size(), 1);
                QVERIFY2(script.mostrati.first().contains(ragione) &&
                             script.mostrati.first().contains(dettaglio),
                         qPrintable(script.mostrati.first()));
            } else if (elencato) {
                QVERIFY2(!riga->text().isEmpty(), "OK disabled with no reason shown");
            }

            // However it is reached, the journal's load refuses the file with the reason.
            script.mostrati.clear();
            ScegliArchivio(scelto());
            m_avvio->hide();
            QCOMPARE(F_Contabrio::mostra(), nullptr);
            QVERIFY(!F_Contabrio::caricata());
            QVERIFY(m_avvio->isVisible());
            QCOMPARE(script.mostrati.size(), 1);
            QVERIFY2(script.mostrati.first().startsWith(
                         QStringLiteral("Impossibile aprire l'archivio:\r\n") + scelto()),
                     qPrintable(script.mostrati.first()));
            QVERIFY2(script.mostrati.first().contains(ragione) &&
                         script.mostrati.first().contains(dettaglio),
                     qPrintable(script.mostrati.first()));
            QCOMPARE(script.ultimo.icona, Messaggi::Icona::Critico);
        } catch (const ProgrammaTerminato &) {
            QFAIL("the program ended");
        }

        auto dopo = contenuto();
        // Our archive's lock file is taken out of both maps, so its presence or change does not
        // fail the row.
        if (nostro) { // our archive's own lock file, from before
            prima.remove(QStringLiteral("Scelto.ldb"));
            dopo.remove(QStringLiteral("Scelto.ldb"));
        }
        // Keys are compared first, so an added file shows by name before the byte-for-byte check.
        QCOMPARE(dopo.keys(), prima.keys()); // no lock file, no journal, no copy beside it
        QVERIFY(dopo == prima);
    }

    // The archive chosen is a link whose file goes away before OK: the user is told, is back in
    // the launcher, and nothing is made, neither through the link nor beside it.
    void unCollegamentoRottoTornaAlLauncher()
    {
        const QString altrove = m_case->casa(QStringLiteral("Altrove"));
        const QString bersaglio = altrove + QStringLiteral("/Vero.mdb");
        QDir().mkpath(altrove);
        creaArchivioCompleto(bersaglio);
        QVERIFY(QFile::link(bersaglio, scelto()));
        TerminazioneOsservata osservata;
        MessaggiScriptati script;
        try {
            avvia();
            auto *ok = controllo<QPushButton>(QStringLiteral("OK"));
            QCOMPARE(controllo<QLabel>(QStringLiteral("Nome"))->text(), Nome);
            QVERIFY(ok->isEnabled());
            // The target is removed after the launcher has enabled OK, and its folder made again
            // empty, so the link dangles at the moment of the click.
            QVERIFY(QDir(altrove).removeRecursively() && QDir().mkpath(altrove));
            const auto prima = contenuto();

            QTest::mouseClick(ok, Qt::LeftButton);

            QVERIFY(!F_Contabrio::caricata());
            QVERIFY(m_avvio->isVisible());
            QCOMPARE(script.mostrati.size(), 1);
            QVERIFY2(script.mostrati.first().startsWith(
                         QStringLiteral("Impossibile aprire l'archivio:\r\n") + scelto()) &&
                         script.mostrati.first().contains(QStringLiteral("(3044)")),
                     qPrintable(script.mostrati.first()));
            QCOMPARE(script.ultimo.icona, Messaggi::Icona::Critico);
            // Nothing may be created in the target's folder, through the link or otherwise.
            QCOMPARE(QDir(altrove).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot),
                     QStringList());
            QVERIFY(contenuto() == prima);
        } catch (const ProgrammaTerminato &) {
            QFAIL("the program ended");
        }
    }

    // Nothing can be written: the journal opens for reading, with no word of an upgrade that
    // could not be completed.
    void unArchivioInSolaLetturaSiApreInLettura()
    {
        CartellaInSolaLettura solaLettura;
        // Skipped when neither chmod nor mounting can make the folder read-only.
        if (!solaLettura.prepara(cartella(), [this] { archivioConMovimenti(scelto()); }))
            QSKIP("no read-only folder can be made here");
        const auto prima = contenuto();
        TerminazioneOsservata osservata;
        MessaggiScriptati script;
        try {
            avvia();
            auto *ok = controllo<QPushButton>(QStringLiteral("OK"));
            QVERIFY(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
            QVERIFY(F_Contabrio::caricata());
            QVERIFY(F_Contabrio::caricata()->isVisible());
        } catch (const ProgrammaTerminato &) {
            QFAIL("the program ended");
        }
        // On failure, the messages shown are joined into the failure text.
        QVERIFY2(script.mostrati.isEmpty(),
                 qPrintable(script.mostrati.join(QStringLiteral(" | "))));
        QVERIFY(contenuto() == prima);
        // The journal loaded here is unloaded before the folder's permissions or mount are given
        // back.
        F_Contabrio::scarica();
    }
};

CONTABRIO_QTEST_MAIN(TestArchiviEstranei)
#include "tst_archiviestranei.moc"
