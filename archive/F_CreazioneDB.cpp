/*
 * Hosts the archive builder as a window that is never shown. Its status line and list keep the
 * step log, and its button handlers do the work. CreaDB_Click creates the archive at
 * PercorsoArchivio, then runs each table check and InserimentoParametriBase_Click, each through
 * eseguiPasso. The checks' texts go to the status line, whose change signal numbers them into the
 * list. eseguiPasso can send the run to the default archive once, unless a SenzaRipiegoPredefinito
 * holds the shared flag from ripiegoConsentito off.
 */
#include "F_CreazioneDB.h"

#include "ParametriBase.h"
#include "SchemaArchivio.h"

#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Importi.h"
#include "shared/Percorsi.h"
#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "shared/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {

const QString ComandoEseguito = QStringLiteral("COMANDO ESEGUITO");

// A guarded pointer, so that istanza builds a new window if the old one was destroyed, instead of
// handing out a dangling one.
QPointer<F_CreazioneDB> &caricata()
{
    static QPointer<F_CreazioneDB> finestra;
    return finestra;
}

bool &ripiegoConsentito()
{
    static bool consentito = true;
    return consentito;
}

} // namespace

F_CreazioneDB::SenzaRipiegoPredefinito::SenzaRipiegoPredefinito()
    : m_prima(ripiegoConsentito())
{
    ripiegoConsentito() = false;
}

F_CreazioneDB::SenzaRipiegoPredefinito::~SenzaRipiegoPredefinito()
{
    ripiegoConsentito() = m_prima;
}

F_CreazioneDB &F_CreazioneDB::istanza()
{
    if (!caricata())
        caricata() = new F_CreazioneDB; // lives, hidden, as long as the process
    return *caricata();
}

// Built from the Documents special folder; eseguiPasso compares PercorsoArchivio with this exact
// text.
QString F_CreazioneDB::PercorsoArchivioPredefinito()
{
    return PercorsoSpeciale(nullptr, QStringLiteral("CartellaDocumenti")) +
           QStringLiteral("/Archivi Contabrio/Archivio.mdb");
}

F_CreazioneDB::F_CreazioneDB()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("F_CreazioneDB"));
    setWindowTitle(QStringLiteral("CreazioneDB"));
    setAccessibleName(windowTitle());
    resize(twips(6000), twips(4500));

    m_titolo = new QLabel(QStringLiteral("CREAZIONE ARCHIVI"), this);
    m_titolo->setAccessibleName(m_titolo->text());
    m_titolo->setGeometry(twips(120), twips(120), twips(5760), twips(375));
    m_titolo->setAlignment(Qt::AlignCenter);

    m_riga = new QLineEdit(this);
    m_riga->setObjectName(QStringLiteral("riga"));
    m_riga->setAccessibleName(QStringLiteral("riga"));
    m_riga->setGeometry(twips(120), twips(600), twips(5760), twips(375));
    m_riga->setAlignment(Qt::AlignCenter);
    // Disabled so that only scriviRiga changes the text.
    m_riga->setEnabled(false);
    // Fires only when the text really changes: a repeated equal text adds no row.
    connect(m_riga, &QLineEdit::textChanged, this, &F_CreazioneDB::riga_Change);

    m_help = new QListWidget(this);
    m_help->setObjectName(QStringLiteral("Help"));
    m_help->setAccessibleName(QStringLiteral("Help"));
    m_help->setGeometry(twips(120), twips(1080), twips(5760), twips(2640));

    // The three buttons sit side by side at left edges 120, 2070 and 4020 twips, each 1860 wide.
    // The row therefore ends at 5880, the right edge of the line and the list.
    auto pulsante = [this](const QString &nome, const QString &testo, int sinistra) {
        auto *p = new QPushButton(testo, this);
        p->setObjectName(nome);
        p->setAccessibleName(testo);
        p->setGeometry(twips(sinistra), twips(3840), twips(1860), twips(450));
        return p;
    };
    m_creaDB = pulsante(QStringLiteral("CreaDB"), QStringLiteral("Creazione Archivio"), 120);
    m_creaDB->hide();
    m_inserimentoParametriBase = pulsante(QStringLiteral("InserimentoParametriBase"),
                                          QStringLiteral("InserimentoParametriBase"), 2070);
    m_inserimentoParametriBaseSoloPrimaVolta =
        pulsante(QStringLiteral("InserimentoParametriBaseSoloPrimaVolta"),
                 QStringLiteral("InserimentoParametriBaseSoloPrimaVolta"), 4020);
    connect(m_creaDB, &QPushButton::clicked, this, &F_CreazioneDB::CreaDB_Click);
    connect(m_inserimentoParametriBase, &QPushButton::clicked, this,
            &F_CreazioneDB::InserimentoParametriBase_Click);
    connect(m_inserimentoParametriBaseSoloPrimaVolta, &QPushButton::clicked, this,
            &F_CreazioneDB::InserimentoParametriBaseSoloPrimaVolta_Click);

    // Form_Load runs here, after every child exists, because it reads the line's width.
    Form_Load();
}

