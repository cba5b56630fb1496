#include "F_Contabrio.h"

#include "journal/EventiControllo.h"
#include "shared/Globali.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

void F_Contabrio::collegaDescrizione()
{
    auto &eventi = EventiControllo::di(*m_descrizione);
    eventi.gotFocus = [this] { Descrizione_GotFocus(); };
    eventi.lostFocus = [this] { Descrizione_LostFocus(); };
    eventi.keyPress = [this](const QKeyEvent &t) {
        return Descrizione_KeyDown(t) || Descrizione_KeyPress(t);
    };
    eventi.keyRelease = [this](const QKeyEvent &t) { Descrizione_KeyUp(t); };
}

void F_Contabrio::Descrizione_GotFocus()
{
    if (SuggerimentiAttivi)
        m_completamento.apri(PercorsoArchivio);
}

void F_Contabrio::Descrizione_LostFocus()
{
    // Also when the suggestions were switched off since the box gained the focus.
    m_completamento.chiudi();
}

bool F_Contabrio::Descrizione_KeyDown(const QKeyEvent &tasto)
{
    if (!SuggerimentiAttivi || !m_completamento.tastoGiu(CodiceTasto(tasto.key())))
        return false;
    // A key pressed while another is still down does nothing on its way down; what it types
    // still reaches the box, and so do the clipboard and undo keys, which type control
    // characters (Ctrl goes down first, so they always come while another key is down).
    for (const auto scorciatoia :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo})
        if (tasto.matches(scorciatoia))
            return false;
    return tasto.text().isEmpty();
}

void F_Contabrio::Descrizione_KeyUp(const QKeyEvent &tasto)
{
    // A key held down repeats its release too: only the last one, when it is let go, counts.
    if (!SuggerimentiAttivi || tasto.isAutoRepeat())
        return;
    const auto completato =
        m_completamento.tastoSu(CodiceTasto(tasto.key()), m_descrizione->text());
    if (!completato)
        return;
    m_descrizione->setText(completato->testo);
    m_descrizione->setSelection(completato->inizioSelezione,
                                int(completato->testo.size()) - completato->inizioSelezione);
}

void F_Contabrio::CaricaCampiDaDescrizione()
{
    const auto proposta = PropostaPerDescrizione(PercorsoArchivio, m_descrizione->text());
    if (!proposta)
        return;
    const CampiProposti nuovi = CompletaCampiVuoti(
        {m_tipo->currentText(), m_soggetto->currentText(), m_tipologiaConto->currentText()},
        *proposta);
    for (auto [elenco, testo] :
         {std::pair{m_tipo, nuovi.tipo}, std::pair{m_soggetto, nuovi.soggetto},
          std::pair{m_tipologiaConto, nuovi.tipologiaConto}}) {
        if (elenco->currentText() != testo)
            elenco->setEditText(testo);
    }
}
