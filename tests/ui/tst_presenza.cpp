// The journal holds the archive it shows: another copy of the program neither restores nor
// compacts it meanwhile, this copy's own restore and compaction go through, and a movement loaded
// from the archive is never saved into another file put at its path.

#include "journal/F_Contabrio.h"
#include "journal/Movimento.h"
#include "settings/F_Configurazioni.h"
#include "shared/Globali.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Controlli.h"
#include "support/DescrizioniMovimenti.h"
#include "support/GiornaleDiProva.h"
#include "support/Lavoratore.h"
#include "support/MainDiProva.h"
#include "support/TestiRipristino.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdio>

namespace {

// An archive of this program's version whose movements, of today, the journal shows at load.
void creaArchivioCon(const QString &percorso, const QStringList &descrizioni)
{
    // The version is stored so the journal loads the archive as one of this program's; each
    // movement is dated today, with Dare 10, Avere 0 and not hidden.
    creaArchivioCompleto(percorso);
    memorizzaVersione(percorso);
    db::Database archivio = db::Database::apri(percorso);
    for (const QString &d : descrizioni)
        archivio.esegui(QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Dare, "
                                       "Avere, Nascosto) VALUES (?, ?, 10, 0, 0)"),
                        {QDate::currentDate().toString(Qt::ISODate), d});
    // Closed, so no connection of the caller's own is open when the journal or another copy opens
    // the file.
    archivio.chiudi();
}

// What another copy of the program ends with: the worker's last line.
QString esitoAltraCopia(const QStringList &argomenti)
{
    // Runs another copy with `argomenti`. A first line "inizio" is skipped, and the result is the
    // next line, or the worker's error output if that line is empty.
    Lavoratore altra(argomenti);
    QString riga = altra.riga();
    if (riga == QLatin1String("inizio"))
        riga = altra.riga();
    return riga.isEmpty() ? altra.errori() : riga;
}

bool rifiutato(const QString &esito, int numero)
{
    // The trailing space keeps the number whole: "errore 70 …" matches 70 but not 7.
    return esito.startsWith(QStringLiteral("errore %1 ").arg(numero));
}

} // namespace

// Each case loads the journal on an archive holding "primo" and "secondo", next to a backup in its
// own folder holding "dal backup" and "del backup".
class TestPresenza : public ProvaGiornale<> {
    Q_OBJECT

private:
    // Made the program's folder; the one restore that goes through leaves exactly one safety copy
    // there.
    QString m_programma;
    QString m_copie;
    QString m_backup;

    QStringList compattazioneAltrui() const
    {
        return {QStringLiteral("compatta"), PercorsoArchivio};
    }

