/*
 * Turns timer ticks into a value from 0 to 1: forward starts the timer, each timeout runs advance,
 * and a finished clock needs setValue below 1 before forward runs again.
 */
#include "screens/presentations/slide_clock.h"

#include "core/timers.h"

#include <algorithm>

DxSlideClock::DxSlideClock(std::chrono::milliseconds tick, QObject *parent)
    : QObject(parent), m_tick(tick), m_timer(KTimers::make(this))
{
    m_timer->setInterval(m_tick);
    connect(m_timer, &KTimer::timeout, this, &DxSlideClock::advance);
}

bool DxSlideClock::isRunning() const
{
    return m_timer->isActive();
}

void DxSlideClock::forward()
{
    if (m_timer->isActive() || m_value >= 1)
        return;
    m_last = KTimers::now();
    setStatus(Status::Forward);
    m_timer->start();
}

void DxSlideClock::stop()
{
    m_timer->stop();
}

void DxSlideClock::setValue(double value)
{
    stop();
    m_value = std::clamp(value, 0.0, 1.0);
    Q_EMIT valueChanged(m_value);
    setStatus(m_value >= 1 ? Status::Completed : Status::Dismissed);
}

void DxSlideClock::advance()
{
    const qint64 now = KTimers::now();
    // A gap of 400 ms counts as 250, so over a duration of 14000 ms the value rises by about
    // 0.018.
    const double dt = std::max<double>(double(m_tick.count()), double(now - m_last));
    m_last = now;
    if (m_duration.count() >= 1)
        m_value = std::min(1.0, m_value + std::min(dt, 250.0) / double(m_duration.count()));
    else
        m_value = 1;
    Q_EMIT valueChanged(m_value);
    // Read again after the signal, because a listener may have called setValue and moved off the
    // end.
    if (m_value >= 1) {
        m_timer->stop();
        setStatus(Status::Completed);
    }
}

void DxSlideClock::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}
