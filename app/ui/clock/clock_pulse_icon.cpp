/*
 * Draws a fingerprint over a breathing ring and drives it with an endless animation whose eased
 * value is kept in `m_value`. Show, a change of the reduced-motion setting, and style, palette or
 * parent changes all go through `restart()`, which decides between running and standing still.
 * Painting reads the stored value and hands it to the static `paint()`, which needs no widget of
 * this class.
 */
#include "ui/clock/clock_pulse_icon.h"

#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/reduced_motion.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

KClockPulseIcon::KClockPulseIcon(int size, QWidget *parent)
    : QWidget(parent), m_size(size), m_animation(new QVariantAnimation(this))
{
    setFixedSize(kBox, kBox);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One loop is the way there and back; the curve is applied to each half.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double p = v.toDouble();
        // Folds the linear progress into a triangle: 0.25 gives 0.5, 0.5 gives 1, and 0.75 gives
        // 0.5 again, so the loop ends where it began and repeats without a jump.
        const double there = p < 0.5 ? p * 2.0 : 2.0 - p * 2.0;
        m_value = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(there);
        update();
    });
    if (KReducedMotion::hasInstance())
        connect(&KReducedMotion::instance(), &KReducedMotion::changed, this,
                &KClockPulseIcon::restart);
}

bool KClockPulseIcon::running() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void KClockPulseIcon::restart()
{
    const bool reduced = KReducedMotion::current();
    if (reduced || !isVisible()) {
        m_animation->stop();
        // Without reduced motion a hidden icon keeps its last value; the resting value is set for
        // reduced motion alone.
        if (reduced)
            m_value = kReducedValue;
        update();
        return;
    }
    // Leaves a running animation alone, so a palette or style change in mid-pulse does not throw
    // it back to the start.
    if (running())
        return;
    // Two periods, because one loop holds both the growing and the shrinking half.
    m_animation->setDuration(2 * KMotion::ms(kPeriodMs));
    m_animation->start();
}

void KClockPulseIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    restart();
}

void KClockPulseIcon::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void KClockPulseIcon::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // New surroundings (style, palette, parent) start a stopped animation again.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange)
        restart();
}

void KClockPulseIcon::paint(QPainter &painter, const QRectF &box, int size, double t)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = box.center();
    const double diameter = 26.0 + 10.0 * t;
    QColor fill = kOrange;
    fill.setAlphaF(float(0.10 + 0.18 * (1.0 - t)));
    QColor ring = kOrange;
    ring.setAlphaF(float(0.35 + 0.45 * (1.0 - t)));
    painter.setBrush(fill);
    painter.setPen(QPen(ring, 2.0));
    // The radius is 1 less than half the diameter so the 2-pixel pen stays inside it; at t = 1 the
    // ring is 36 wide and just fills the box.
    painter.drawEllipse(centre, diameter / 2.0 - 1.0, diameter / 2.0 - 1.0);
    const double scale = 1.0 + 0.08 * t;
    const double side = size * scale;
    const QRectF iconBox(centre.x() - side / 2.0, centre.y() - side / 2.0, side, side);
    const QPixmap glyph = KIcons::pixmap(QStringLiteral("fingerprint"), int(std::ceil(side)),
                                         kOrange, painter.device()->devicePixelRatioF());
    painter.drawPixmap(iconBox, glyph, QRectF(QPointF(0, 0), glyph.size()));
    painter.restore();
}

void KClockPulseIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_size, m_value);
}