    // The grid's row showing `descrizione`, clicked once it has been read: its movement goes
    // into the entry row.
    void caricaNellaRiga(const QString &descrizione)
    {
        QTRY_VERIFY(colonnaGriglia(2).contains(descrizione));
        // Column 2 and the key list share rows, so the index found in one picks the movement in
        // the other.
        clicRiga(chiaviGriglia().at(colonnaGriglia(2).indexOf(descrizione)));
        QCOMPARE(casella(QStringLiteral("Descrizione"))->text(), descrizione);
    }
    void correggiDescrizione(const QString &testo)
    {
        QLineEdit *descrizione = casella(QStringLiteral("Descrizione"));
        QTest::mouseClick(descrizione, Qt::LeftButton);
        // Ctrl+A selects the whole description, so the typing replaces it.
        QTest::keyClick(descrizione, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(descrizione, testo);
    }
    F_Configurazioni &configurazione()
    {
        // The configurations window opens from the journal's PConfigurazione button.
        clic(QStringLiteral("PConfigurazione"));
        return *F_Configurazioni::caricata();
    }

private slots:
    void init()
    {
        // apriProva comes first: it provides the folder and the archive path the rest of init
        // uses.
        apriProva();
        m_programma = m_dir->percorso(QStringLiteral("programma"));
        QDir().mkpath(m_programma);
        CartellaProgramma = m_programma;
        creaArchivioCon(PercorsoArchivio, {QStringLiteral("primo"), QStringLiteral("secondo")});
        m_copie = m_dir->percorso(QStringLiteral("copie"));
        QDir().mkpath(m_copie);
        m_backup = m_copie + QStringLiteral("/150313-Archivio.mdb");
        creaArchivioCon(m_backup, {QStringLiteral("dal backup"), QStringLiteral("del backup")});
    }
    void cleanup() { chiudiProva(); }

    void anotherCopyNeitherRestoresNorCompactsWhileTheJournalShowsTheArchive()
    {
        carica();
        // The archive's bytes before the other copy tries, to prove it left the file as it was.
        const QByteArray prima = leggiFile(PercorsoArchivio);
        QString esito = esitoAltraCopia(
            {QStringLiteral("ripristina"), m_backup, PercorsoArchivio, m_programma, m_programma});
        // The restore is refused with error 70.
        QVERIFY2(rifiutato(esito, 70), qPrintable(esito));
        esito = esitoAltraCopia(compattazioneAltrui());
        QVERIFY2(rifiutato(esito, NumeroErrore::ArchivioInUso), qPrintable(esito));
        QCOMPARE(leggiFile(PercorsoArchivio), prima);
        // A refused restore leaves no safety copy, hidden files included.
        QCOMPARE(QDir(m_programma).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The hold goes with the journal.
        F_Contabrio::scarica();
        QCOMPARE(esitoAltraCopia(compattazioneAltrui()), QStringLiteral("compattato"));
    }

    void itsOwnRestoreGoesThroughAndNamesTheSafetyCopy()
    {
        carica();
        F_Configurazioni &f = configurazione();
        // The backup folder is set before Command9 lists its archives in List1; the folder holds
        // only m_backup, hence one entry.
        trovaControllo<QPlainTextEdit>(f, QStringLiteral("PercorsoBackup"))->setPlainText(m_copie);
        ::clic(f, QStringLiteral("Command9"));
        auto *lista = trovaControllo<QListWidget>(f, QStringLiteral("List1"));
        QCOMPARE(lista->count(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->item(0)).center());
        // Queued in order: Si for the first question, then "SI" typed where a word is asked for.
        m_messaggi->rispondi(Messaggi::Risposta::Si);
        m_messaggi->digita(QStringLiteral("SI"));
        ::clic(f, QStringLiteral("RipristinaDb"));

        // The archive now holds the backup's movements, and the single safety copy holds the
        // previous ones.
        QCOMPARE(descrizioniSalvate(PercorsoArchivio),
                 (QStringList{QStringLiteral("dal backup"), QStringLiteral("del backup")}));
        const QStringList copie = QDir(m_programma).entryList(QDir::Files);
        QCOMPARE(copie.size(), 1);
        const QString copia = m_programma + QLatin1Char('/') + copie.first();
        QCOMPARE(descrizioniSalvate(copia),
                 (QStringList{QStringLiteral("primo"), QStringLiteral("secondo")}));
        // Only two messages: the warning, then the confirmation naming the safety copy's full
        // path.
        QCOMPARE(m_messaggi->mostrati,
                 (QStringList{AvvertenzaRipristino, RipristinoEffettuato + copia}));

        // The journal loaded again shows the restored archive, and holds it.
        QVERIFY(QTest::qWaitForWindowActive(&giornale()));
        caricaNellaRiga(QStringLiteral("del backup"));
        const QString esito = esitoAltraCopia(compattazioneAltrui());
        QVERIFY2(rifiutato(esito, NumeroErrore::ArchivioInUso), qPrintable(esito));
    }

    void itsOwnCompactionGoesThroughAndALoadedMovementIsStillSaved()
    {
        carica();
        caricaNellaRiga(QStringLiteral("secondo"));
        F_Configurazioni &f = configurazione();
        // The typed confirmation Command3's compaction asks for, queued before the click.
        m_messaggi->digita(QStringLiteral("confermo"));
        ::clic(f, QStringLiteral("Command3"));
        QCOMPARE(m_messaggi->mostrati.last(), QStringLiteral("Ottimizzazione conclusa"));
        // Held again, as before the compaction.
        const QString esito = esitoAltraCopia(compattazioneAltrui());
        QVERIFY2(rifiutato(esito, NumeroErrore::ArchivioInUso), qPrintable(esito));

        giornale().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&giornale()));
        // "secondo" was loaded before the compaction; it is still saved, over the old text, after
        // it.
        correggiDescrizione(QStringLiteral("secondo corretto"));
        m_messaggi->mostrati.clear();
        clic(QStringLiteral("Ins"));
        // Saving a loaded movement asks only whether to overwrite it.
        QCOMPARE(m_messaggi->mostrati, QStringList{TestoSovrascrittura});
        QCOMPARE(descrizioniSalvate(PercorsoArchivio),
                 (QStringList{QStringLiteral("primo"), QStringLiteral("secondo corretto")}));
    }

    void aLoadedMovementIsNeverSavedIntoAnotherFilePutAtItsPath()
    {
        carica();
        caricaNellaRiga(QStringLiteral("secondo"));
        // Put there by a program that did not see the journal's hold: the same keys, other
        // movements.
        const QString altro = m_dir->percorso(QStringLiteral("altro.mdb"));
        QVERIFY(QFile::copy(m_backup, altro));
        // rename puts the copy in the archive's place: the same keys, other movements.
        QCOMPARE(std::rename(QFile::encodeName(altro).constData(),
                             QFile::encodeName(PercorsoArchivio).constData()),
                 0);
        const QStringList prima = descrizioniSalvate(PercorsoArchivio);

        correggiDescrizione(QStringLiteral("secondo corretto"));
        m_messaggi->mostrati.clear();
        clic(QStringLiteral("Ins"));
        QCOMPARE(m_messaggi->mostrati,
                 QStringList{TestoNonRegistrato + QLatin1Char('\n') +
                             ErroreDb::di(NumeroErrore::ArchivioSostituito).descrizione()});
        // The movement is refused with the message for a replaced archive, and the file at the
        // path keeps what it held.
        QCOMPARE(descrizioniSalvate(PercorsoArchivio), prima);
        // What was typed stays, for the user to save again on the archive reopened.
        QCOMPARE(casella(QStringLiteral("Descrizione"))->text(),
                 QStringLiteral("secondo corretto"));
    }
};

CONTABRIO_QTEST_MAIN(TestPresenza)
#include "tst_presenza.moc"
