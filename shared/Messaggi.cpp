/*
 * Shows message boxes and text prompts through a replaceable service. MsgBox and InputBox pack
 * their arguments and pass them to servizio(), which uses whatever impostaServizio set or, when
 * nothing is set, a Qt implementation built on QMessageBox and QInputDialog. That implementation
 * adds buttons with Italian captions, makes the first one added the default, picks an escape
 * button and maps the clicked button back to a Risposta. Texts are shown as plain text with
 * carriage returns turned into line breaks, and an empty title falls back to titoloPredefinito.
 */
#include "Messaggi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace Messaggi {
namespace {

QString titoloDi(const QString &titolo)
{
    return titolo.isEmpty() ? titoloPredefinito() : titolo;
}

// Carriage returns separate lines in the program's texts; a lone one becomes a line break.
QString testoSemplice(const QString &testo)
{
    QString t = testo;
    // Pairs go first, so "\r\n" becomes one break rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QMessageBox::Icon iconaQt(Icona icona)
{
    switch (icona) {
    case Icona::Informazione:
        return QMessageBox::Information;
    case Icona::Domanda:
        return QMessageBox::Question;
    case Icona::Avviso:
        return QMessageBox::Warning;
    case Icona::Critico:
        return QMessageBox::Critical;
    case Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

// The desktop draws the title in a font of its own, often larger and bold, beside the window's
// icon and its buttons. A box no wider than its text shows a short text's title cut to its first
// letter: it is kept at least this wide.
int larghezzaPerIlTitolo(const QString &titolo)
{
    QFont carattere = QApplication::font();
    carattere.setBold(true);
    carattere.setPointSizeF(carattere.pointSizeF() * 1.25);
    const QFontMetrics metrica(carattere);
    // The icon and three buttons, each about two lines of text wide.
    const int decorazioni = 4 * 2 * metrica.height();
    // With a line height of 20 pixels the decorations take 160, so a title 100 pixels wide asks
    // for 260.
    return metrica.horizontalAdvance(titolo) + decorazioni;
}

void lasciaSpazioAlTitolo(QMessageBox &box)
{
    auto *griglia = qobject_cast<QGridLayout *>(box.layout());
    // A box whose layout is not a grid gets no spacer and keeps its own width.
    if (!griglia)
        return;
    // A zero-height spacer on a new bottom row spanning every column widens the box without adding
    // visible height.
    griglia->addItem(new QSpacerItem(larghezzaPerIlTitolo(box.windowTitle()), 0,
                                     QSizePolicy::Minimum, QSizePolicy::Minimum),
                     griglia->rowCount(), 0, 1, griglia->columnCount());
}

class ServizioQt final : public Servizio {
public:
    Risposta mostra(const Messaggio &m) override
    {
        QMessageBox box(iconaQt(m.icona), titoloDi(m.titolo), testoSemplice(m.testo),
                        QMessageBox::NoButton, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QPushButton *predefinito = nullptr;
        auto aggiungi = [&](const QString &testo, QMessageBox::ButtonRole ruolo) {
            QPushButton *b = box.addButton(testo, ruolo);
            if (!predefinito)
                predefinito = b;
            return b;
        };
        QPushButton *ok = nullptr, *si = nullptr, *no = nullptr, *annulla = nullptr;
        switch (m.pulsanti) {
        case Pulsanti::OK:
            ok = aggiungi(QStringLiteral("OK"), QMessageBox::AcceptRole);
            break;
        case Pulsanti::OKAnnulla:
            ok = aggiungi(QStringLiteral("OK"), QMessageBox::AcceptRole);
            annulla = aggiungi(QStringLiteral("Annulla"), QMessageBox::RejectRole);
            break;
        case Pulsanti::SiNo:
            si = aggiungi(QStringLiteral("Sì"), QMessageBox::YesRole);
            no = aggiungi(QStringLiteral("No"), QMessageBox::NoRole);
            break;
        case Pulsanti::SiNoAnnulla:
            si = aggiungi(QStringLiteral("Sì"), QMessageBox::YesRole);
            no = aggiungi(QStringLiteral("No"), QMessageBox::NoRole);
            annulla = aggiungi(QStringLiteral("Annulla"), QMessageBox::RejectRole);
            break;
        }
        lasciaSpazioAlTitolo(box);
        box.setDefaultButton(predefinito);
        // Annulla when present, else No, else OK: closing a Sì/No box answers No.
        box.setEscapeButton(annulla ? annulla : (no ? no : ok));
        box.exec();
        const auto *scelto = box.clickedButton();
        if (scelto == si)
            return Risposta::Si;
        if (scelto == no)
            return Risposta::No;
        if (scelto == ok)
            return Risposta::OK;
        return Risposta::Annulla;
    }

    std::optional<QString> chiedi(const Richiesta &r) override
    {
        QInputDialog dialogo(QApplication::activeWindow());
        dialogo.setWindowTitle(titoloDi(r.titolo));
        dialogo.setLabelText(testoSemplice(r.prompt));
        dialogo.setTextValue(r.predefinito);
        dialogo.setOkButtonText(QStringLiteral("OK"));
        dialogo.setCancelButtonText(QStringLiteral("Annulla"));
        // Cancelling gives no value, which stays distinct from an accepted empty text.
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialogo.textValue();
    }
};

// Null selects the Qt service; the pointer is stored as given and nothing here deletes it.
Servizio *g_servizio = nullptr;

Servizio &servizio()
{
    // Built on the first call, whether or not a replacement is set.
    static ServizioQt reale;
    return g_servizio ? *g_servizio : reale;
}

} // namespace

void impostaServizio(Servizio *nuovo)
{
    // Passing null brings back the Qt boxes.
    g_servizio = nuovo;
}

QString titoloPredefinito()
{
    return QStringLiteral("Contabrio");
}

} // namespace Messaggi

Messaggi::Risposta MsgBox(const QString &testo, Messaggi::Pulsanti pulsanti, Messaggi::Icona icona,
                          const QString &titolo)
{
    // The braces fill Messaggio in its field order, so this order must match that struct's
    // declaration; Richiesta below takes prompt, titolo, predefinito.
    return Messaggi::servizio().mostra({testo, pulsanti, icona, titolo});
}

std::optional<QString> InputBox(const QString &prompt, const QString &titolo,
                                const QString &predefinito)
{
    return Messaggi::servizio().chiedi({prompt, titolo, predefinito});
}
