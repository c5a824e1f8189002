/*
 * Turns slice values into arcs in radians once, when the widget is built, and strokes them as a
 * ring at every repaint, or a full pale ring when there are none.
 */
#include "screens/monthly_report/mr_donut.h"

#include "screens/monthly_report/mr_palette.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace mr {

QList<dpr::Arc> donutArcs(const QList<Slice> &slices)
{
    double total = 0;
    for (const Slice &slice : slices)
        total += std::max(0.0, slice.value);
    QList<dpr::Arc> out;
    if (!(total > 0))
        return out;
    double start = -std::numbers::pi / 2;
    for (const Slice &slice : slices) {
        if (!(slice.value > 0))
            continue;
        const double sweep = 2 * std::numbers::pi * slice.value / total;
        out.append({start, sweep, slice.color});
        start += sweep;
    }
    return out;
}

KMrDonut::KMrDonut(QList<Slice> slices, QWidget *parent)
    : QWidget(parent), m_arcs(donutArcs(slices))
{
    setObjectName(QStringLiteral("mr_donut"));
}

void KMrDonut::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = std::min(width(), height());
    const double s = 0.22 * d;
    // The pen straddles the rectangle's edge, so the ring is inset by half a stroke: with d 100
    // and s 22 it is 78 wide and paints out to 39 + 11 = 50.
    const QRectF ring((width() - (d - s)) / 2, (height() - (d - s)) / 2, d - s, d - s);
    QPen pen(kDonutEmpty, s);
    pen.setCapStyle(Qt::FlatCap);
    p.setBrush(Qt::NoBrush);
    if (m_arcs.isEmpty()) {
        p.setPen(pen);
        p.drawEllipse(ring);
        return;
    }
    constexpr double kSixteenthsPerRadian = 180.0 / std::numbers::pi * 16;
    for (const dpr::Arc &arc : m_arcs) {
        pen.setColor(arc.color);
        p.setPen(pen);
        // Qt counts angles in sixteenths of a degree, anticlockwise, hence the minus signs: a
        // start of -pi/2 becomes 1440, twelve o'clock.
        p.drawArc(ring, int(std::lround(-arc.start * kSixteenthsPerRadian)),
                  int(std::lround(-arc.sweep * kSixteenthsPerRadian)));
    }
}

} // namespace mr
