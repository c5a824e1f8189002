/*
 * Replaces the program's timers and time source with ones that move only inside advance(). The
 * constructor installs a factory and a now function in KTimers, and the factory lists each new
 * timer through a guarded pointer. advance() then repeatedly picks the earliest due timer, moves
 * the time to it and fires it.
 */
#include "manual_clock.h"

#include <algorithm>

class KManualClock::Timer final : public KTimer {
public:
    Timer(KManualClock *clock, QObject *parent) : KTimer(parent), m_clock(clock) {}

    void start() override
    {
        m_active = m_clock != nullptr;
        if (!m_clock)
            return;
        due = m_clock->now() + interval();
    }
    void stop() override { m_active = false; }
    [[nodiscard]] bool isActive() const override { return m_active; }

    /// Fires once and sets the next due time.
    void fire()
    {
        // State is settled before timeout() is emitted, so a slot can stop or restart the timer. A
        // repeating interval of 30 started at 0 fires at 30, 60 and 90 during advance(100); the 1
        // ms floor keeps a zero interval from looping there forever.
        if (isSingleShot())
            m_active = false;
        else
            due += std::max(interval(), std::chrono::milliseconds(1));
        Q_EMIT timeout();
    }

    std::chrono::milliseconds due{0};
    void orphan()
    {
        m_clock = nullptr;
        m_active = false;
    }

private:
    KManualClock *m_clock;
    bool m_active = false;
};

KManualClock::KManualClock()
{
    KTimers::setFactory([this](QObject *parent) {
        auto *timer = new Timer(this, parent);
        m_timers.append(timer);
        return timer;
    });
    KTimers::setNow([this] { return qint64(m_now.count()); });
}

KManualClock::~KManualClock()
{
    // Both installed functions capture `this`, so they must not outlive it.
    KTimers::setFactory({});
    KTimers::setNow({});
    for (const QPointer<Timer> &timer : std::as_const(m_timers))
        if (timer)
            timer->orphan();
}

void KManualClock::advance(std::chrono::milliseconds by)
{
    const std::chrono::milliseconds end = m_now + by;
    for (;;) {
        // Slots may create or delete timers, so the choice is made afresh after each firing; equal
        // due times go to the timer made first.
        m_timers.removeIf([](const QPointer<Timer> &timer) { return timer.isNull(); });
        Timer *next = nullptr;
        for (const QPointer<Timer> &timer : std::as_const(m_timers)) {
            if (timer && timer->isActive() && timer->due <= end &&
                (!next || timer->due < next->due))
                next = timer;
        }
        if (!next)
            break;
        m_now = std::max(m_now, next->due);
        next->fire();
    }
    m_now = end;
}

int KManualClock::activeTimers() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(),
                             [](const QPointer<Timer> &t) { return t && t->isActive(); }));
}
