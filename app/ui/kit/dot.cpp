/*
 * Paints a filled circle that spans the widget, which the constructor fixes to a square.
 */
#include "ui/kit/dot.h"

#include <QPainter>

KDot::KDot(QColor color, int side, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(side, side);
}

void KDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(rect()));
}
