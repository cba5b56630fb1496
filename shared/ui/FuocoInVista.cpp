#include "FuocoInVista.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

// The focus policy a control had before it went out of view, kept on the control itself.
constexpr char PoliticaInVista[] = "contabrio_politicaFuocoInVista";

// Inside a scroll area the area brings a control into view as the focus reaches it: what lies
// beyond its edge is not out of the user's reach.
bool dentroAreaScorrevole(const QWidget &w, const QWidget &finestra)
{
    for (const QWidget *p = w.parentWidget(); p && p != &finestra; p = p->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()))
            if (p == area->viewport())
                return true;
    return false;
}

void aggiorna(QWidget &controllo)
{
    const QVariant prima = controllo.property(PoliticaInVista);
    if (fuoriVista(controllo)) {
        if (!prima.isValid() && controllo.focusPolicy() != Qt::NoFocus) {
            controllo.setProperty(PoliticaInVista, int(controllo.focusPolicy()));
            controllo.setFocusPolicy(Qt::NoFocus);
        }
    } else if (prima.isValid()) {
        controllo.setFocusPolicy(Qt::FocusPolicy(prima.toInt()));
        controllo.setProperty(PoliticaInVista, QVariant());
    }
}

// A widget and every control inside it that belongs to the same window.
void aggiornaDentro(QWidget &radice)
{
    QWidget *finestra = radice.window();
    if (&radice != finestra)
        aggiorna(radice);
    for (QWidget *c : radice.findChildren<QWidget *>())
        if (c->window() == finestra && !dentroAreaScorrevole(*c, *finestra))
            aggiorna(*c);
}

// Sees every window and control of the program change place, size or visibility.
class GuardiaFuoco final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ParentChange:
            if (oggetto->isWidgetType())
                cambiato(*static_cast<QWidget *>(oggetto), evento->type());
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void cambiato(QWidget &w, QEvent::Type tipo)
    {
        // A window's move changes no control's place in it.
        if (w.isWindow() && tipo == QEvent::Move)
            return;
        if (!w.isWindow() && dentroAreaScorrevole(w, *w.window()))
            return;
        aggiornaDentro(w);
    }
};

} // namespace

void limitaFuocoAiControlliInVista()
{
    static GuardiaFuoco *guardia = nullptr;
    if (guardia)
        return;
    guardia = new GuardiaFuoco(qApp);
    qApp->installEventFilter(guardia);
}

bool fuoriVista(const QWidget &controllo)
{
    const QWidget *finestra = controllo.window();
    if (&controllo == finestra)
        return false;
    const QRect posto(controllo.mapTo(finestra, QPoint(0, 0)), controllo.size());
    return !posto.intersects(finestra->rect());
}
