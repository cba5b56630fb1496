/*
 * Tests the configuration window against its own copy of a fully built archive in every case,
 * covering loading, saving, the archive-path panel, the print switches, the logo, the password and
 * closing. initTestCase builds the template archive once and installs a file-chooser hook that
 * answers with m_fileScelto and records the dialog's title, filter and proposed name. init resets
 * process state, unloads the window, installs a fixed printer list, points the program folder at a
 * new temporary folder and copies the template there. The helpers memorizzato, righeConfigurazione
 * and scriviColonna open the archive anew on each call, so anything written before the first
 * finestra() call is what the window loads. Shown messages are captured by a scripted message
 * object made afresh for each case.
 */
#include "archive/CreazioneArchivio.h"
#include "journal/F_Contabrio.h"
#include "settings/F_Configurazioni.h"
#include "settings/LogoConfigurazione.h"
#include "shared/ArchivioScelto.h"
#include "shared/Configurazione.h"
#include "shared/ControlloAccesso.h"
#include "shared/FileLavoro.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Password.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Database.h"
#include "support/ArchivioTemporaneo.h"
#include "support/BloccoScrittura.h"
#include "support/Controlli.h"
#include "support/MainDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/StatoDelProcesso.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The printer list installed in init in place of the system's, so both printer combo boxes must
// list exactly these three names, in this order.
const QStringList StampantiDiProva{QStringLiteral("Ufficio HP"), QStringLiteral("Magazzino"),
                                   QStringLiteral("PDF virtuale")};

// The configuration record's columns and what an untouched new row holds after its first save.
struct Colonna {
    // Both the control's object name and the column's name: imposta and mostrato look the control
    // up by it, memorizzato reads the column by it.
    const char *nome;
    // Compared as text, so a switch stored as the number 0 matches "0" once converted with
    // toString.
    const char *predefinito; // "" for texts and printers, "0" for switches
};
// PercorsoBackup, Logo and Password are left out: the backup folder's initial value is
// CartellaBackupPredefinita() rather than a constant, and the other two are checked by their own
// cases.
const Colonna Colonne[] = {
    {"RagSociale", ""},
    {"Indirizzo", ""},
    {"Cap", ""},
    {"Comune", ""},
    {"Provincia", ""},
    {"Piva", ""},
    {"CodiceFiscale", ""},
    {"Tel", ""},
    {"Fax", ""},
    {"VisualizzaIntestazione", "0"},
    {"VisualizzaLogo", "0"},
    {"SalvataggioAutomatico", "0"},
    {"prnDocs", ""},
    {"prnDocsPDF", ""},
    {"Banca", ""},
    {"Cab", ""},
    {"Abi", ""},
    {"Cin", ""},
    {"CC", ""},
    {"Iban", ""},
    {"Agenzia", ""},
};

// Reads the first row by Indice. With no row it gives an invalid QVariant, so toString() gives an
// empty string and toByteArray() an empty array, which the cases that expect nothing stored rely
// on.
QVariant memorizzato(const QString &colonna)
{
    db::Database archivio = db::Database::apri(PercorsoArchivio);
    db::Recordset rs =
        archivio.apriRecordset(QStringLiteral("SELECT * FROM Configurazioni ORDER BY Indice"));
    return rs.eof() ? QVariant() : rs.campo(colonna);
}

// Counts rows, so a case can tell a save that adds the row (0 to 1) from one that edits it (stays
// 1).
int righeConfigurazione()
{
    db::Database archivio = db::Database::apri(PercorsoArchivio);
    return archivio.apriRecordset(QStringLiteral("SELECT Indice FROM Configurazioni")).conteggio();
}

// Lets a case put a value in the archive before the window loads it, bypassing the window's own
// save.
void scriviColonna(const QString &colonna, const QVariant &valore)
{
    db::Database archivio = db::Database::apri(PercorsoArchivio);
    // With an empty table, an UPDATE would change nothing, so a blank row is added first; the
    // count then goes from 0 to 1.
    if (archivio.apriRecordset(QStringLiteral("SELECT Indice FROM Configurazioni")).vuoto())
        archivio.esegui(QStringLiteral("INSERT INTO Configurazioni (RagSociale) VALUES ('')"));
    // The UPDATE has no WHERE clause, so it sets the column on every row; the value is passed as a
    // bound parameter, so a null QVariant stores NULL and text with quotes needs no escaping.
    archivio.esegui(QStringLiteral("UPDATE Configurazioni SET %1 = ?").arg(colonna), {valore});
}

// A 24-bit bitmap file of exactly `dimensione` bytes: rows of ten pixels (32 bytes), as many as
// fit, and the bytes left over as a gap between the headers and the pixels, which the format
// allows. The pixels vary, so a piece stored twice or out of place shows.
QByteArray bitmapDiDimensione(int dimensione)
{
    // A 14-byte file header plus a 40-byte information header.
    constexpr int intestazioni = 54;
    constexpr int larghezza = 10;
    // Ten 24-bit pixels take 30 bytes, and the format pads each row to a multiple of four, hence
    // 32.
    constexpr int riga = 32;
    // For 5000 bytes: (5000 − 54) / 32 = 154 rows, which take 4928 bytes. For 2048: 62 rows; for
    // 4097: 126 rows.
    const int righe = (dimensione - intestazioni) / riga;
    // For 5000: 5000 − 54 − 4928 = 18 bytes of gap. For 2048 it is 10, for 4097 it is 11, so the
    // file size comes out exact in each case.
    const int vuoto = dimensione - intestazioni - righe * riga;
    QByteArray byte;
    QDataStream s(&byte, QIODevice::WriteOnly);
    // The format's header fields are little-endian, unlike QDataStream's default byte order.
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("BM", 2);
    // The file header: total size, a reserved zero, and the offset of the pixels, which is past
    // the gap (72 for 5000 bytes).
    s << quint32(dimensione) << quint32(0) << quint32(intestazioni + vuoto);
    // The information header: its own size, a width of 10, a positive height (rows stored
    // bottom-up), one plane, 24 bits per pixel, no compression, the pixel data's size, the two
    // resolution fields, and no palette.
    s << quint32(40) << qint32(larghezza) << qint32(righe) << quint16(1) << quint16(24)
      << quint32(0) << quint32(righe * riga) << qint32(2835) << qint32(2835) << quint32(0)
      << quint32(0);
    // The gap is written as zeros between the headers and the pixels, where the offset in the file
    // header points past it.
    for (int i = 0; i < vuoto; ++i)
        s << quint8(0);
    // All 32 bytes of each row are written, the two padding bytes too. Each byte is (r·31 + b·7)
    // mod 256, so row 0 starts 0, 7, 14 and row 1 starts 31, 38: no two nearby pieces are equal.
    for (int r = 0; r < righe; ++r)
        for (int b = 0; b < riga; ++b)
            s << quint8((r * 31 + b * 7) & 0xff);
    return byte;
}

// The work files the window writes the logo through (tmp.bin on save, img_temp.bin on load) live
// in the private work folder.
QString fileDiLavoro(const QString &nome)
{
    return QDir(CartellaLavoroPrivata()).filePath(nome);
}

