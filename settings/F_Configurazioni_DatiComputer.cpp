/*
 * Stores each computer-data switch as a variable, "1" or "0", when it is released with the mouse.
 * "MostraDati" writes the computer's name, private IP and public IP into their labels, each one
 * only when its switch is checked.
 */
#include "F_Configurazioni.h"

#include "shared/FunzioniPerVariabili.h"
#include "shared/ModuleIP.h"
#include "shared/ui/Controlli.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// impostaInterruttoriDatiComputer reads this value back through LeggiVariabileBooleana when the
// window loads.
void memorizza(const QString &chiave, const QCheckBox &interruttore)
{
    ScriviVariabile(chiave, interruttore.isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

void F_Configurazioni::MostraNome_MouseUp()
{
    memorizza(Chiavi::F_Configurazioni_MostraNome, *m_mostraNome);
}

void F_Configurazioni::MostraIpPrivato_MouseUp()
{
    memorizza(Chiavi::F_Configurazioni_MostraIpPrivato, *m_mostraIpPrivato);
}

void F_Configurazioni::MostraIpPubblico_MouseUp()
{
    memorizza(Chiavi::F_Configurazioni_MostraIpPubblico, *m_mostraIpPubblico);
}

void F_Configurazioni::MostraDati_Click()
{
    // Finds each label by its object name among the window's children.
    const auto risultato = [this](const char *nome) {
        return findChild<QLabel *>(QLatin1String(nome));
    };
    if (m_mostraIpPrivato->isChecked())
        impostaDidascalia(*risultato("lblprivato"), LeggiIpPrivato());
    if (m_mostraNome->isChecked())
        impostaDidascalia(*risultato("lblnome"), LeggiNomeComputer());
    if (m_mostraIpPubblico->isChecked())
        impostaDidascalia(*risultato("lblpubblico"), LeggiIpPubblico());
}
