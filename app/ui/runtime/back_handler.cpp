#include "ui/runtime/back_handler.h"

#include "ui/runtime/navigator.h"

bool kSetPageBackHandler(QWidget *widget, std::function<bool()> handler)
{
    KNavigator *navigator = KNavigator::of(widget);
    if (!navigator)
        return false;
    for (int i = 0; i < navigator->depth(); ++i) {
        QWidget *page = navigator->pageAt(i);
        if (page == widget || (page && page->isAncestorOf(widget))) {
            navigator->setBackHandler(page, std::move(handler));
            return true;
        }
    }
    return false;
}
