/*
 * Makes a plain-text QLabel behave as a link. The first Collegamento ever made installs an
 * accessibility factory that gives every link an interface with a press action. A click, a key and
 * that action all end in segui, which emits seguito. Focus changes are passed on through the fuoco
 * signal.
 */
#include "Collegamento.h"

#include "Controlli.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// What a screen reader sees of a link: its role, its text as its name, and the action that
// follows it.
class CollegamentoAccessibile final : public QAccessibleWidget {
public:
    explicit CollegamentoAccessibile(Collegamento &c)
        : QAccessibleWidget(&c, QAccessible::Link)
    {
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString &azione) override
    {
        if (azione == pressAction())
            static_cast<Collegamento *>(widget())->segui();
        else
            QAccessibleWidget::doAction(azione);
    }
};

QAccessibleInterface *interfacciaCollegamento(const QString &classe, QObject *oggetto)
{
    auto *c = qobject_cast<Collegamento *>(oggetto);
    // Any object whose class name is not exactly Collegamento gets null here, so it keeps its
    // default interface.
    if (!c || classe != QLatin1String(Collegamento::staticMetaObject.className()))
        return nullptr;
    return new CollegamentoAccessibile(*c);
}

} // namespace

Collegamento::Collegamento(const QString &nome, const QString &testo, QWidget &genitore)
    : QLabel(testo, &genitore)
{
    // The static's initializer runs once per process, so the factory is installed only once
    // however many links are made.
    static const bool installata = [] {
        QAccessible::installFactory(interfacciaCollegamento);
        return true;
    }();
    Q_UNUSED(installata);
    nomina(*this, nome, testo);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void Collegamento::segui()
{
    emit seguito();
}

void Collegamento::mouseReleaseEvent(QMouseEvent *evento)
{
    // As with a button, releasing the mouse outside the link, after pressing on it, does not
    // follow it.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        segui();
    QLabel::mouseReleaseEvent(evento);
}

void Collegamento::keyPressEvent(QKeyEvent *evento)
{
    const int tasto = evento->key();
    // These keys are not passed on to QLabel, so they end at the link and go no further.
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Space) {
        segui();
        return;
    }
    QLabel::keyPressEvent(evento);
}

void Collegamento::focusInEvent(QFocusEvent *evento)
{
    QLabel::focusInEvent(evento);
    emit fuoco(true);
}

void Collegamento::focusOutEvent(QFocusEvent *evento)
{
    QLabel::focusOutEvent(evento);
    emit fuoco(false);
}
