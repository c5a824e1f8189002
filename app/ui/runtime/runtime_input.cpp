#include "ui/runtime/runtime_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class KBackButtonRouter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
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
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape)
        return modifiers == Qt::NoModifier;
    return event->key() == Qt::Key_Left && modifiers == Qt::AltModifier;
}

void kEnsureBackButtonRouting()
{
    static KBackButtonRouter *router = nullptr;
    if (router || !qApp)
        return;
    router = new KBackButtonRouter(qApp);
    qApp->installEventFilter(router);
}

void kFocusInto(QWidget *root)
{
    if (!root)
        return;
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
