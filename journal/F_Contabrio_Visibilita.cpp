/*
 * Builds the visibility group, with a two-line mode caption and Visible, Hidden and All options,
 * plus the Hide and Show buttons and a red notice used in multiple selection; it then sets or
 * clears the hidden flag of movements. m_visibilita follows whichever option becomes checked, and
 * a mouse release on an option also stores the choice and refreshes.
 * AbilitaDisabilitaVisualizzaMovimenti_Click derives every caption, enabled state and the notice
 * from the mode, the selection toggle and the leading numbers of m_indice's and m_mNascosto's
 * texts. impostaNascosto acts on the marked rows in multiple selection and otherwise on the
 * movement keyed by the index; it then refreshes and scrolls back.
 */
#include "F_Contabrio.h"

#include "journal/GruppoOpzioni.h"
#include "journal/MovimentiMarcati.h"
#include "journal/PulsantiVisibilita.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/EventiControllo.h"
#include "shared/ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void F_Contabrio::costruisciVisibilita(QWidget &barra)
{
    // All the room between its neighbours, for the mode's name above the options.
    constexpr int Larghezza = 1785;
    auto *cornice = new QWidget(&barra);
    nomina(*cornice, QStringLiteral("Visibilita"));
    cornice->setGeometry(inTwip(3480, 0, Larghezza, 1380));
    // The mode's name takes two lines: "MOVIMENTI  VISIBILI  E  NASCOSTI" is wider than the
    // bar leaves to the group. It looks like the locked box of the other group's title.
    m_tvn =
        etichetta(*cornice, QStringLiteral("tvn"), QStringLiteral("MOVIMENTI  VISIBILI  NASCOSTI"),
                  inTwip(0, 30, Larghezza, 480));
    m_tvn->setFont(arial(8, true));
    m_tvn->setAlignment(Qt::AlignCenter);
    m_tvn->setWordWrap(true);
    // A sunken styled panel filled with the Base role, so the caption reads as a locked box.
    m_tvn->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_tvn->setAutoFillBackground(true);
    m_tvn->setBackgroundRole(QPalette::Base);
    m_visibile = opzioneGruppo(*cornice, QStringLiteral("Visibile"), QStringLiteral(" Visibili"),
                               540, Larghezza);
    m_nascosto = opzioneGruppo(*cornice, QStringLiteral("Nascosto"), QStringLiteral(" Nascosti"),
                               810, Larghezza);
    m_tutti =
        opzioneGruppo(*cornice, QStringLiteral("Tutti"), QStringLiteral(" Tutti"), 1080, Larghezza);
    // Checked before the connections below exist, so this line does not write m_visibilita.
    m_visibile->setChecked(true);
    // The next refresh filters by the option shown, however it was changed; only a mouse
    // choice stores it and refreshes at once (Visibilita_MouseUp).
    const auto segui = [this](QRadioButton *o, Visibilita v) {
        // toggled fires for the option losing its check as well; only the one gaining it writes
        // the mode.
        connect(o, &QRadioButton::toggled, this, [this, v](bool scelta) {
            if (scelta)
                m_visibilita = v;
        });
    };
    segui(m_visibile, Visibilita::Visibili);
    segui(m_nascosto, Visibilita::Nascosti);
    segui(m_tutti, Visibilita::Tutti);
}

void F_Contabrio::costruisciNascondiVisualizza(QWidget &barra)
{
    // Tall enough for their captions on two lines: no one line of the button's width holds them.
    m_nascondiMovimenti = pulsante(barra, QStringLiteral("NascondiMovimenti"), QString(),
                                   inTwip(5280, 45, 2400, 420));
    m_visualizzaMovimenti = pulsante(barra, QStringLiteral("VisualizzaMovimenti"), QString(),
                                     inTwip(5280, 480, 2400, 420));
    // Disabled until AbilitaDisabilitaVisualizzaMovimenti_Click decides their state.
    for (QPushButton *p : {m_nascondiMovimenti, m_visualizzaMovimenti})
        p->setEnabled(false);

    m_selMultiAtt = new QLineEdit(QStringLiteral("Selezionare Movimenti ..."), &barra);
    nomina(*m_selMultiAtt, QStringLiteral("SelMultiAtt"));
    m_selMultiAtt->setReadOnly(true);
    // NoFocus keeps keyboard navigation off this notice, which only informs.
    m_selMultiAtt->setFocusPolicy(Qt::NoFocus);
    m_selMultiAtt->setFont(arial(8, true));
    impostaSfondo(*m_selMultiAtt, Qt::red);
    impostaColoreTesto(*m_selMultiAtt, Qt::white);
    m_selMultiAtt->setGeometry(inTwip(5280, 900, 2400, 315));
    // Shown only when PulsantiVisibilita asks for the multiple-selection notice.
    m_selMultiAtt->hide();

    connect(m_nascondiMovimenti, &QPushButton::clicked, this,
            &F_Contabrio::NascondiMovimenti_Click);
    connect(m_visualizzaMovimenti, &QPushButton::clicked, this,
            &F_Contabrio::VisualizzaMovimenti_Click);
    EventiControllo::di(*m_visibile).mouseUp = [this] { Visibilita_MouseUp(Visibilita::Visibili); };
    EventiControllo::di(*m_nascosto).mouseUp = [this] { Visibilita_MouseUp(Visibilita::Nascosti); };
    EventiControllo::di(*m_tutti).mouseUp = [this] { Visibilita_MouseUp(Visibilita::Tutti); };
}