// Windows released with deleteLater are only deleted once their deferred-delete events are
// dispatched. A test case runs no event loop, so this flushes them, and a QPointer to a window
// that was unloaded reads null afterwards.
void eliminaFinestreInAttesa()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestConfigurazioni : public QObject {
    Q_OBJECT

private:
    // Holds the template archive for the whole run; dropping it removes the folder.
    std::unique_ptr<CartellaTemporanea> m_modello;
    // A new folder for each case: it holds the case's archive, the files chosen as pictures, and
    // it is the program folder, so Percorso.txt is read and written there.
    std::unique_ptr<CartellaTemporanea> m_dir;
    // Made afresh in init, so mostrati starts empty in each case; ultimo holds the last message's
    // icon.
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    // An empty value stands for a cancelled dialog; init clears it.
    QString m_fileScelto; // what the open-file dialog answers
    // How many times the file chooser was opened in this case; init sets it back to 0.
    int m_dialoghi = 0;
    // The last title, filter and proposed name the program passed to the file chooser, kept for
    // the cases to check.
    QString m_titoloDialogo;
    QString m_filtroDialogo;
    QString m_nomeProposto;
    int n = 0;

    // The first call after an unload loads the window from the current archive (caricata() is null
    // before it and set after), so the timing of this call decides what the window reads.
    F_Configurazioni &finestra() { return F_Configurazioni::istanza(); }

    template <typename T> T *controllo(const QString &nome)
    {
        return trovaControllo<T>(finestra(), nome);
    }

    // A refused activation only logs a warning and the case goes on, since cases that check values
    // rather than focus do not need an active window.
    F_Configurazioni &mostrata()
    {
        F_Configurazioni &f = finestra();
        f.show();
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f))
            qWarning("the window did not become active");
        return f;
    }

    // Unloads the window and loads it again from the archive.
    F_Configurazioni &ricaricata()
    {
        // References taken before the unload are not to be used after it: the window returned here
        // is the one loaded anew.
        F_Configurazioni::scarica();
        return finestra();
    }

    // Calls the save button's handler directly, so saving works the same whether or not the window
    // is shown.
    void salva() { finestra().Command4_Click(); }

    // Sets a control of the record the way its column reads it back.
    void imposta(const QString &nome, const QString &valore)
    {
        // The value goes in as the column reads it back: a check box is ticked only by "1", so an
        // empty value unticks it; a combo box gets edit text, which can name a printer that is not
        // listed. A control of any other type is left unchanged.
        QWidget *c = controllo<QWidget>(nome);
        if (auto *casella = qobject_cast<QLineEdit *>(c))
            casella->setText(valore);
        else if (auto *multiriga = qobject_cast<QPlainTextEdit *>(c))
            multiriga->setPlainText(valore);
        else if (auto *interruttore = qobject_cast<QCheckBox *>(c))
            interruttore->setChecked(valore == QLatin1String("1"));
        else if (auto *elenco = qobject_cast<QComboBox *>(c))
            elenco->setEditText(valore);
    }

    // The opposite of imposta: a check box reads back as "1" or "0", the form its column stores.
    // For a control of any other type it returns an empty string.
    QString mostrato(const QString &nome)
    {
        QWidget *c = controllo<QWidget>(nome);
        if (auto *casella = qobject_cast<QLineEdit *>(c))
            return casella->text();
        if (auto *multiriga = qobject_cast<QPlainTextEdit *>(c))
            return multiriga->toPlainText();
        if (auto *interruttore = qobject_cast<QCheckBox *>(c))
            return interruttore->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        if (auto *elenco = qobject_cast<QComboBox *>(c))
            return elenco->currentText();
        return {};
    }

    // The answer is set before the click, since the chooser hook returns m_fileScelto at the
    // moment the button's handler opens the dialog.
    void scegliImmagine(const QByteArray &contenuto, const QString &nome)
    {
        m_fileScelto = m_dir->percorso(nome);
        scriviFile(m_fileScelto, contenuto);
        QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command8")), Qt::LeftButton);
    }

    // Empty both when no row exists and when the Logo column is null.
    QByteArray logoMemorizzato() { return memorizzato(QStringLiteral("Logo")).toByteArray(); }

