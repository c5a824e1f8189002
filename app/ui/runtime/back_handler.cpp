/*
 * Both functions find the navigator above a widget and set a back handler on one of its pages, or
 * return false when there is none.
 */
#include "ui/runtime/back_handler.h"

#include "ui/runtime/navigator.h"

#include <QMetaObject>
#include <QPointer>

bool kSetPageBackHandler(QWidget *widget, std::function<bool()> handler)
{
    KNavigator *navigator = KNavigator::of(widget);
    if (!navigator)
        return false;
    for (int i = 0; i < navigator->depth(); ++i) {
        QWidget *page = navigator->pageAt(i);
        // `isAncestorOf` is false for the widget itself, so the page is compared first.
        if (page == widget || (page && page->isAncestorOf(widget))) {
            navigator->setBackHandler(page, std::move(handler));
            return true;
        }
    }
    return false;
}

bool kSetQueuedBack(QWidget *page, std::function<void()> leave)
{
    KNavigator *navigator = KNavigator::of(page);
    if (!navigator)
        return false;
    QPointer<QWidget> self(page);
    navigator->setBackHandler(page, [self, leave = std::move(leave)] {
        if (!self)
            return false;
        QMetaObject::invokeMethod(
            self,
            [self, leave] {
                // Checked again because the page may be destroyed between the back action and this
                // queued call.
                if (self)
                    leave();
            },
            Qt::QueuedConnection);
        return true;
    });
    return true;
}
