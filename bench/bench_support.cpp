/*
 * Drives Qt's event loop for benchmarks, sums painted pixels and pins the processor. The warm-up
 * drains paints through the same helper before and after moving the clock. Clock and painted
 * region belong to the caller.
 */
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sched.h>

bool kRunUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // Wakes the wait at the end even when nothing else comes.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (!done()) {
        // Tested after `done`, so a condition met right at the deadline still returns true.
        if (waited.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

double kAreaOf(const QRegion &region)
{
    double area = 0;
    // A region's rectangles never overlap, so no pixel counts twice; an empty region gives 0.
    for (const QRect &rect : region)
        area += double(rect.width()) * rect.height();
    return area;
}

void kPaintPending()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

double kWarmUpSecond(KManualClock &clock, KPaintedRegion &painted, const QWidget *viewport)
{
    using namespace std::chrono_literals;
    kPaintPending();
    // Discards the build's paint, leaving only the second's in the share: 512,000 pixels of 1280 ×
    // 800 give 50.
    painted.take();
    clock.advance(1s);
    kPaintPending();
    return kAreaOf(painted.take()) / (double(viewport->width()) * viewport->height()) * 100;
}

void kPinToOneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Pid 0 means the calling thread; threads it creates later inherit the mask, those already
    // running keep theirs.
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof(one), &one);
            return;
        }
    }
}
