/*
 * Draws rounded boxes, moving each outline inward by half its width because a pen is centred on
 * its path.
 */
#include "ui/kit/painted_box.h"

#include <QPainter>

KPaintedBox::KPaintedBox(QColor fill, QColor line, qreal lineWidth, qreal radius, QWidget *parent)
    : QFrame(parent), m_fill(fill), m_line(line), m_lineWidth(lineWidth), m_radius(radius)
{
}

void kPaintBox(QPainter &p, const QRect &rect, const QBrush &fill, const QColor &line, qreal radius)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void kFillBox(QPainter &p, const QRect &rect, const QBrush &fill, qreal radius)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect), radius, radius);
}

void KPaintedBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = m_lineWidth / 2.0;
    // A `QPen` of width 0 would still draw a hairline, so no border needs `NoPen`.
    p.setPen(m_lineWidth > 0 ? QPen(m_line, m_lineWidth) : QPen(Qt::NoPen));
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
}