void F_CreazioneDB::Form_Load()
{
    centraFinestra(*this);
    m_help->setFixedWidth(m_riga->width());
    m_contatorePassi = 0;
}

QStringList F_CreazioneDB::righeRegistro() const
{
    QStringList righe;
    for (int i = 0; i < m_help->count(); ++i)
        righe.append(m_help->item(i)->text());
    return righe;
}

void F_CreazioneDB::scriviRiga(const QString &testo)
{
    m_riga->setText(testo);
}

void F_CreazioneDB::riga_Change(const QString &testo)
{
    if (testo == ComandoEseguito)
        return;
    ++m_contatorePassi;
    m_help->addItem(QStringLiteral("n.%1 %2").arg(m_contatorePassi).arg(testo));
    // Past 15 rows, the row 15 from the end is put at the top so the newest 15 stay in view. With
    // 20 rows, the row at index 5 goes to the top.
    if (m_help->count() > 15)
        m_help->scrollToItem(m_help->item(m_help->count() - 15), QAbstractItemView::PositionAtTop);
}

// One step of the run. A path that is not valid sends the run to the default archive once;
// a busy archive is waited out a bounded number of times; any other failure passes the step
// over.
void F_CreazioneDB::eseguiPasso(const std::function<void()> &passo)
{
    // Redirects only a PercorsoNonValido on a path other than the default, and only while fallback
    // is allowed. Once PercorsoArchivio is the default, a second such failure is passed over.
    EsecutorePassi passi(OccupatoLocale([](const ErroreDb &e) {
        const QString predefinito = PercorsoArchivioPredefinito();
        if (e.numero() != NumeroErrore::PercorsoNonValido || PercorsoArchivio == predefinito ||
            !ripiegoConsentito())
            return Seguito::Salta;
        PercorsoArchivio = predefinito; // and for the rest of the process
        return Seguito::Ripeti;
    }));
    passi(passo);
}

void F_CreazioneDB::CreaDB_Click()
{
    // Stays unset when creation is refused or fails, so the close at the end runs only for an
    // archive this run made.
    db::Database creato;
    // An existing file is refused here, and the run goes on to check it.
    eseguiPasso([&] { creato = db::Database::crea(PercorsoArchivio); });
    // Each check is its own step, so one passed over does not stop the rest. The lambdas read
    // PercorsoArchivio when they run, so after a redirect they use the default archive.
    for (const ControlloTabella &controllo : ControlliTabelle()) {
        eseguiPasso([&] {
            ControllaTabella(controllo, PercorsoArchivio,
                             [this](const QString &testo) { scriviRiga(testo); });
        });
    }
    eseguiPasso([&] { InserimentoParametriBase_Click(); });
    // A version read for one upgrade must never reach a later run.
    VersioneArchivio.clear();
    scriviRiga(ComandoEseguito);
    // At the end, past 9 rows, the row 9 from the end is put at the top.
    if (m_help->count() > 9)
        m_help->scrollToItem(m_help->item(m_help->count() - 9), QAbstractItemView::PositionAtTop);
    if (creato.impostato())
        creato.chiudi();
}

void F_CreazioneDB::InserimentoParametriBase_Click()
{
    // An empty version means none was read for an upgrade, so nothing is written; only a version
    // below VersioneCampiNuovi gets the old captions.
    if (VersioneArchivio.isEmpty() || ConvertiInImporto(VersioneArchivio) >= VersioneCampiNuovi)
        return;
    for (const ImpostazioneCampo &i : ImpostazioniCampiPredefinite())
        ScriviVariabile(i.chiave, i.versioneVecchia);
}

void F_CreazioneDB::InserimentoParametriBaseSoloPrimaVolta_Click()
{
    EsecutoreDati esegui;
    db::Database archivio;
    esegui([&] { archivio = db::Database::apri(PercorsoArchivio); });
    // Added whatever the list already holds.
    for (const VoceElenco &voce : VociElencoNuovoArchivio()) {
        // Each insert is its own step, so one that fails does not stop the others.
        esegui([&] {
            archivio.esegui(QStringLiteral("INSERT INTO TabellaGenerica (Genere, Descrizione, "
                                           "Ordine) VALUES (?, ?, ?)"),
                            {voce.genere, voce.descrizione, voce.ordine});
        });
    }
    esegui([&] { archivio.chiudi(); });
    // The captions are written after the archive is closed, through ScriviVariabile rather than
    // this handle.
    for (const ImpostazioneCampo &i : ImpostazioniCampiPredefinite())
        ScriviVariabile(i.chiave, i.nuovoArchivio);
}
