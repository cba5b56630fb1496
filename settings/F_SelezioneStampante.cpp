#include "F_SelezioneStampante.h"

#include "archive/RecordConfigurazione.h"
#include "shared/Configurazione.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/PoliticaErrori.h"
#include "shared/PrimaRigaConfigurazione.h"
#include "shared/db/Database.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr unsigned int ColoreSfondo = 0x00808080;
constexpr unsigned int ColoreTitolo = 0x00404040;
constexpr unsigned int ColoreElenco = 0x00FFC0C0;

// The stored name, read with the window's own handling: a missing archive or table is reported,
// a busy archive waited out a bounded number of times, anything else leaves the box as it is.
void leggiNomeMemorizzato(QComboBox &prnDocs)
{
    try {
        RitentaSeOccupato([&] {
            db::Database archivio = db::Database::apri(PercorsoArchivio);
            db::Recordset rs =
                archivio.apriRecordset(SelezionePrimaRigaConfigurazione(QStringLiteral("prnDocs")));
            const QVariant nome = rs.campo(QStringLiteral("prnDocs"));
            archivio.chiudi();
            if (!nome.isNull())
                prnDocs.setEditText(nome.toString());
        });
    } catch (const ErroreDb &e) {
        if (e.numero() == NumeroErrore::FileNonTrovato ||
            e.numero() == NumeroErrore::TabellaNonTrovata)
            MsgBox(QStringLiteral("Eseguire creazione database"), Messaggi::Pulsanti::OK,
                   Messaggi::Icona::Informazione);
    }
}

// F4 and Alt+Down. Alt+Up is left out: on a closed list Qt takes it as a move to the entry above,
// which would pick it.
bool apreElenco(const QKeyEvent &tasto)
{
    return (tasto.key() == Qt::Key_F4 && tasto.modifiers() == Qt::NoModifier) ||
           (tasto.key() == Qt::Key_Down && tasto.modifiers() == Qt::AltModifier);
}

} // namespace

F_SelezioneStampante::F_SelezioneStampante(QWidget *proprietario)
    : QDialog(proprietario, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_SelezioneStampante"));
    setModal(true);
    setFixedSize(twips(5040), twips(1440));
    impostaSfondo(*this, coloreBgr(ColoreSfondo));

    auto *forma = new QFrame(this);
    nomina(*forma, QStringLiteral("Shape1"));
    forma->setFrameShape(QFrame::Box);
    forma->setGeometry(inTwip(30, 30, 4980, 1380));

    auto *titolo = new QLabel(QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA"), this);
    nomina(*titolo, QStringLiteral("Label20"), titolo->text());
    titolo->setAlignment(Qt::AlignCenter);
    titolo->setFont(arial(11.25, true));
    impostaSfondo(*titolo, coloreBgr(ColoreTitolo));
    impostaColoreTesto(*titolo, Qt::white);
    titolo->setGeometry(inTwip(90, 90, 4860, 330));
    titoloVuoto(*this, titolo->text());

    m_prnDocs = new QComboBox(this);
    nomina(*m_prnDocs, QStringLiteral("prnDocs"));
    rendiModificabile(*m_prnDocs);
    m_prnDocs->setFont(arial(9.75, true));
    impostaSfondo(*m_prnDocs, coloreBgr(ColoreElenco));
    m_prnDocs->setGeometry(inTwip(90, 510, 4860, 345));
    m_prnDocs->installEventFilter(this);
    m_prnDocs->lineEdit()->installEventFilter(this);

    m_fine = pulsante(*this, QStringLiteral("Fine"), QStringLiteral("CHIUDI"),
                      inTwip(1770, 930, 1500, 420));
    m_fine->setFont(arial(12, true));

    connect(m_prnDocs, &QComboBox::activated, this, &F_SelezioneStampante::prnDocs_Click);
    connect(m_fine, &QPushButton::clicked, this, &QDialog::accept);

    Form_Load();
}

void F_SelezioneStampante::Form_Load()
{
    // Listed by name in the system's order; nothing selected, no default marked.
    m_prnDocs->addItems(Stampanti::elenco());
    m_prnDocs->setCurrentIndex(-1);
    m_prnDocs->setEditText(QStringLiteral("Stampante"));
    centraFinestra(*this);
    leggiNomeMemorizzato(*m_prnDocs);
}

void F_SelezioneStampante::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Form_Activate.
    m_fine->setFocus();
}

void F_SelezioneStampante::prnDocs_Click()
{
    const QString nome = m_prnDocs->currentText();
    if (const std::optional<ErroreDb> errore =
            SalvaConfigurazione(PercorsoArchivio, {{QStringLiteral("prnDocs"), nome}}, {})) {
        MsgBox(errore->descrizione(), Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return;
    }
    CaricaStampanteConfigurata();
}

bool F_SelezioneStampante::prnDocs_KeyDown(int tasto)
{
    if (tasto == Qt::Key_Delete || tasto == Qt::Key_Backspace) {
        m_prnDocs->setCurrentIndex(-1);
        m_prnDocs->setEditText(QString());
        prnDocs_Click();
    }
    // No key moves along the list or picks from it.
    return true;
}

bool F_SelezioneStampante::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto != m_prnDocs && oggetto != m_prnDocs->lineEdit())
        return QDialog::eventFilter(oggetto, evento);
    if (evento->type() == QEvent::Wheel)
        return true;
    if (evento->type() == QEvent::KeyPress) {
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        // Tab still leaves the box, the desktop's keys open the list, where a pick is made as
        // with the mouse, and a key that carries a character types it: typing stores nothing.
        if (tasto->key() == Qt::Key_Tab || tasto->key() == Qt::Key_Backtab || apreElenco(*tasto))
            return false;
        const bool carattere = !tasto->text().isEmpty() && tasto->text().at(0).isPrint() &&
                               tasto->key() != Qt::Key_Delete && tasto->key() != Qt::Key_Backspace;
        if (carattere)
            return false;
        return prnDocs_KeyDown(tasto->key());
    }
    return QDialog::eventFilter(oggetto, evento);
}
