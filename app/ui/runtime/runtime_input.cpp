/*
 * Turns the mouse back button and the back keys into one back action and steers keyboard focus
 * through Qt's focus chain. The application-wide filter climbs from the pressed widget through its
 * parents until a `KBackTarget` takes the press. The focus functions walk that chain, which is a
 * ring, so each loop needs its own stop. `kFocusBefore` finds a widget that can serve as the
 * anchor of `kFocusChainAfter`, which relinks a subtree in the order `layoutOrder` collects.
 */
#include "ui/runtime/runtime_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QSet>
#include <QWidget>

namespace {

void layoutWidgets(const QLayout *layout, QList<QWidget *> &out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *w = item->widget())
            out << w;
        else if (const QLayout *inner = item->layout())
            layoutWidgets(inner, out);
    }
}

/// `widget` and the widgets under it that take focus, in their layouts' order.
void layoutOrder(QWidget *widget, QList<QWidget *> &out)
{
    if (widget->focusPolicy() != Qt::NoFocus)
        out << widget;
    QList<QWidget *> parts;
    if (const QLayout *layout = widget->layout())
        layoutWidgets(layout, parts);
    // The set keeps a child already listed by the layout from being visited a second time.
    const QSet<QWidget *> laidOut(parts.cbegin(), parts.cend());
    for (QObject *child : widget->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !laidOut.contains(w))
            parts << w;
    // A nested layout can list widgets that have another parent, and a child window has its own
    // focus chain; both are left out.
    for (QWidget *part : std::as_const(parts))
        if (part->parentWidget() == widget && !part->isWindow())
            layoutOrder(part, out);
}

class KBackButtonRouter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the events of every object in the application, windows that are no
        // widgets included, so type and kind are checked before the casts.
        if (event->type() != QEvent::MouseButtonPress ||
            static_cast<QMouseEvent *>(event)->button() != Qt::BackButton ||
            !watched->isWidgetType())
            return false;
        for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget()) {
            if (auto *target = dynamic_cast<KBackTarget *>(w); target && target->handleBack())
                return true;
        }
        return false;
    }
};

} // namespace

bool kIsBackKey(const QKeyEvent *event)
{
    // Some platforms mark arrow keys as keypad keys; without the mask Alt+Left would not match
    // there.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape)
        return modifiers == Qt::NoModifier;
    return event->key() == Qt::Key_Left && modifiers == Qt::AltModifier;
}

void kEnsureBackButtonRouting()
{
    static KBackButtonRouter *router = nullptr;
    // Before the application object exists nothing is stored, so a later call can still install
    // the filter.
    if (router || !qApp)
        return;
    router = new KBackButtonRouter(qApp);
    qApp->installEventFilter(router);
}

void kFocusInto(QWidget *root)
{
    if (!root)
        return;
    // Visibility is asked relative to `root`, so this also works before `root` itself is shown.
    for (QWidget *w = root; w; w = w->nextInFocusChain()) {
        if ((w == root || root->isAncestorOf(w)) && w->focusPolicy() != Qt::NoFocus &&
            w->isEnabled() && w->isVisibleTo(root)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (w->nextInFocusChain() == root)
            break;
    }
    root->setFocus(Qt::OtherFocusReason);
}

void kFocusChainAfter(QWidget *anchor, QWidget *root)
{
    // setTabOrder refuses widgets without a focus policy, so only the ones that take focus
    // move; the others stay where they are, where Tab passes them by. Their place in the chain
    // says nothing of where their widgets are, hence the layouts' order.
    if (!anchor || !root || anchor->focusPolicy() == Qt::NoFocus ||
        root->window() != anchor->window())
        return;
    QList<QWidget *> takers;
    layoutOrder(root, takers);
    QWidget *previous = anchor;
    for (QWidget *taker : std::as_const(takers)) {
        if (taker == anchor)
            continue;
        // Each taker is linked behind the one before: anchor X with takers A, B gives X, A, B.
        QWidget::setTabOrder(previous, taker);
        previous = taker;
    }
}

QWidget *kFocusBefore(QWidget *widget)
{
    if (!widget || widget->isWindow())
        return nullptr;
    const QWidget *window = widget->window();
    for (QWidget *w = widget->previousInFocusChain(); w && w != widget;
         w = w->previousInFocusChain()) {
        if (!widget->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            return w;
        // Tested after the focus check, so the window itself can be returned; going on would wrap
        // round to the chain's end.
        if (w == window)
            break;
    }
    return nullptr;
}
