/*
 * Turns chart series into a line chart in two steps: a layout step computes grid dashes, label
 * boxes and polylines from the size, series and font metrics, and a paint step draws that result
 * without measuring anything. The widget stores only its series and runs both steps on each paint
 * event, so a resize needs no cached layout to be refreshed. Both steps must use the same font,
 * because the label boxes are sized from its metrics.
 */
#include "screens/logistics/dh_line_chart.h"

#include "screens/logistics/logistics_palette.h"
#include "screens/logistics/logistics_type.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace dh_line_chart {

constexpr double kLeft = 34;
constexpr double kRight = 12;
constexpr double kTop = 10;
constexpr double kBottom = 26;

} // namespace dh_line_chart

DhChartGeometry dhChartGeometry(QSizeF size, const QList<DhChartSeries> &series,
                                const QFontMetricsF &metrics)
{
    using namespace dh_line_chart;
    DhChartGeometry g;
    qsizetype n = 0;
    for (const DhChartSeries &s : series)
        n = std::max(n, s.points.size());
    // Past this check at least one series has a point, which is what makes `labels` non-null when
    // it is dereferenced below.
    if (n == 0)
        return g;
    const double w = size.width();
    const double h = size.height();
    const double pw = w - kLeft - kRight;
    const double ph = h - kTop - kBottom;
    g.plot = QRectF(kLeft, kTop, pw, ph);
    // Starting at 1 keeps the later division by `top` valid when all values are zero.
    double top = 1;
    for (const DhChartSeries &s : series)
        for (const area::logistics::DeliveryChartPoint &p : s.points)
            top = std::max(top, p.value);
    g.scaleMax = top;
    const DhChartSeries *labels = nullptr;
    for (const DhChartSeries &s : series)
        if (!s.points.isEmpty() && !labels)
            labels = &s;

    // Four grid lines run from the maximum down to zero; a maximum of 10 gives the labels 10, 7, 3
    // and 0, rounded while the lines stay at exact thirds.
    for (int i = 0; i <= 3; ++i) {
        const double y = kTop + ph * i / 3.0;
        g.gridY.append(y);
        for (double x = kLeft; x < w - kRight; x += 8)
            g.dashes.append(QLineF(x, y, std::min(x + 4, w - kRight), y));
        const QString text = QString::number(qint64(std::round(top - (i / 3.0) * top)));
        const double tw = metrics.horizontalAdvance(text);
        const double th = metrics.height();
        g.valueLabels.append({text, QRectF(kLeft - tw - 6, y - th / 2, tw, th)});
    }

    // A single point is centred, which also avoids dividing by n - 1 = 0. A series shorter than
    // the longest one ends before the right edge.
    const auto xAt = [&](qsizetype j) {
        return n == 1 ? kLeft + pw / 2 : kLeft + double(j) * pw / double(n - 1);
    };
    // Allows about 60 px per label: a plot 600 px wide has room for 10, so 31 points give step 4
    // and label indices 0, 4, ... 28, plus the last, 30.
    const qsizetype room = std::max<qsizetype>(1, qsizetype(std::floor(pw / 60)));
    const qsizetype step = std::max<qsizetype>(1, (n + room - 1) / room);
    for (qsizetype i = 0; i < labels->points.size(); ++i) {
        if (i % step != 0 && i != labels->points.size() - 1)
            continue;
        const QString &text = labels->points[i].label;
        const double tw = metrics.horizontalAdvance(text);
        const double th = metrics.height();
        // Kept inside the canvas; a label wider than the canvas starts at 0.
        const double left = std::max(0.0, std::min(xAt(i) - tw / 2, w - tw));
        g.categoryLabels.append({text, QRectF(left, h - th, tw, th)});
    }

    for (const DhChartSeries &s : series) {
        if (s.points.isEmpty())
            continue;
        QPolygonF line;
        // Screen y grows downwards, so zero lies on the plot's bottom edge and `top` on its upper
        // edge.
        for (qsizetype j = 0; j < s.points.size(); ++j)
            line.append(QPointF(xAt(j), kTop + ph - s.points[j].value / top * ph));
        g.lines.append({s.colour, line});
    }
    return g;
}

QFont dhChartFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(logistics_type::kDhChartFontPx);
    return font;
}

void dhPaintChart(QPainter &painter, const DhChartGeometry &geometry, const QFont &font)
{
    if (geometry.isEmpty())
        return;
    // Paired with the restore below, so the caller's pen, font and render hints survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(logipal::kChartGrid, 1));
    painter.drawLines(geometry.dashes);
    painter.setFont(font);
    painter.setPen(logipal::kChartLabel);
    for (const DhChartLabel &label : geometry.valueLabels)
        painter.drawText(label.rect, Qt::AlignRight | Qt::AlignVCenter, label.text);
    for (const DhChartLabel &label : geometry.categoryLabels)
        painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignBottom, label.text);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto &[colour, line] : geometry.lines) {
        QPainterPath path;
        path.addPolygon(line);
        painter.strokePath(path, QPen(colour, 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    }
    painter.restore();
}

DhLineChart::DhLineChart(QList<DhChartSeries> series, QWidget *parent)
    : QWidget(parent), m_series(std::move(series))
{
    setFixedHeight(230);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DhLineChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = dhChartFont(this->font());
    dhPaintChart(painter, dhChartGeometry(size(), m_series, QFontMetricsF(font)), font);
}