void F_Contabrio::AbilitaDisabilitaVisualizzaMovimenti_Click()
{
    // NumeroIniziale takes the number at the start of each text, so the index and m_mNascosto
    // count as numbers however their text ends.
    const StatoPulsantiVisibilita s = PulsantiVisibilita(
        m_visibilita, m_selezioneMultiplaCasella->isChecked(),
        NumeroIniziale(m_indice->currentText()), NumeroIniziale(m_mNascosto->text()));
    impostaDidascalia(*m_visualizzaMovimenti, s.didascaliaVisualizza);
    impostaDidascalia(*m_nascondiMovimenti, s.didascaliaNascondi);
    m_visualizzaMovimenti->setEnabled(s.visualizzaAbilitato);
    m_nascondiMovimenti->setEnabled(s.nascondiAbilitato);
    m_selMultiAtt->setVisible(s.avvisoSelezioneMultipla);
    impostaDidascalia(*m_tvn, s.testoModo);
}

void F_Contabrio::MNascosto_Change()
{
    AbilitaDisabilitaVisualizzaMovimenti_Click();
}

void F_Contabrio::Visibilita_MouseUp(Visibilita v)
{
    // Stores the mode's letter, then updates the buttons before refreshing the grid under the new
    // filter.
    ScriviVariabile(Chiavi::F_Contabrio_VNT, LetteraVisibilita(v));
    AbilitaDisabilitaVisualizzaMovimenti_Click();
    Aggiorna_Click();
}

void F_Contabrio::NascondiMovimenti_Click()
{
    impostaNascosto(true);
}

void F_Contabrio::VisualizzaMovimenti_Click()
{
    impostaNascosto(false);
}

void F_Contabrio::impostaNascosto(bool nascosto)
{
    using namespace TestiMarcati;
    using Messaggi::Icona;
    using Messaggi::Pulsanti;
    // Taken before any question, so the view returns to this row after the refresh.
    const int rigaInCima = RigaInCimaGriglia();
    if (m_modello->rowCount() == 0) {
        MsgBox(NonSonoPresenti, Pulsanti::OK, Icona::Informazione);
        return;
    }
    // In multiple selection the marked rows are the target, and the question offers Cancel as well
    // as No.
    if (m_selezioneMultipla) {
        if (m_modello->numeroMarcate() == 0) {
            MsgBox(NessunSelezionato, Pulsanti::OK, Icona::Informazione);
            return;
        }
        if (MsgBox(DomandaVisibilita(nascosto, true), Pulsanti::SiNoAnnulla, Icona::Informazione) !=
            Messaggi::Risposta::Si)
            return;
        // One write covers all marked keys; an incomplete one shows its error and skips the
        // refresh.
        const EsitoScrittura esito =
            ImpostaNascosto(PercorsoArchivio, m_modello->chiaviMarcate(), nascosto);
        if (!esito.completa()) {
            segnalaNonEseguito(esito.errore);
            return;
        }
    } else {
        qint32 chiave = 0;
        bool letto = false;
        // caricatoPresente already reports an absent movement or a failed read, so this only
        // returns.
        if (!caricatoPresente(SelezionareIlMovimento, chiave, letto))
            return;
        if (MsgBox(DomandaVisibilita(nascosto, false), Pulsanti::SiNo, Icona::Domanda) ==
            Messaggi::Risposta::Si) {
            const EsitoScrittura esito = ImpostaNascosto(PercorsoArchivio, {chiave}, nascosto);
            if (!esito.completa()) {
                segnalaNonEseguito(esito.errore);
                return;
            }
            if (esito.scritti == 0) { // another copy deleted it after the question
                MsgBox(SelezionareIlMovimento, Pulsanti::OK, Icona::Critico);
                return;
            }
        }
    }
    // Reached after any completed write; the grid is reloaded under the current filter, then
    // scrolled back.
    Aggiorna_Click();
    scorriAllaRiga(rigaInCima);
    MsgBox(ProceduraTerminata, Pulsanti::OK, Icona::Informazione);
}

bool F_Contabrio::caricatoPresente(const QString &testoAssente, qint32 &chiave, bool &letto)
{
    // The key is the leading number of the index box's text, narrowed to 32 bits.
    chiave = qint32(NumeroIniziale(m_indice->currentText()));
    std::optional<ErroreDb> errore;
    const Presenza presenza = PresenzaMovimento(PercorsoArchivio, chiave, &errore);
    // letto is false only for NonLetta, so an absent movement still counts as read.
    letto = presenza != Presenza::NonLetta;
    if (!letto)
        segnalaNonEseguito(errore);
    else if (presenza == Presenza::Assente)
        MsgBox(testoAssente, Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
    // True only for Presente; absence and a failed read both give false after their message.
    return presenza == Presenza::Presente;
}

void F_Contabrio::segnalaNonEseguito(const std::optional<ErroreDb> &errore)
{
    // With no error object, the box is still shown, with empty text.
    MsgBox(errore ? errore->descrizione() : QString(), Messaggi::Pulsanti::OK,
           Messaggi::Icona::Critico);
}
