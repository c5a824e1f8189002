/*
 * Runs a callback at a steady period while a screen is visible. Visibility changes start and stop
 * two timers, a repeating one and a zero-delay single shot for the catch-up run. Both end in fire,
 * which checks the state again before calling out.
 */
#include "ui/timers/screen_periodic.h"

#include "core/timers.h"
#include "ui/timers/screen_visibility.h"

KScreenTimer::KScreenTimer() : m_cancelled(true) {}

bool KScreenTimer::isRunning() const
{
    return m_periodic && m_periodic->isActive();
}

KScreenTimer::KScreenTimer(KScreenVisibility *visibility, std::chrono::milliseconds period,
                           Callback callback, QObject *parent)
    : QObject(parent), m_visibility(visibility), m_callback(std::move(callback))
{
    m_periodic = KTimers::make(this);
    m_periodic->setInterval(period);
    m_catchUp = KTimers::make(this);
    m_catchUp->setSingleShot(true);
    m_catchUp->setInterval(std::chrono::milliseconds(0));
    connect(m_periodic, &KTimer::timeout, this, &KScreenTimer::fire);
    connect(m_catchUp, &KTimer::timeout, this, &KScreenTimer::fire);
    connect(visibility, &KScreenVisibility::visibilityChanged, this, &KScreenTimer::onVisibility);
    // The signal reports changes, so a screen that is already visible has to be started by hand
    // here.
    onVisibility(visibility->isVisible());
}

void KScreenTimer::onVisibility(bool visible)
{
    if (m_cancelled)
        return;
    if (!visible) {
        m_periodic->stop();
        m_catchUp->stop();
        return;
    }
    if (m_periodic->isActive())
        return;
    // With a period of 60 s, shown at 0, hidden at 90 and shown again at 200, the work runs at 60,
    // 200 and 260. The single shot leaves the run to the event loop, after the show handling has
    // returned.
    if (m_started)
        m_catchUp->start();
    m_started = true;
    m_periodic->start();
}

void KScreenTimer::fire()
{
    // A tick that races with hiding is dropped.
    if (m_cancelled || !m_visibility || !m_visibility->isVisible())
        return;
    // Counted before the call, so the callback reads tick() as 1 on its first run.
    ++m_ticks;
    if (m_callback)
        m_callback(this);
}

void KScreenTimer::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_visibility)
        disconnect(m_visibility, nullptr, this, nullptr);
    if (m_periodic) {
        m_periodic->stop();
        m_catchUp->stop();
    }
}

KScreenTimer *screenPeriodic(QWidget *screen, std::chrono::milliseconds period,
                             KScreenTimer::Callback callback)
{
    KScreenVisibility *visibility = KScreenVisibility::of(screen);
    if (!visibility) {
        // One inert timer serves every removed screen: it is cancelled and never runs.
        static KScreenTimer *inert = new KScreenTimer;
        return inert;
    }
    return new KScreenTimer(visibility, period, std::move(callback), screen);
}
