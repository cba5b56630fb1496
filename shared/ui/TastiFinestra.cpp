#include "TastiFinestra.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

// Sees a key only when the control with the focus left it to its window: a key event goes up
// from the focus to its parents until one takes it.
class TastoSulPulsante final : public QObject {
public:
    TastoSulPulsante(QWidget &finestra, Qt::Key tasto, QAbstractButton &pulsante)
        : QObject(&finestra)
        , m_tasto(tasto)
        , m_pulsante(&pulsante)
    {
        finestra.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress || !m_pulsante)
            return QObject::eventFilter(oggetto, evento);
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        const Qt::KeyboardModifiers modificatori = tasto->modifiers() & ~Qt::KeypadModifier;
        if (!corrisponde(tasto->key()) || modificatori != Qt::NoModifier)
            return false;
        m_pulsante->click();
        return true;
    }

private:
    bool corrisponde(int tasto) const
    {
        return tasto == m_tasto || (m_tasto == Qt::Key_Return && tasto == Qt::Key_Enter);
    }

    Qt::Key m_tasto;
    QPointer<QAbstractButton> m_pulsante;
};

} // namespace

void tastoPremePulsante(QWidget &finestra, Qt::Key tasto, QAbstractButton &pulsante)
{
    new TastoSulPulsante(finestra, tasto, pulsante);
}

void escPreme(QWidget &finestra, QAbstractButton &chiudi)
{
    tastoPremePulsante(finestra, Qt::Key_Escape, chiudi);
}

void invioPreme(QWidget &finestra, QAbstractButton &pulsante)
{
    tastoPremePulsante(finestra, Qt::Key_Return, pulsante);
}
