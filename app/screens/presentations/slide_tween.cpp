/*
 * Drives a value from 0 to 1 through an easing curve; the timer merely wakes it, and progress is
 * read from the shared clock, so a late tick skips ahead instead of lengthening the run.
 */
#include "screens/presentations/slide_tween.h"

#include "core/timers.h"
#include "ui/theme/motion.h"

#include <algorithm>

using namespace std::chrono_literals;

DxTween::DxTween(int baseMs, std::function<void(double)> step, QObject *parent, QEasingCurve curve)
    : QObject(parent), m_baseMs(baseMs), m_step(std::move(step)), m_curve(curve)
{
}

void DxTween::start()
{
    m_ms = KMotion::ms(m_baseMs);
    if (m_ms <= 0) {
        finish();
        return;
    }
    if (!m_timer) {
        m_timer = KTimers::make(this);
        m_timer->setInterval(16ms);
        m_timer->setPrecise(true);
        connect(m_timer, &KTimer::timeout, this, &DxTween::advance);
    }
    m_start = KTimers::now();
    m_value = 0;
    m_timer->start();
    if (m_step)
        m_step(0);
}

void DxTween::finish()
{
    // The timer stops before the last step is reported, so a step that calls start() again keeps
    // its new run.
    if (m_timer)
        m_timer->stop();
    m_value = 1;
    if (m_step)
        m_step(1);
}

bool DxTween::running() const
{
    return m_timer && m_timer->isActive();
}

void DxTween::advance()
{
    const double t = std::clamp(double(KTimers::now() - m_start) / double(m_ms), 0.0, 1.0);
    if (t >= 1) {
        finish();
        return;
    }
    m_value = m_curve.valueForProgress(t);
    if (m_step)
        m_step(m_value);
}
