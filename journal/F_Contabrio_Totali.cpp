/*
 * Lays out the totals line, with movement count, invert box, balance, outflows and inflows, as
 * locked boxes, and fills it. Totals arrive through mostraTotali, which formats them with the
 * invert flag and writes inflows and outflows before the balance is computed from those very box
 * texts; the count comes last. Releasing the invert box stores it as "1" or "0", rewrites the
 * balance caption from the stored debit and credit field names, and recomputes the balance.
 * ImpostaNomiCampi keeps those names both here and in the grid model.
 */
#include "F_Contabrio.h"

#include "journal/Totali.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/EventiControllo.h"
#include "shared/ui/Twips.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Backgrounds for headings, count and balance, outflows and inflows, each passed through
// coloreBgr.
constexpr unsigned int ColoreTitolo = 0x00C0C0C0;
constexpr unsigned int ColoreAzzurro = 0x00FFC0C0;
constexpr unsigned int ColoreUscite = 0x008080FF;
constexpr unsigned int ColoreEntrate = 0x00C0FFC0;

// Top and height in twips shared by every box, so the whole line sits on one row.
constexpr int Alto = 45;
constexpr int Altezza = 315;

// A locked box of the totals line: the user reads it and cannot type into it. A heading's text is
// its caption; a total's box starts empty and keeps its own name.
QLineEdit *casella(QWidget &genitore, const QString &nome, const QString &testo, int sinistra,
                   int larghezza, unsigned int colore, Qt::Alignment allineamento)
{
    auto *c = new QLineEdit(testo, &genitore);
    nomina(*c, nome, testo);
    c->setReadOnly(true);
    c->setGeometry(inTwip(sinistra, Alto, larghezza, Altezza));
    c->setFont(arial(8, true));
    // Vertical centring is added to whatever horizontal alignment the caller asks for.
    c->setAlignment(allineamento | Qt::AlignVCenter);
    impostaSfondo(*c, coloreBgr(colore));
    return c;
}

} // namespace

void F_Contabrio::costruisciTotali(QWidget &area)
{
    // The heading's pointer is not kept, since its text never changes.
    casella(area, QStringLiteral("Text1"), QStringLiteral("N° Mov. :"), 0, 900, ColoreTitolo,
            Qt::AlignHCenter);
    // Each box starts where the one before ends: 0 plus 900 puts the count at 900, ending at 1800,
    // with 60-twip gaps around the check box (1860 to 2550, then 2580).
    m_totaleMovimenti = casella(area, QStringLiteral("TotaleMovimenti"), QString(), 900, 900,
                                ColoreAzzurro, Qt::AlignHCenter);

    m_inverti = new QCheckBox(QStringLiteral("Inv."), &area);
    nomina(*m_inverti, QStringLiteral("Inverti"), m_inverti->text());
    m_inverti->setGeometry(inTwip(1860, Alto, 690, Altezza));
    m_inverti->setFont(arial(8, true));
    impostaColoreTesto(*m_inverti, QColor(128, 128, 128));
    // The invert choice takes effect on mouse release, not on every toggle.
    EventiControllo::di(*m_inverti).mouseUp = [this] { Inverti_MouseUp(); };

    m_llSaldo = casella(area, QStringLiteral("ll_saldo"), QStringLiteral("SALDO"), 2580, 2700,
                        ColoreTitolo, Qt::AlignHCenter);
    m_differenza = casella(area, QStringLiteral("Differenza"), QString(), 5280, 1800, ColoreAzzurro,
                           Qt::AlignRight);
    m_llDare = casella(area, QStringLiteral("ll_dare"), QStringLiteral("USCITE"), 7140, 1500,
                       ColoreTitolo, Qt::AlignHCenter);
    m_totaleUscite = casella(area, QStringLiteral("TotaleUscite"), QString(), 8640, 1800,
                             ColoreUscite, Qt::AlignRight);
    m_llAvere = casella(area, QStringLiteral("ll_avere"), QStringLiteral("ENTRATE"), 10500, 1500,
                        ColoreTitolo, Qt::AlignHCenter);
    m_totaleEntrate = casella(area, QStringLiteral("TotaleEntrate"), QString(), 12000, 1800,
                              ColoreEntrate, Qt::AlignRight);
}

void F_Contabrio::mostraTotali(const Totali &totali)
{
    const TestiTotali testi = TestiDiTotali(totali, m_inverti->isChecked());
    m_totaleEntrate->setText(testi.entrate);
    m_totaleUscite->setText(testi.uscite);
    // Must follow both setText calls: the balance is computed from the two boxes' texts just
    // written.
    CalcolaDifferenza_Click();
    m_totaleMovimenti->setText(testi.movimenti);
}

void F_Contabrio::CalcolaDifferenza_Click()
{
    // Works from the displayed texts, so the balance always matches what the boxes show.
    m_differenza->setText(
        TestoSaldo(m_totaleUscite->text(), m_totaleEntrate->text(), m_inverti->isChecked()));
}

void F_Contabrio::Inverti_MouseUp()
{
    // Stored as text, "1" for checked and "0" otherwise.
    ScriviVariabile(Chiavi::F_Contabrio_Inverti,
                    m_inverti->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    scriviDidascaliaSaldo();
    CalcolaDifferenza_Click();
}

void F_Contabrio::scriviDidascaliaSaldo()
{
    impostaDidascalia(*m_llSaldo,
                      DidascaliaSaldo(m_nomiCampi.dare, m_nomiCampi.avere, m_inverti->isChecked()));
}

void F_Contabrio::ImpostaNomiCampi(const ModelloGriglia::NomiCampi &nomi)
{
    // Stored first, because scriviDidascaliaSaldo reads m_nomiCampi for the caption.
    m_nomiCampi = nomi;
    m_modello->impostaNomiCampi(nomi);
    scriviDidascaliaSaldo();
}
