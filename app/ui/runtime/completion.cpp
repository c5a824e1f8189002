/*
 * Posts coroutine resumptions to the event loop and counts them, so that `flushPending` can
 * deliver those left at exit; the sleep is a `KCompletion` ended by a timer or by its owner's end.
 */
#include "ui/runtime/completion.h"

#include "core/timers.h"
#include "ui/runtime/sleep_for.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>

#include <memory>

namespace {

int s_pending = 0;
QPointer<QCoreApplication> s_flushedApp;

/// Runs with the application object's destruction: the event loop has stopped, so resumptions
/// posted before (and by those that run now) are delivered here.
void flushPending()
{
    for (int round = 0; s_pending > 0 && round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace

void kResumeLater(std::coroutine_handle<> waiter)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        waiter.resume();
        return;
    }
    // Post routines run once per application object, so a new one needs its own registration.
    if (s_flushedApp != app) {
        s_flushedApp = app;
        qAddPostRoutine(&flushPending);
    }
    ++s_pending;
    QMetaObject::invokeMethod(
        app,
        [waiter] {
            // Counted down first, since the resumed coroutine may post again.
            --s_pending;
            waiter.resume();
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> kSleepFor(const QObject *owner, std::chrono::milliseconds delay)
{
    KCompletion<bool> done;
    std::unique_ptr<KTimer> timer(KTimers::make(nullptr));
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &KTimer::timeout, timer.get(), [done] { done.complete(true); });
    // The timer lives in this coroutine's frame and is the connection's context, so both end with
    // the sleep.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, timer.get(), [done] { done.complete(false); });
    timer->start(delay);
    const bool elapsed = co_await done;
    Q_UNUSED(elapsed);
}
