#include "ui/runtime/completion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>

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
    if (s_flushedApp != app) {
        s_flushedApp = app;
        qAddPostRoutine(&flushPending);
    }
    ++s_pending;
    QMetaObject::invokeMethod(
        app,
        [waiter] {
            --s_pending;
            waiter.resume();
        },
        Qt::QueuedConnection);
}
