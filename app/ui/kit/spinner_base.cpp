#include "ui/kit/spinner_base.h"

#include "ui/theme/motion.h"

#include <QTimer>

KSpinnerBase::KSpinnerBase(int intervalMs, int stepDegrees, QWidget *parent)
    : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, [this, stepDegrees] {
        m_angle = (m_angle + stepDegrees) % 360;
        update();
    });
}

void KSpinnerBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Tests and screenshot runs switch animations off: the spinner then stands still.
    if (KMotion::enabled())
        m_timer->start();
}

void KSpinnerBase::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}
