/*
 * Builds the single hidden schema-creator window and mirrors the process-wide creation log into
 * it. istanza creates the window once and registers it with FinestraCaricata. The constructor lays
 * out the controls in twips and calls Form_Load, which centres the window and shows the log. The
 * log lives in CreazioneArchivio::Registro, not in the window: mostraRegistro copies into the list
 * only the rows past its current count, so calling it after every change adds no duplicates. Text
 * set on the status line from anywhere but mostraRegistro is written to that log.
 */
#include "F_CreazioneDB.h"

#include "shared/ui/Controlli.h"
#include "shared/ui/FinestraCaricata.h"
#include "shared/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

using Caricata = FinestraCaricata<F_CreazioneDB>;

F_CreazioneDB &F_CreazioneDB::istanza()
{
    if (!Caricata::attuale())
        Caricata::registra(new F_CreazioneDB); // lives, hidden, as long as the process
    return *Caricata::attuale();
}

F_CreazioneDB::F_CreazioneDB()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("F_CreazioneDB"));
    impostaTitolo(*this, QStringLiteral("CreazioneDB"));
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
    m_riga->setEnabled(false);
    // Fires only when the text really changes: a repeated equal text adds no row.
    connect(m_riga, &QLineEdit::textChanged, this, &F_CreazioneDB::riga_Change);

    m_help = new QListWidget(this);
    m_help->setObjectName(QStringLiteral("Help"));
    m_help->setAccessibleName(QStringLiteral("Help"));
    m_help->setGeometry(twips(120), twips(1080), twips(5760), twips(2640));

    const auto pulsante = [this](const QString &nome, const QString &testo, int sinistra) {
        return ::pulsante(*this, nome, testo, inTwip(sinistra, 3840, 1860, 450));
    };
    m_creaDB = pulsante(QStringLiteral("CreaDB"), QStringLiteral("Creazione Archivio"), 120);
    m_creaDB->hide();
    // Buttons without a caption: only their handlers are used.
    m_inserimentoParametriBase =
        pulsante(QStringLiteral("InserimentoParametriBase"), QString(), 2070);
    m_inserimentoParametriBaseSoloPrimaVolta =
        pulsante(QStringLiteral("InserimentoParametriBaseSoloPrimaVolta"), QString(), 4020);
    connect(m_creaDB, &QPushButton::clicked, this, &F_CreazioneDB::CreaDB_Click);
    connect(m_inserimentoParametriBase, &QPushButton::clicked, this,
            &F_CreazioneDB::InserimentoParametriBase_Click);
    connect(m_inserimentoParametriBaseSoloPrimaVolta, &QPushButton::clicked, this,
            &F_CreazioneDB::InserimentoParametriBaseSoloPrimaVolta_Click);

    Form_Load();
}

void F_CreazioneDB::Form_Load()
{
    centraFinestra(*this);
    m_help->setFixedWidth(m_riga->width());
    mostraRegistro();
}

QStringList F_CreazioneDB::righeRegistro() const
{
    return CreazioneArchivio::Registro::delProcesso().righe();
}

void F_CreazioneDB::riga_Change(const QString &testo)
{
    // The text goes into the log first, so that mostraRegistro then finds it both as the current
    // line and as a new row.
    CreazioneArchivio::Registro::delProcesso().scrivi(testo);
    mostraRegistro();
}

void F_CreazioneDB::mostraRegistro()
{
    const CreazioneArchivio::Registro &registro = CreazioneArchivio::Registro::delProcesso();
    {
        // Without the blocker, setting the line's text would fire riga_Change and write the same
        // text to the log again, which would call mostraRegistro in turn.
        const QSignalBlocker bloccato(m_riga);
        m_riga->setText(registro.riga());
    }
    // Only rows past those already listed are added. For example, with 12 listed and 14 in the
    // log, rows 12 and 13 are appended.
    for (qsizetype i = m_help->count(); i < registro.righe().size(); ++i)
        m_help->addItem(registro.righe().at(i));
    // Keeps the last 15 rows in view. With 20 rows, row 5 is put at the top.
    if (m_help->count() > 15)
        m_help->scrollToItem(m_help->item(m_help->count() - 15), QAbstractItemView::PositionAtTop);
}

void F_CreazioneDB::CreaDB_Click()
{
    CreazioneArchivio::CreaOCompleta();
    mostraRegistro();
    // After a run, the last 9 rows are put at the top instead. With 20 rows, row 11 heads the
    // view.
    if (m_help->count() > 9)
        m_help->scrollToItem(m_help->item(m_help->count() - 9), QAbstractItemView::PositionAtTop);
}

void F_CreazioneDB::InserimentoParametriBase_Click()
{
    CreazioneArchivio::ParametriVersioneVecchia();
}

void F_CreazioneDB::InserimentoParametriBaseSoloPrimaVolta_Click()
{
    CreazioneArchivio::ParametriNuovoArchivio();
}