private slots:
    void initTestCase()
    {
        // Qt's test mode moves the standard locations to test folders, so the run does not touch
        // the user's own settings or documents.
        QStandardPaths::setTestModeEnabled(true);
        // One archive made with the whole schema; each case works on a copy of it.
        m_modello = std::make_unique<CartellaTemporanea>();
        // Building the whole schema once and copying it for each case keeps every case on the same
        // starting archive without rebuilding it.
        creaArchivioCompleto(m_modello->percorso(QStringLiteral("Modello.mdb")));
        // Stands in for the open-file dialog for the whole run, so cases choose files without any
        // dialog appearing; it counts each call and keeps what it was asked.
        Percorsi::impostaSceltaFile([this](QWidget *, const QString &titolo, const QString &filtro,
                                           const QString &nomeProposto) {
            ++m_dialoghi;
            m_titoloDialogo = titolo;
            m_filtroDialogo = filtro;
            m_nomeProposto = nomeProposto;
            return m_fileScelto;
        });
    }

    void init()
    {
        // Clears the process-wide state (access flags, silent save, the error policy's counter)
        // that earlier cases set.
        AzzeraStatoDelProcesso();
        // Unloads any window left over, so the first finestra() in this case loads from this
        // case's archive.
        F_Configurazioni::scarica();
        // An empty hook leaves the program's own journal reload in place, which
        // chiudiRicaricaImpostazioniEGiornale relies on.
        F_Configurazioni::impostaRicaricaGiornale({});
        Stampanti::impostaElenco([] { return StampantiDiProva; });
        m_dir = std::make_unique<CartellaTemporanea>();
        CartellaProgramma = m_dir->cartella(); // its "Percorso.txt" is the test's own
        // The counter numbers the archives Archivio1.mdb, Archivio2.mdb and so on, so a file from
        // an earlier case is never reused.
        ScegliArchivio(m_dir->percorso(QStringLiteral("Archivio%1.mdb").arg(++n)));
        // The copy must exist before anything loads; a failed copy stops the case here rather than
        // as an unclear load error later.
        QVERIFY(QFile::copy(m_modello->percorso(QStringLiteral("Modello.mdb")), PercorsoArchivio));
        m_fileScelto.clear();
        m_dialoghi = 0;
        m_messaggi = std::make_unique<MessaggiScriptati>();
    }

    // The window is unloaded and its deletion flushed before the message script is dropped, so
    // nothing the window shows while closing goes out without the script.
    void cleanup()
    {
        F_Configurazioni::scarica();
        eliminaFinestreInAttesa();
        m_messaggi.reset();
    }

    void cleanupTestCase()
    {
        // The journal window, shown by the closing cases, is unloaded once at the end; then both
        // hooks are removed so nothing points into this object.
        F_Contabrio::scarica();
        Percorsi::impostaSceltaFile({});
        Stampanti::impostaElenco({});
    }

    // The window and its panels.

    void laFinestraSiPresentaComeProgettata()
    {
        // Shown and active, so isVisible() on the panels reflects the real layout.
        F_Configurazioni &f = mostrata();
        QCOMPARE(f.windowTitle(), QStringLiteral("Configurazioni"));
        QCOMPARE(f.size(), QSize(791, 501));
        QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(f.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(f.palette().color(QPalette::Window), QColor(212, 208, 200));
        // The panels a user sees, and the three that exist but stay hidden.
        for (const char *visibile : {"PannelloIntestazione", "PannelloLogo", "PannelloPassword",
                                     "PannelloStampante", "PannelloBackup", "PannelloRipristino"})
            QVERIFY2(controllo<QGroupBox>(QString::fromLatin1(visibile))->isVisible(), visibile);
        for (const char *nascosto : {"PannelloBanca", "PannelloStampantePDF", "PannelloCreazione"})
            QVERIFY2(!controllo<QGroupBox>(QString::fromLatin1(nascosto))->isVisible(), nascosto);
        // Below the window's area: there, but never seen.
        QVERIFY(controllo<QGroupBox>(QStringLiteral("PannelloDatiComputer"))->y() >= f.height());

        QCOMPARE(controllo<QPushButton>(QStringLiteral("Command8"))->accessibleName(),
                 QStringLiteral("Seleziona Immagine"));
        QCOMPARE(controllo<QCheckBox>(QStringLiteral("VisualizzaLogo"))->accessibleName(),
                 QStringLiteral(" Visualizza Logo in Stampa"));
        QCOMPARE(controllo<QLineEdit>(QStringLiteral("RagSociale"))->accessibleName(),
                 QStringLiteral("RagSociale"));
        auto *percorso = controllo<QPlainTextEdit>(QStringLiteral("PercorsoBackup"));
        QCOMPARE(percorso->toolTip(), QStringLiteral("DOPPIO CLICK PER IMPOSTARE IL PERCORSO"));
        QCOMPARE(percorso->accessibleDescription(), percorso->toolTip());
        QCOMPARE(percorso->palette().color(QPalette::Base), QColor(192, 192, 255));
        auto *ripristina = controllo<QPushButton>(QStringLiteral("RipristinaDb"));
        QVERIFY(!ripristina->isEnabled());
        QCOMPARE(ripristina->palette().color(QPalette::Button), QColor(255, 192, 192));
        // The password's save button stays disabled until the password box is entered, as
        // laPasswordSiMemorizzaSoloComeHash shows.
        QVERIFY(!controllo<QPushButton>(QStringLiteral("Command11"))->isEnabled());

        // No close box, and the system's close does nothing: "Chiudi" is the way out.
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
    }

    void ilTabulatoreSegueIPannelli()
    {
        F_Configurazioni &f = mostrata();
        // A tab-reason focus starts the walk at the first field, just as a user tabbing in would.
        controllo<QLineEdit>(QStringLiteral("RagSociale"))->setFocus(Qt::TabFocusReason);
        QStringList percorso;
        // The focused control is recorded before each Tab, so the 18 names are the order of
        // visits, starting at RagSociale.
        for (int i = 0; i < 18; ++i) {
            percorso.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(percorso,
                 (QStringList{"RagSociale", "Indirizzo", "Cap", "Comune", "Provincia", "Piva",
                              "CodiceFiscale", "Tel", "Fax", "VisualizzaIntestazione", "Command8",
                              "Command20", "VisualizzaLogo", "Password", "Command11", "prnDocs",
                              "PercorsoBackup", "Command5"}));
        // The reference is needed only to show the window.
        Q_UNUSED(f);
    }

    // Loading.

    void unArchivioNuovoSiCaricaConIValoriIniziali()
    {
        // Loading alone, with nothing stored in the copied template.
        finestra();
        for (const auto &c : Colonne)
            QCOMPARE(mostrato(QString::fromLatin1(c.nome)), QString::fromLatin1(c.predefinito));
        QCOMPARE(mostrato(QStringLiteral("PercorsoBackup")), CartellaBackupPredefinita());
        QVERIFY(controllo<QLabel>(QStringLiteral("Logo"))->pixmap().isNull());
        QCOMPARE(controllo<QLineEdit>(QStringLiteral("Password"))->text(),
                 QStringLiteral("-----------------Inserisci password----------------"));
        QVERIFY(m_messaggi->mostrati.isEmpty());
        // The template has no configuration row, and loading must not add one: the row is only
        // made by a save.
        QCOMPARE(righeConfigurazione(), 0); // loading writes nothing
    }

    void leStampantiInstallateRiempionoEntrambiGliElenchi()
    {
        // Stored before the window loads, so the load sees a printer name no installed printer
        // has.
        scriviColonna(QStringLiteral("prnDocs"), QStringLiteral("Stampante dismessa"));
        for (const char *nome : {"prnDocs", "prnDocsPDF"}) {
            auto *elenco = controllo<QComboBox>(QString::fromLatin1(nome));
            QStringList voci;
            for (int i = 0; i < elenco->count(); ++i)
                voci.append(elenco->itemText(i));
            QCOMPARE(voci, StampantiDiProva);
        }
        // A stored name no installed printer has is still shown; an empty one picks none.
        QCOMPARE(mostrato(QStringLiteral("prnDocs")), QStringLiteral("Stampante dismessa"));
        QCOMPARE(mostrato(QStringLiteral("prnDocsPDF")), QString());
    }

    // Uses the real printer system: an empty hook makes Stampanti::elenco() ask the system, and
    // the case is skipped where no queue exists.
    void leStampantiDiUnaCodaCupsVera()
    {
        Stampanti::impostaElenco({});
        const QStringList sistema = Stampanti::elenco();
        if (sistema.isEmpty())
            QSKIP("this machine has no CUPS printer queue");
        auto *elenco = controllo<QComboBox>(QStringLiteral("prnDocs"));
        QStringList voci;
        for (int i = 0; i < elenco->count(); ++i)
            voci.append(elenco->itemText(i));
        QCOMPARE(voci, sistema);

        // Saved as the default printer, the queue is found by the rest of the program.
        elenco->setCurrentIndex(0);
        salva();
        QCOMPARE(memorizzato(QStringLiteral("prnDocs")).toString(), sistema.first());
        CaricaNomeStampante();
        QVERIFY(CercaStampanteConfigurata());
        QCOMPARE(StampanteConfigurata, sistema.first());
    }

    void percorsoDiBackupMemorizzato_data()
    {
        QTest::addColumn<QVariant>("memorizzato");
        QTest::addColumn<QString>("mostrato");
        // A null string variant is stored as NULL, which must load as the default folder; an empty
        // string stays empty, so the two are told apart.
        QTest::newRow("Null: the default folder")
            << QVariant(QMetaType::fromType<QString>()) << CartellaBackupPredefinita();
        QTest::newRow("empty: empty") << QVariant(QString("")) << QString();
        QTest::newRow("a folder") << QVariant(QStringLiteral("/srv/copie/")) << "/srv/copie/";
    }

    void percorsoDiBackupMemorizzato()
    {
        QFETCH(QVariant, memorizzato);
        QFETCH(QString, mostrato);
        // Written before the window is loaded, so mostrato triggers the load that reads it.
        scriviColonna(QStringLiteral("PercorsoBackup"), memorizzato);
        QCOMPARE(this->mostrato(QStringLiteral("PercorsoBackup")), mostrato);
    }

    void gliInterruttoriDeiDatiComputerVengonoDalleImpostazioni()
    {
        // These switches come from the program's stored settings, not from the configuration
        // record; a key never written (public IP) loads unticked.
        ScriviVariabile(Chiavi::F_Configurazioni_MostraNome, QStringLiteral("1"));
        ScriviVariabile(Chiavi::F_Configurazioni_MostraIpPrivato, QStringLiteral("0"));
        QVERIFY(controllo<QCheckBox>(QStringLiteral("MostraNome"))->isChecked());
        QVERIFY(!controllo<QCheckBox>(QStringLiteral("MostraIpPrivato"))->isChecked());
        QVERIFY(!controllo<QCheckBox>(QStringLiteral("MostraIpPubblico"))->isChecked());
    }

    void unArchivioSenzaConfigurazioneChiedeLaCreazione_data()
    {
        // A missing file and an archive with no configuration table must give the same message.
        QTest::addColumn<bool>("fileMancante");
        QTest::newRow("no archive file") << true;
        QTest::newRow("no configuration table") << false;
    }

    void unArchivioSenzaConfigurazioneChiedeLaCreazione()
    {
        QFETCH(bool, fileMancante);
        // Moves to another archive in the case's folder, one that the template was not copied to.
        ScegliArchivio(m_dir->percorso(QStringLiteral("Altro.mdb")));
        if (!fileMancante)
            db::Database::crea(PercorsoArchivio).chiudi();
        // The journal just verified this archive, so the load goes straight to the record.
        AccessoConsentito = true;
        SegnaAccessoVerificato();
        finestra();
        // A single critical message, yet the window is still loaded and usable, with the default
        // backup folder.
        QCOMPARE(m_messaggi->mostrati, QStringList{QStringLiteral("Eseguire creazione database")});
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        QVERIFY(F_Configurazioni::caricata());
        QCOMPARE(mostrato(QStringLiteral("PercorsoBackup")), CartellaBackupPredefinita());
    }

    void selezionaPercorsoMetteLaCartellaNellaCasella()
    {
        // The folder must exist; the chooser hook captures the variable by reference, so clearing
        // it later makes the chooser answer as cancelled.
        QString risposta = m_dir->percorso(QStringLiteral("copie"));
        QVERIFY(QDir().mkpath(risposta));
        Percorsi::impostaSceltaCartella(
            [&](QWidget *, const QString &, const QString &) { return risposta; });
        auto *casella = controllo<QPlainTextEdit>(QStringLiteral("PercorsoBackup"));
        mostrata();
        QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command5")), Qt::LeftButton);
        // The chosen folder is shown with a trailing separator: ".../copie" becomes ".../copie/".
        QCOMPARE(casella->toPlainText(), m_dir->percorso(QStringLiteral("copie/")));
        QCOMPARE(righeConfigurazione(), 0); // stored only by "Salva Configurazione"
        risposta.clear();                   // a cancelled chooser
        QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command5")), Qt::LeftButton);
        // A cancelled chooser leaves the earlier choice in the box.
        QCOMPARE(casella->toPlainText(), m_dir->percorso(QStringLiteral("copie/")));
        Percorsi::impostaSceltaCartella({});
    }

    // The archive-path panel, never shown: its handlers run when called.

    QString percorsoTxt() const { return m_dir->percorso(QStringLiteral("Percorso.txt")); }
    // The archive-creation panel's status line; empty until a path is saved and the creation runs.
    QString statoCreazione()
    {
        return controllo<QLineEdit>(QStringLiteral("StatoCreazione"))->text();
    }

    // Percorso.txt is read only up to the comma and trimmed: "/conti/A,B.mdb" shows "/conti/A",
    // blanks show nothing, and no file shows nothing.
    void ilPercorsoArchivioSiLeggeComeDalLanciatore_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("one path") << QByteArray("/conti/Archivio.mdb\n")
                                  << QStringLiteral("/conti/Archivio.mdb");
        QTest::newRow("up to the comma")
            << QByteArray("/conti/A,B.mdb\n") << QStringLiteral("/conti/A");
        // Only whitespace, so the trimmed path is empty.
        QTest::newRow("blank") << QByteArray("   \n") << QString();
        // An empty content means no file is written at all.
        QTest::newRow("no file") << QByteArray() << QString();
    }

    void ilPercorsoArchivioSiLeggeComeDalLanciatore()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, mostrato);
        // Writes the file only when the row has content, which is how the "no file" row leaves
        // Percorso.txt absent.
        if (!contenuto.isEmpty())
            scriviFile(percorsoTxt(), contenuto);
        auto *casella = controllo<QPlainTextEdit>(QStringLiteral("BackupNew"));
        QCOMPARE(casella->toPlainText(), mostrato);
        // The text next to the box must end with the default archive path, built from the
        // documents folder the same way the creation code builds it.
        QVERIFY(controllo<QPlainTextEdit>(QStringLiteral("Text2"))
                    ->toPlainText()
                    .endsWith(QStringLiteral(":\n ") +
                              CreazioneArchivio::PercorsoArchivioPredefinito(
                                  PercorsoSpeciale(nullptr, QStringLiteral("CartellaDocumenti")))));
        // Typed keys are discarded.
        QTest::keyClicks(casella, QStringLiteral("xyz"));
        QTest::keyClick(casella, Qt::Key_Backspace);
        QCOMPARE(casella->toPlainText(), mostrato);
    }

    void ilPannelloDelPercorsoSalvaECrea_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("scelto");
        QTest::addColumn<QString>("salvato");
        // The path that Command10 is expected to save; it is computed the same way as in the check
        // on Text2.
        const QString predefinito = CreazioneArchivio::PercorsoArchivioPredefinito(
            PercorsoSpeciale(nullptr, QStringLiteral("CartellaDocumenti")));
        QTest::newRow("chosen file")
            << QStringLiteral("Command21") << QStringLiteral("/altri/B.mdb")
            << QStringLiteral("/altri/B.mdb");
        // With the choice cancelled, the path loaded from Percorso.txt is what gets saved.
        QTest::newRow("cancelled choice")
            << QStringLiteral("Command21") << QString() << QStringLiteral("/conti/A.mdb");
        QTest::newRow("default") << QStringLiteral("Command10") << QString() << predefinito;
    }

    void ilPannelloDelPercorsoSalvaECrea()
    {
        QFETCH(QString, pulsante);
        QFETCH(QString, scelto);
        QFETCH(QString, salvato);
        // Each row starts from a saved path, so a path that was saved differs from one left
        // unchanged.
        scriviFile(percorsoTxt(), "/conti/A.mdb\n");
        F_Configurazioni &f = finestra();
        m_fileScelto = scelto;
        if (pulsante == QLatin1String("Command21")) {
            f.Command21_Click();
            QCOMPARE(m_titoloDialogo, QStringLiteral("Find Source File"));
            QCOMPARE(m_filtroDialogo, QStringLiteral("dBase Files (*.mdb)"));
            QCOMPARE(m_nomeProposto, QStringLiteral("Archivio.mdb"));
            // Choosing a file only fills the box: the status line and Percorso.txt stay as they
            // were until Command6 saves.
            QCOMPARE(statoCreazione(), QString()); // choosing saves nothing
            QCOMPARE(leggiFile(percorsoTxt()), QByteArray("/conti/A.mdb\n"));
            // Command6 saves the chosen path and runs the creation.
            f.Command6_Click();
        } else {
            f.Command10_Click();
        }
        QCOMPARE(controllo<QPlainTextEdit>(QStringLiteral("BackupNew"))->toPlainText(), salvato);
        // The file holds the path and a newline, in UTF-8.
        QCOMPARE(leggiFile(percorsoTxt()), (salvato + QLatin1Char('\n')).toUtf8());
        QCOMPARE(statoCreazione(), QStringLiteral("CREAZIONE COMPLETATA CON SUCCESSO"));
        // After a creation, both the close and save buttons are enabled.
        QVERIFY(controllo<QPushButton>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(controllo<QPushButton>(QStringLiteral("Command4"))->isEnabled());
    }

    void unPercorsoNonSalvatoNonAvviaLaCreazione()
    {
        // The program folder does not exist, so Percorso.txt cannot be written there.
        CartellaProgramma = m_dir->percorso(QStringLiteral("manca"));
        finestra().Command10_Click();
        QCOMPARE(m_messaggi->mostrati,
                 QStringList{QStringLiteral("Errore di accesso al percorso/file")});
        QCOMPARE(statoCreazione(), QString());
        // Only the error message appears: the status line stays empty and no file is made in a
        // folder that was never created.
        QVERIFY(!QFileInfo::exists(m_dir->percorso(QStringLiteral("manca/Percorso.txt"))));
    }

    void unRecordIlleggibileNonVieneSovrascrittoDaUnSalvataggio()
    {
        // Another copy holds the archive exclusively (a compaction): the record cannot be read.
        db::BloccoArchivio compattazione;
        // An exclusive hold by another holder makes the window's load fail to read the record.
        QCOMPARE(compattazione.prendi(PercorsoArchivio, db::BloccoArchivio::Modo::Esclusivo),
                 db::BloccoArchivio::Esito::Preso);
        // Marked as already verified, so the load goes straight to reading the record and meets
        // the lock.
        AccessoConsentito = true;
        SegnaAccessoVerificato();
        F_Configurazioni &f = finestra();
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        // Released before the save, so the save could write if the window let it; the stored value
        // is read only after this.
        compattazione.rilascia();

        const QVariant prima = memorizzato(QStringLiteral("RagSociale"));
        // A window whose load failed must not write its blank fields over the record: the save
        // shows a second message, not the confirmation, and leaves RagSociale as it was.
        f.Command4_Click();
        QCOMPARE(m_messaggi->mostrati.size(), 2);
        QVERIFY(!m_messaggi->mostrati.contains(QStringLiteral("REGISTRAZIONE EFFETTUATA")));
        QCOMPARE(memorizzato(QStringLiteral("RagSociale")), prima);
    }

    void unaFinestraCaricataSuUnAltroArchivioNonVieneRiusata()
    {
        // A row now holds "Ditta A" in archive A.
        imposta(QStringLiteral("RagSociale"), QStringLiteral("Ditta A"));
        salva();
        // A QPointer reads null once the window it points to is deleted.
        QPointer<F_Configurazioni> suA = &finestra();
        const QString archivioA = PercorsoArchivio;

        ScegliArchivio(m_dir->percorso(QStringLiteral("B.mdb")));
        // A new archive from scratch, since init copied the template only as the case's first
        // archive.
        creaArchivioCompleto(PercorsoArchivio);
        AccessoConsentito = true;
        SegnaAccessoVerificato();
        // With another archive chosen, finestra() must give a new window loaded from B, and the
        // window on A must be released.
        F_Configurazioni &suB = finestra();
        eliminaFinestreInAttesa();
        QVERIFY(!suA);
        // The window on B shows B's empty record, not A's company name.
        QCOMPARE(mostrato(QStringLiteral("RagSociale")), QString());
        suB.Command4_Click();

        // Saving on B must not reach A: A still holds "Ditta A".
        ScegliArchivio(archivioA);
        QCOMPARE(memorizzato(QStringLiteral("RagSociale")).toString(), QStringLiteral("Ditta A"));
    }

    // Saving.

    void ogniCampoSalvatoERiletto_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("valore");
        // The column name is both the row's name and the value of its first field.
        const auto riga = [](const char *colonna, const QString &valore) {
            QTest::newRow(colonna) << QString::fromLatin1(colonna) << valore;
        };
        riga("RagSociale", QStringLiteral("Rossi & Figli S.r.l."));
        // The apostrophe, the accented letters and the ampersand check that the text reaches the
        // archive as it was typed.
        riga("Indirizzo", QStringLiteral("Via dell'Università, 3"));
        riga("Cap", QStringLiteral("40121"));
        riga("Comune", QStringLiteral("Forlì"));
        riga("Provincia", QStringLiteral("FC"));
        riga("Piva", QStringLiteral("01234567890"));
        riga("CodiceFiscale", QStringLiteral("RSSMRA80A01D704X"));
        riga("Tel", QStringLiteral("0543 123456"));
        riga("Fax", QStringLiteral("0543 654321"));
        // Two lines, so the multi-line box must keep its line break.
        riga("PercorsoBackup", QStringLiteral("/srv/copie\nsecondo rigo"));
        riga("VisualizzaIntestazione", QStringLiteral("1"));
        riga("VisualizzaLogo", QStringLiteral("1"));
        riga("SalvataggioAutomatico", QStringLiteral("1"));
        riga("prnDocs", QStringLiteral("Magazzino"));
        // A printer not in the list, to check that edit text is stored as typed.
        riga("prnDocsPDF", QStringLiteral("Una stampante che non c'è"));
        riga("Banca", QStringLiteral("Banca di Romagna"));
        riga("Cab", QStringLiteral("13200"));
        riga("Abi", QStringLiteral("06270"));
        riga("Cin", QStringLiteral("X"));
        riga("CC", QStringLiteral("000012345678"));
        riga("Iban", QStringLiteral("IT60X0542811101000000123456"));
        riga("Agenzia", QStringLiteral("Ag. 4"));
    }

    void ogniCampoSalvatoERiletto()
    {
        QFETCH(QString, colonna);
        QFETCH(QString, valore);
        imposta(colonna, valore);
        salva();
        // Exactly one message, with the information icon.
        QCOMPARE(m_messaggi->mostrati, QStringList{QStringLiteral("REGISTRAZIONE EFFETTUATA")});
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Informazione);

        // The first save adds the row: the column as set, every other one as loaded.
        QCOMPARE(righeConfigurazione(), 1);
        QCOMPARE(memorizzato(colonna).toString(), valore);
        for (const auto &c : Colonne) {
            const QString nome = QString::fromLatin1(c.nome);
            if (nome != colonna)
                QCOMPARE(memorizzato(nome).toString(), QString::fromLatin1(c.predefinito));
        }
        // The backup folder is saved with its loaded default unless it is the column under test.
        if (colonna != QLatin1String("PercorsoBackup"))
            QCOMPARE(memorizzato(QStringLiteral("PercorsoBackup")).toString(),
                     CartellaBackupPredefinita());

        // Reloaded from the archive, so the value is read back from the record rather than from
        // the control that was set.
        ricaricata();
        QCOMPARE(mostrato(colonna), valore);

        // A second save edits that row; nothing is added.
        imposta(colonna, QString());
        salva();
        QCOMPARE(righeConfigurazione(), 1);
        QCOMPARE(memorizzato(colonna).toString(),
                 colonna.startsWith(QLatin1String("Visualizza")) ||
                         colonna == QLatin1String("SalvataggioAutomatico")
                     ? QStringLiteral("0")
                     : QString());
    }

    // Each control's maximum length, including one on a hidden panel and one that takes several
    // lines.
    void unTestoTroppoLungoNonSiPuoDigitare_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<int>("massimo");
        // Takes 2 characters: typing "abcdefg" leaves "ab".
        QTest::newRow("Provincia") << "Provincia" << 2;
        QTest::newRow("RagSociale") << "RagSociale" << 200;
        QTest::newRow("CodiceFiscale") << "CodiceFiscale" << 250;
        QTest::newRow("Iban (hidden panel)") << "Iban" << 250;
        QTest::newRow("PercorsoBackup (several lines)") << "PercorsoBackup" << 200;
    }

    void unTestoTroppoLungoNonSiPuoDigitare()
    {
        QFETCH(QString, colonna);
        QFETCH(int, massimo);
        QWidget *c = controllo<QWidget>(colonna);
        QString lungo;
        // massimo + 5 letters running through the alphabet, so the kept part is the first massimo
        // of them, always at the start.
        for (int i = 0; i < massimo + 5; ++i)
            lungo.append(QChar(u'a' + i % 26));
        // Emptied first, so what is typed is all that the control holds.
        imposta(colonna, QString());
        // Key events go to the widget directly, so this works on a hidden panel as well.
        QTest::keyClicks(c, lungo);
        QCOMPARE(mostrato(colonna), lungo.left(massimo));

        salva();
        QCOMPARE(m_messaggi->mostrati, QStringList{QStringLiteral("REGISTRAZIONE EFFETTUATA")});
        // What the control kept is what gets stored, no more.
        QCOMPARE(memorizzato(colonna).toString(), lungo.left(massimo));
    }

    void unTestoIncollatoOltreIlLimiteVieneTroncato()
    {
        auto *percorso = controllo<QPlainTextEdit>(QStringLiteral("PercorsoBackup"));
        // 190 of the 200 allowed characters are already taken.
        percorso->setPlainText(QString(190, QLatin1Char('x')));
        percorso->moveCursor(QTextCursor::Start);
        // Pasting 16 characters at the start: only the first 10 fit, for a total of 200, and the
        // existing text is kept whole.
        percorso->insertPlainText(QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(percorso->toPlainText(),
                 QStringLiteral("0123456789") + QString(190, QLatin1Char('x')));
    }

    void iPannelliNascostiConservanoIValoriMemorizzati()
    {
        // Three values that the shown panels do not show: a bank name, the PDF printer and a
        // password hash.
        scriviColonna(QStringLiteral("Banca"), QStringLiteral("Banca Popolare"));
        scriviColonna(QStringLiteral("prnDocsPDF"), QStringLiteral("PDF virtuale"));
        scriviColonna(QStringLiteral("Password"), Password::hash(QStringLiteral("x")));
        // A stored password exists, so the load is marked as verified and reads the record without
        // asking.
        AccessoConsentito = true;
        SegnaAccessoVerificato();
        imposta(QStringLiteral("RagSociale"), QStringLiteral("Nuova Ditta"));
        // The save must write only what it manages, keeping the hidden values and the password as
        // stored.
        salva();
        QCOMPARE(memorizzato(QStringLiteral("RagSociale")).toString(),
                 QStringLiteral("Nuova Ditta"));
        QCOMPARE(memorizzato(QStringLiteral("Banca")).toString(), QStringLiteral("Banca Popolare"));
        QCOMPARE(memorizzato(QStringLiteral("prnDocsPDF")).toString(),
                 QStringLiteral("PDF virtuale"));
        QVERIFY(Password::corrisponde(QStringLiteral("x"),
                                      memorizzato(QStringLiteral("Password")).toString()));
    }

    void unSalvataggioSilenziosoNonMostraNulla()
    {
        // As the launcher sets up a new archive: the window is not loaded, and loads hidden.
        SalvataggioSilenzioso = true;
        QVERIFY(!F_Configurazioni::caricata());
        // Saving on a window not yet loaded loads it hidden and saves its initial values.
        F_Configurazioni::istanza().Command4_Click();
        QVERIFY(F_Configurazioni::caricata());
        QVERIFY(!F_Configurazioni::caricata()->isVisible());
        // No message at all, not even the confirmation.
        QVERIFY(m_messaggi->mostrati.isEmpty());
        QCOMPARE(righeConfigurazione(), 1);
        QCOMPARE(memorizzato(QStringLiteral("PercorsoBackup")).toString(),
                 CartellaBackupPredefinita());
        QCOMPARE(memorizzato(QStringLiteral("RagSociale")).toString(), QString());
        QCOMPARE(memorizzato(QStringLiteral("VisualizzaLogo")).toInt(), 0);
        // No picture was chosen, so Logo stays NULL rather than becoming a placeholder.
        QVERIFY(memorizzato(QStringLiteral("Logo")).isNull());
    }

    void unSalvataggioNonRiuscitoLoDiceENonConferma_data()
    {
        QTest::addColumn<bool>("silenzioso");
        QTest::newRow("shown") << false;
        QTest::newRow("silent") << true;
    }

    void unSalvataggioNonRiuscitoLoDiceENonConferma()
    {
        QFETCH(bool, silenzioso);
        // The stored value the failed save must not change.
        scriviColonna(QStringLiteral("RagSociale"), QStringLiteral("Prima"));
        finestra();
        imposta(QStringLiteral("RagSociale"), QStringLiteral("Dopo"));
        // Set before the save: the failure must be shown even in silent mode.
        SalvataggioSilenzioso = silenzioso;
        {
            // Holds a write lock on the archive until the end of the block, so the save meets a
            // locked record.
            BloccoScrittura blocco(PercorsoArchivio);
            QVERIFY(blocco.preso());
            PoliticaErrori::impostaContatore(PoliticaErrori::LimiteTentativi); // skipped at once
            salva();
        }
        // The lock is released at the closing brace, before these checks read the archive.
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QVERIFY(m_messaggi->mostrati.first() != QLatin1String("REGISTRAZIONE EFFETTUATA"));
        // The message starts with the locked-record error's description; the full text is printed
        // if the check fails.
        QVERIFY2(m_messaggi->mostrati.first().startsWith(
                     ErroreDb::di(NumeroErrore::RecordBloccato).descrizione()),
                 qPrintable(m_messaggi->mostrati.first()));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        QCOMPARE(memorizzato(QStringLiteral("RagSociale")).toString(), QStringLiteral("Prima"));
        // The user keeps what was typed, and can save it again.
        QCOMPARE(mostrato(QStringLiteral("RagSociale")), QStringLiteral("Dopo"));
        // The save button is still enabled after the failure.
        QVERIFY(controllo<QPushButton>(QStringLiteral("Command4"))->isEnabled());
    }

    // The print switches.

    void gliInterruttoriDiStampaSiEscludonoAlClic_data()
    {
        // Each row gives both switches' state before, which one is toggled, whether by mouse or by
        // Space, and both states after.
        QTest::addColumn<bool>("intestazionePrima");
        QTest::addColumn<bool>("logoPrima");
        QTest::addColumn<QString>("cliccato");
        QTest::addColumn<bool>("conMouse");
        QTest::addColumn<bool>("intestazioneDopo");
        QTest::addColumn<bool>("logoDopo");
        const QString intestazione = QStringLiteral("VisualizzaIntestazione");
        const QString logo = QStringLiteral("VisualizzaLogo");
        // A click that turns one switch on turns the other off.
        QTest::newRow("logo clicked, header on") << true << false << logo << true << false << true;
        QTest::newRow("header clicked, logo on")
            << false << true << intestazione << true << true << false;
        // A click that turns one off leaves the other unchanged.
        QTest::newRow("header clicked off, logo on")
            << true << true << intestazione << true << false << false;
        QTest::newRow("logo clicked, none on") << false << false << logo << true << false << true;
        QTest::newRow("logo clicked off") << false << true << logo << true << false << false;
        // From the keyboard the two are independent, so both can end up on.
        QTest::newRow("logo by keyboard, header on")
            << true << false << logo << false << true << true;
        QTest::newRow("header by keyboard, logo on")
            << false << true << intestazione << false << true << true;
    }

    void gliInterruttoriDiStampaSiEscludonoAlClic()
    {
        QFETCH(bool, intestazionePrima);
        QFETCH(bool, logoPrima);
        QFETCH(QString, cliccato);
        QFETCH(bool, conMouse);
        QFETCH(bool, intestazioneDopo);
        QFETCH(bool, logoDopo);
        mostrata();
        auto *intestazione = controllo<QCheckBox>(QStringLiteral("VisualizzaIntestazione"));
        auto *logo = controllo<QCheckBox>(QStringLiteral("VisualizzaLogo"));
        // Set through the code, not by a click, so the exclusion does not apply while the starting
        // states are set.
        intestazione->setChecked(intestazionePrima);
        logo->setChecked(logoPrima);
        QCheckBox *c = controllo<QCheckBox>(cliccato);
        if (conMouse) {
            QTest::mouseClick(c, Qt::LeftButton);
        } else {
            // Space on the focused box toggles it like a user would, but not through a mouse
            // click.
            c->setFocus(Qt::TabFocusReason);
            QTest::keyClick(c, Qt::Key_Space);
        }
        QCOMPARE(intestazione->isChecked(), intestazioneDopo);
        QCOMPARE(logo->isChecked(), logoDopo);
    }

    void laStampantePredefinitaSiPrendeSoloDallElenco()
    {
        mostrata();
        auto *elenco = controllo<QComboBox>(QStringLiteral("prnDocs"));
        // The combo box takes edit text, so a stored name can be shown.
        elenco->setEditText(QStringLiteral("Magazzino"));
        elenco->setFocus(Qt::TabFocusReason);
        QTest::keyClick(elenco, Qt::Key_End);
        // Typed characters do not stick and Return adds no entry; Backspace still deletes, so the
        // box can be emptied but not filled by typing.
        QTest::keyClicks(elenco, QStringLiteral("xyz 1"));
        QTest::keyClick(elenco, Qt::Key_Return);
        QCOMPARE(elenco->currentText(), QStringLiteral("Magazzino"));
        QTest::keyClick(elenco, Qt::Key_Backspace);
        QCOMPARE(elenco->currentText(), QStringLiteral("Magazzin"));
        QCOMPARE(elenco->count(), StampantiDiProva.size());
    }

    // The logo.

    void ilLogoFaIlGiroBytePerByte_data()
    {
        QTest::addColumn<int>("dimensione");
        // The row names count in pieces of 2048 bytes: 5000 is 904 plus 2 × 2048, and 4097 is 1
        // plus 2 × 2048.
        QTest::newRow("5000 bytes: an odd piece and two whole ones") << 5000;
        QTest::newRow("2048 bytes: one whole piece") << 2048;
        QTest::newRow("4097 bytes: one byte, then two whole pieces") << 4097;
    }

    void ilLogoFaIlGiroBytePerByte()
    {
        QFETCH(int, dimensione);
        const QByteArray bitmap = bitmapDiDimensione(dimensione);
        // The generated file must be the exact size and be a picture Qt can decode, or a failure
        // here would be the generator's, not the window's.
        QCOMPARE(bitmap.size(), dimensione);
        QVERIFY(!QImage::fromData(bitmap).isNull());

        // One click on the picture button opens the file chooser once, with the title and a filter
        // that covers jpg and bmp.
        scegliImmagine(bitmap, QStringLiteral("logo.bmp"));
        QCOMPARE(m_dialoghi, 1);
        QCOMPARE(m_titoloDialogo, QStringLiteral("Find Source File"));
        QVERIFY(m_filtroDialogo.contains(QLatin1String("*.jpg")));
        QVERIFY(m_filtroDialogo.contains(QLatin1String("*.bmp")));
        QVERIFY(!controllo<QLabel>(QStringLiteral("Logo"))->pixmap().isNull());
        // Choosing only shows the picture: nothing is stored until the save.
        QVERIFY(logoMemorizzato().isEmpty()); // stored only by the save

        salva();
        QCOMPARE(logoMemorizzato(), bitmap);
        // The save goes through the work file tmp.bin, which holds the very bytes that were
        // stored.
        QCOMPARE(leggiFile(fileDiLavoro(QStringLiteral("tmp.bin"))), bitmap);

        ricaricata();
        // The load goes through img_temp.bin, whose bytes must match those stored.
        QCOMPARE(leggiFile(fileDiLavoro(QStringLiteral("img_temp.bin"))), bitmap);
        const QPixmap mostrata = controllo<QLabel>(QStringLiteral("Logo"))->pixmap();
        QCOMPARE(mostrata.size(), QImage::fromData(bitmap).size());

        // Saved again as loaded, the stored bytes stay the same.
        salva();
        QCOMPARE(logoMemorizzato(), bitmap);
    }

    void unLogoNonMemorizzabileNonDaLaConferma()
    {
        scegliImmagine(bitmapDiDimensione(5000), QStringLiteral("logo.bmp"));
        // A field changed along with the picture, to see whether the failed save still writes the
        // rest.
        imposta(QStringLiteral("RagSociale"), QStringLiteral("Mai scritta"));
        // A file where the work folder must be: the picture cannot go through its work file.
        const QString lavoro = CartellaLavoro();
        // Replaces the work folder with a plain file, so neither work file can be created.
        QVERIFY(QDir(lavoro).removeRecursively());
        scriviFile(lavoro, "non una cartella");
        // Cleared so that only the save's messages are counted.
        m_messaggi->mostrati.clear();
        salva();
        // Removed right after the save so that the work folder's path is free again.
        QFile::remove(lavoro);
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QVERIFY(m_messaggi->mostrati.first() != QStringLiteral("REGISTRAZIONE EFFETTUATA"));
        // The failed save stores neither the logo nor the company name, yet the typed name stays
        // in the window.
        QVERIFY(logoMemorizzato().isEmpty());
        QVERIFY(memorizzato(QStringLiteral("RagSociale")).toString() !=
                QStringLiteral("Mai scritta"));
        QCOMPARE(mostrato(QStringLiteral("RagSociale")), QStringLiteral("Mai scritta"));
    }

    void unaFotoJpegVieneMemorizzataComeBitmap()
    {
        // Skipped where Qt cannot write JPEG.
        if (!QImageWriter::supportedImageFormats().contains("jpeg"))
            QSKIP("Qt has no JPEG support here");
        QImage foto(64, 48, QImage::Format_RGB32);
        foto.fill(QColor(200, 30, 30));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(foto.save(&buffer, "JPG"));
        scegliImmagine(jpeg, QStringLiteral("foto.jpg"));
        salva();
        const QByteArray logo = logoMemorizzato();
        // A JPEG picture is stored as a BMP of the same size, not as the JPEG bytes that were
        // chosen.
        QVERIFY(logo.startsWith("BM"));
        QCOMPARE(QImage::fromData(logo, "BMP").size(), QSize(64, 48));
    }

    void unaSceltaSenzaImmagineLasciaIlLogo_data()
    {
        QTest::addColumn<bool>("annullata");
        // A file with a picture's extension but no picture in it, or a cancelled dialog.
        QTest::newRow("a file that is not a picture") << false;
        QTest::newRow("dialog cancelled") << true;
    }

    void unaSceltaSenzaImmagineLasciaIlLogo()
    {
        QFETCH(bool, annullata);
        const QByteArray bitmap = bitmapDiDimensione(3000);
        // A valid logo is chosen first, and that one must survive.
        scegliImmagine(bitmap, QStringLiteral("logo.bmp"));
        if (annullata) {
            m_fileScelto.clear();
            QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command8")), Qt::LeftButton);
        } else {
            // The second choice also goes through the chooser hook, so both rows make two dialog
            // calls.
            scegliImmagine("Non sono un'immagine", QStringLiteral("lettera.bmp"));
        }
        QCOMPARE(m_dialoghi, 2);
        salva();
        // The earlier picture is stored and the save is confirmed as the last message.
        QCOMPARE(logoMemorizzato(), bitmap);
        QVERIFY(m_messaggi->mostrati.endsWith(QStringLiteral("REGISTRAZIONE EFFETTUATA")));
    }

    void cancellaImmagineMemorizzaIlSegnaposto()
    {
        scegliImmagine(bitmapDiDimensione(3000), QStringLiteral("logo.bmp"));
        salva();
        ricaricata();
        // Command20 clears the picture; the save then stores the program's placeholder, which must
        // itself decode as a picture.
        QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command20")), Qt::LeftButton);
        salva();
        QCOMPARE(logoMemorizzato(), SegnapostoLogo());
        QVERIFY(!QImage::fromData(logoMemorizzato()).isNull());
    }

    void unSalvataggioSenzaImmagineLasciaIlLogoMemorizzato()
    {
        // Loaded while the archive has no logo.
        finestra(); // loaded while the archive has no logo
        const QByteArray bitmap = bitmapDiDimensione(2500);
        // Then a logo is written behind the window's back.
        scriviColonna(QStringLiteral("Logo"), bitmap);
        imposta(QStringLiteral("Tel"), QStringLiteral("051 1"));
        // A save with no picture chosen in the window must leave the stored logo alone while still
        // writing the changed field.
        salva();
        QCOMPARE(memorizzato(QStringLiteral("Tel")).toString(), QStringLiteral("051 1"));
        QCOMPARE(logoMemorizzato(), bitmap);
    }

    // The password.

    void laPasswordSiMemorizzaSoloComeHash()
    {
        const QString segreta = QStringLiteral("Tortellini#42");
        mostrata();
        auto *casella = controllo<QLineEdit>(QStringLiteral("Password"));
        auto *salvaPassword = controllo<QPushButton>(QStringLiteral("Command11"));
        QStringList hash;
        // The same secret is saved twice: the two hashes must differ, and both must verify against
        // it.
        for (int volta = 0; volta < 2; ++volta) {
            // Clicking into the box empties it and enables the password's save button.
            QTest::mouseClick(casella, Qt::LeftButton);
            QVERIFY(casella->text().isEmpty());
            QVERIFY(salvaPassword->isEnabled());
            QTest::keyClicks(casella, segreta);
            // With password echo, the secret typed is never shown as it was typed.
            QVERIFY(!casella->displayText().contains(segreta));
            QCOMPARE(casella->echoMode(), QLineEdit::Password);
            QTest::mouseClick(salvaPassword, Qt::LeftButton);
            hash.append(memorizzato(QStringLiteral("Password")).toString());
        }
        QCOMPARE(m_messaggi->mostrati,
                 QStringList(2, QStringLiteral("PASSWORD IMPOSTATA CORRETTAMENTE")));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Informazione);
        QVERIFY(hash.at(0) != hash.at(1));
        for (const QString &h : hash) {
            QVERIFY(Password::inFormaHash(h));
            QVERIFY(!h.contains(segreta));
            QVERIFY(Password::corrisponde(segreta, h));
        }
        // The password's save added the row and the second one edited it: there is one row at the
        // end.
        QCOMPARE(righeConfigurazione(), 1);
    }

    void salvataggioDellaPassword_data()
    {
        QTest::addColumn<bool>("conRiga");
        QTest::addColumn<QString>("digitata");
        QTest::addColumn<int>("righeDopo");
        // "*" stands for the hash of the typed text; any other value is compared as it stands.
        QTest::addColumn<QString>("passwordDopo"); // "*" for the hash of the typed text
        QTest::newRow("row, text") << true << "Nuova" << 1 << "*";
        QTest::newRow("row, empty: removes the password") << true << "" << 1 << "";
        QTest::newRow("no row, text: adds the row") << false << "Nuova" << 1 << "*";
        // With no row and nothing typed nothing is written, though the confirmation is still
        // shown.
        QTest::newRow("no row, empty: writes nothing") << false << "" << 0 << "";
    }

    void salvataggioDellaPassword()
    {
        QFETCH(bool, conRiga);
        QFETCH(QString, digitata);
        QFETCH(int, righeDopo);
        QFETCH(QString, passwordDopo);
        // A stored password requires the load to be marked as verified, as in the other cases with
        // a password.
        if (conRiga) {
            scriviColonna(QStringLiteral("Password"), Password::hash(QStringLiteral("Vecchia")));
            AccessoConsentito = true;
            SegnaAccessoVerificato();
        }
        // Taken before showing; mostrata() then loads and shows the same window, which is still
        // loaded.
        auto *casella = controllo<QLineEdit>(QStringLiteral("Password"));
        mostrata();
        // A tab-reason focus empties the box before typing.
        casella->setFocus(Qt::TabFocusReason);
        QVERIFY(casella->text().isEmpty());
        QTest::keyClicks(casella, digitata);
        QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command11")), Qt::LeftButton);
        QCOMPARE(m_messaggi->mostrati,
                 QStringList{QStringLiteral("PASSWORD IMPOSTATA CORRETTAMENTE")});
        QCOMPARE(righeConfigurazione(), righeDopo);
        const QString dopo = memorizzato(QStringLiteral("Password")).toString();
        // A hash varies from one save to the next, so it is checked by verifying it rather than by
        // comparing it.
        if (passwordDopo == QLatin1String("*"))
            QVERIFY(Password::corrisponde(digitata, dopo) && Password::inFormaHash(dopo));
        else
            QCOMPARE(dopo, passwordDopo);
    }

    void unaPasswordNonMemorizzataLoDice_data()
    {
        QTest::addColumn<bool>("fileMancante");
        QTest::addColumn<QString>("messaggio");
        // Each row gives the message the text must start with; the second one is the archive
        // engine's error for an unrecognised format.
        QTest::newRow("no archive file") << true << "Eseguire creazione database";
        QTest::newRow("not an archive")
            << false << ErroreDb::di(NumeroErrore::FormatoNonRiconosciuto).descrizione();
    }

    void unaPasswordNonMemorizzataLoDice()
    {
        QFETCH(bool, fileMancante);
        QFETCH(QString, messaggio);
        // Loaded while the archive is still valid.
        finestra();
        // The archive goes away, or is replaced by another file, under the loaded window.
        QVERIFY(QFile::remove(PercorsoArchivio));
        if (!fileMancante)
            scriviFile(PercorsoArchivio, "Cara Anna");
        auto *casella = controllo<QLineEdit>(QStringLiteral("Password"));
        mostrata();
        casella->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(casella, QStringLiteral("Segreta"));
        QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command11")), Qt::LeftButton);
        QCOMPARE(m_messaggi->mostrati.size(), 1);
        QVERIFY(m_messaggi->mostrati.first().startsWith(messaggio));
        QCOMPARE(m_messaggi->ultimo.icona, Messaggi::Icona::Critico);
        // The failed save leaves the foreign file's bytes untouched.
        if (!fileMancante)
            QCOMPARE(leggiFile(PercorsoArchivio), QByteArray("Cara Anna"));
    }

    void soloUnIngressoVeroSvuotaLaPassword_data()
    {
        QTest::addColumn<int>("motivo");
        QTest::addColumn<bool>("svuota");
        // Only entries a user makes (tab, back-tab or mouse) empty the box; the window being
        // reactivated or a popup closing do not.
        QTest::newRow("tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("back-tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("mouse") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("window activated again") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("a popup closed") << int(Qt::PopupFocusReason) << false;
    }

    void soloUnIngressoVeroSvuotaLaPassword()
    {
        QFETCH(int, motivo);
        QFETCH(bool, svuota);
        mostrata();
        auto *casella = controllo<QLineEdit>(QStringLiteral("Password"));
        // Focused with a reason that empties the box, so "Mezza" is what it holds before the
        // events below.
        casella->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(casella, QStringLiteral("Mezza"));
        // The focus events are sent directly so that their reasons are exactly those of each row.
        QFocusEvent uscita(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(casella, &uscita);
        QFocusEvent ingresso(QEvent::FocusIn, Qt::FocusReason(motivo));
        QApplication::sendEvent(casella, &ingresso);
        QCOMPARE(casella->text().isEmpty(), svuota);
    }

    // Closing.

    void chiudiRicaricaImpostazioniEGiornale()
    {
        // The record the close must reload into the globals, written under the window's back.
        scriviColonna(QStringLiteral("VisualizzaLogo"), 1);
        scriviColonna(QStringLiteral("RagSociale"), QStringLiteral("Memorizzata"));
        scriviColonna(QStringLiteral("prnDocs"), QStringLiteral("Magazzino"));
        scriviColonna(QStringLiteral("PercorsoBackup"), QStringLiteral("/srv/copie/"));
        // The globals are cleared first so that the checks below show that they were reloaded.
        VisualizzazioneLogo.clear();
        StampanteDisponibile = false;
        // An open journal window, which the close must replace.
        F_Contabrio::mostra();
        QPointer<F_Contabrio> vecchio = F_Contabrio::caricata();

        QPointer<F_Configurazioni> f = &mostrata();
        imposta(QStringLiteral("RagSociale"), QStringLiteral("Mai salvata"));
        // Command1 closes the window.
        QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);

        // The window is unloaded at once, and deleted once the deferred deletions run.
        QVERIFY(!F_Configurazioni::caricata());
        eliminaFinestreInAttesa();
        QVERIFY(!f);
        QCOMPARE(VisualizzazioneLogo, QStringLiteral("1"));
        QCOMPARE(CartellaBackup, QStringLiteral("/srv/copie/"));
        QCOMPARE(NomeStampante, QStringLiteral("Magazzino"));
        QVERIFY(StampanteDisponibile);
        QCOMPARE(StampanteConfigurata, QStringLiteral("Magazzino"));
        // The reloaded journal skipped its access check once, using up the verification.
        QVERIFY(!AccessoGiaVerificato());
        // The old journal window is gone and a new one is loaded and visible.
        QVERIFY(!vecchio);
        QVERIFY(F_Contabrio::caricata());
        QVERIFY(F_Contabrio::caricata()->isVisible());
        // Nothing is saved on closing.
        QCOMPARE(memorizzato(QStringLiteral("RagSociale")).toString(),
                 QStringLiteral("Memorizzata"));
        // The close saves nothing and shows nothing.
        QVERIFY(m_messaggi->mostrati.isEmpty());

        // The next use loads it afresh, from the archive.
        QCOMPARE(mostrato(QStringLiteral("RagSociale")), QStringLiteral("Memorizzata"));
        // The journal is unloaded here, since the next case starts without it.
        F_Contabrio::scarica();
    }

    void chiudiUsaLaRicaricaInstallata()
    {
        int ricariche = 0;
        bool verificatoPrima = false;
        // An installed hook replaces the program's own journal reload; it counts the calls and
        // records the access mark at the moment it is called.
        F_Configurazioni::impostaRicaricaGiornale([&] {
            ++ricariche;
            verificatoPrima = AccessoGiaVerificato();
        });
        mostrata();
        QTest::mouseClick(controllo<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(ricariche, 1);
        // The close marks access as verified before the reload runs, and runs the reload once.
        QVERIFY(verificatoPrima); // the journal's load skips the access check once
    }
};

CONTABRIO_QTEST_MAIN(TestConfigurazioni)
#include "tst_configurazioni.moc"
