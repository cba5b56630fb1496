/*
 * Keeps at most one busy notice, tracked through a QPointer held in a function-local static.
 * carica creates the notice on demand. WA_DeleteOnClose deletes it when it closes, which nulls the
 * pointer, so the next mostra builds a fresh notice. The timer starts in the constructor and
 * closes the notice on its first tick.
 */
#include "Attendere.h"

#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
QPointer<Attendere> &istanza()
{
    // QPointer becomes null by itself once the widget is deleted, so a closed notice is never
    // reached through it.
    static QPointer<Attendere> p;
    return p;
}
} // namespace

Attendere::Attendere()
    : QWidget(nullptr, Qt::Window)
    , m_label1(new QLabel(QStringLiteral("Attendere... Database Occupato"), this))
    , m_timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("Attendere"));
    setAttribute(Qt::WA_DeleteOnClose);
    impostaTitolo(*this, QStringLiteral("Avviso dal Database"));
    setWindowIcon(QApplication::windowIcon());
    resize(twips(5985), twips(810));
    move(twips(4245), twips(3735)); // where it was designed: it does not open centred

    impostaSfondo(*this, QColor(192, 192, 255));

    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAccessibleName(m_label1->text());
    m_label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont carattere(QStringLiteral("Arial"), 18, QFont::Bold);
    m_label1->setFont(carattere);
    impostaColoreTesto(*m_label1, Qt::red);
    // The label is sized after resize, so it covers the whole window and centres its text in it.
    m_label1->setGeometry(0, 0, width(), height());
    m_label1->setAlignment(Qt::AlignCenter);

    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer repeats, but its first tick closes the window, and deleting the window on close
    // deletes the timer with it as its child.
    m_timer1->setInterval(500);
    connect(m_timer1, &QTimer::timeout, this, &Attendere::Timer1_Timer);
    m_timer1->start();
}

Attendere &Attendere::carica()
{
    if (!istanza())
        istanza() = new Attendere; // owns itself: deleted when it closes
    return *istanza();
}

Attendere *Attendere::caricata()
{
    return istanza().data();
}

void Attendere::mostra()
{
    // An existing notice is only shown, and its timer keeps running from when the notice was
    // created.
    carica().show();
}

void Attendere::ridisegna()
{
    // repaint paints at once rather than waiting for the event loop.
    if (istanza())
        istanza()->repaint();
}

void Attendere::Timer1_Timer()
{
    close();
}
