#pragma once

#include "core/timers.h"

#include <QList>
#include <QPointer>

#include <chrono>

/// A clock the test moves by hand: while it lives, every timer the program makes through
/// `KTimers` runs on it instead of on the event loop's clock, and `KTimers::now` reads its
/// time. A timer made on it that outlives it never fires. UI thread; one at a time.
class KManualClock final {
public:
    KManualClock();
    ~KManualClock();
    KManualClock(const KManualClock &) = delete;
    KManualClock &operator=(const KManualClock &) = delete;

    /// Moves the clock on by `by`, firing every timer that falls due on the way, in time order
    /// (a repeating timer as often as it falls due). `advance(0ms)` fires the zero-time ones.
    void advance(std::chrono::milliseconds by);
    [[nodiscard]] std::chrono::milliseconds now() const { return m_now; }
    /// Timers made on this clock that are running now.
    [[nodiscard]] int activeTimers() const;

private:
    class Timer;
    std::chrono::milliseconds m_now{0};
    QList<QPointer<Timer>> m_timers;
};
