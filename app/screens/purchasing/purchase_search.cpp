/*
 * Ties a search field and a debounce timer to one reload callback: typing restarts the timer,
 * while submitting cancels it and reloads at once.
 */
#include "screens/purchasing/purchase_search.h"

#include "core/timers.h"
#include "ui/kit/search_field.h"

void purchaseSearchReloads(QObject *context, KSearchField *search, KTimer *debounce,
                           std::chrono::milliseconds delay, std::function<void()> reload)
{
    debounce->setSingleShot(true);
    debounce->setInterval(delay);
    // Copies `reload`, because the submit handler below moves it away.
    QObject::connect(debounce, &KTimer::timeout, context, reload);
    QObject::connect(search, &KSearchField::changed, context, [debounce] { debounce->start(); });
    QObject::connect(search, &KSearchField::submitted, context,
                     [debounce, reload = std::move(reload)] {
                         debounce->stop();
                         reload();
                     });
}
