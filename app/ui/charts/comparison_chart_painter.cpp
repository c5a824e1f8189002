/*
 * Turns two series into a scene of positioned texts, lines and bars for a given size, and then
 * draws that scene. The constructor cleans the values once, scene() picks the axis, reserves the
 * margins and maps slots and values to points, and paint() walks the result without working out
 * any layout itself. Texts are measured and drawn through the same font(), which keeps their
 * rectangles right.
 */
#include "ui/charts/comparison_chart_painter.h"

#include "ui/theme/roles.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace comparison_chart {

constexpr double kLn10 = 2.302585092994046;
// Free strip above the plot, where the value label of a bar or point at the top of the axis goes.
constexpr double kTopRoom = 16;
constexpr double kRightRoom = 6;
constexpr double kCaptionEvery = 46; // about one line-mode caption per this many pixels
constexpr double kBarMax = 22;
constexpr double kBarRadius = 5;
constexpr double kDot = 2.6;

double finiteOr0(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

/// A bar with its two top corners rounded.
QPainterPath topRounded(const QRectF &rect, double radius)
{
    QPainterPath path;
    // The radius shrinks for narrow or low bars so that the corners neither overlap nor reach
    // below the base: a bar 8 wide and 3 high asked for 5 gets min(5, 4, 3) = 3.
    const double r = std::min({radius, rect.width() / 2, rect.height()});
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + r, rect.top()));
    path.lineTo(rect.right() - r, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r));
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace comparison_chart

using namespace comparison_chart;

QColor KComparisonChartPainter::currentColor()
{
    return KTone::kIndigo600;
}

QColor KComparisonChartPainter::previousColor()
{
    return KTone::kSlate400;
}

QColor KComparisonChartPainter::previousLabelColor()
{
    return KTone::kSlate500;
}

KComparisonChartPainter::KComparisonChartPainter(QStringList labels, QList<double> current,
                                                 QList<double> previous, bool bars, Format format,
                                                 QString axisTitle, QFont baseFont)
    : m_labels(std::move(labels)), m_current(std::move(current)), m_previous(std::move(previous)),
      m_bars(bars), m_format(std::move(format)), m_axisTitle(std::move(axisTitle)),
      m_baseFont(std::move(baseFont))
{
    // Non-finite values become 0 instead of being removed, because a value's index is its slot.
    for (double &v : m_current)
        v = finiteOr0(v);
    for (double &v : m_previous)
        v = finiteOr0(v);
    if (!m_format)
        m_format = [](double v) { return QString::number(v); };
}

QList<double> KComparisonChartPainter::Axis::ticks() const
{
    // Gives steps + 1 values, from 0 up to the top of the axis.
    QList<double> out;
    for (int i = 0; i <= steps; ++i)
        out.append(step * i);
    return out;
}

// Aims at about four steps of a round size. A maximum of 37 gives 9.25 per step, rounded up to 10,
// so 4 steps and a top of 40. A maximum of 0.9 gives 0.225, rounded up to 0.25, so a top of 1. It
// is static and can be handed raw lists, hence the second check for finite values.
KComparisonChartPainter::Axis KComparisonChartPainter::axisOf(const QList<double> &current,
                                                              const QList<double> &previous)
{
    double most = 0;
    bool whole = true;
    for (const QList<double> *series : {&current, &previous}) {
        for (double raw : *series) {
            const double v = finiteOr0(raw);
            most = std::max(most, v);
            if (v != std::round(v))
                whole = false;
        }
    }
    Axis axis;
    double step = 1;
    if (most > 0) {
        // `p` is the power of ten at or below a quarter of the maximum, so `r` lies between 1 and
        // 10 and `k` is the next round factor above it.
        const double e = std::floor(std::log(most / 4) / kLn10);
        const double p = std::pow(10.0, e);
        const double r = most / 4 / p;
        const double k = r <= 1 ? 1 : r <= 2 ? 2 : r <= 2.5 ? 2.5 : r <= 5 ? 5 : 10;
        step = k * p;
        // Whole-number data gets whole ticks: a maximum of 9 gives a step of 2.5, raised to 3, so
        // the ticks are 0, 3, 6, 9.
        if (whole)
            step = std::max(1.0, std::ceil(step));
    }
    // A step that is no finite positive number (a maximum of 5e-324) would give endless ticks.
    if (!std::isfinite(step) || step <= 0)
        step = 1;
    // The small subtraction keeps a quotient that rounding left a hair above a whole number from
    // adding an empty step. The clamp below turns the 0 of an axis without positive values into
    // one step.
    const double count = std::ceil(most / step - 1e-9);
    axis.step = step;
    axis.steps = int(std::clamp(count, 1.0, 1000.0));
    axis.top = step * axis.steps;
    return axis;
}

QString KComparisonChartPainter::barCaption(const QString &label)
{
    // An 11-character label becomes 9 characters and the ellipsis, 10 in all; one of exactly 10
    // stays whole.
    return label.size() > 10 ? label.left(9) + QStringLiteral("…") : label;
}

QFont KComparisonChartPainter::font(double size, int weight) const
{
    QFont f = m_baseFont;
    // Pixel sizes are whole numbers and must be above zero, so 9.5 is drawn at 10.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// Measures the text and leaves its rectangle at the origin; the caller moves it into place.
KComparisonChartPainter::Text KComparisonChartPainter::laidOut(const QString &text,
                                                               const QColor &color, double size,
                                                               int weight) const
{
    const QFontMetricsF fm(font(size, weight));
    Text t;
    t.text = text;
    t.color = color;
    t.size = size;
    t.weight = weight;
    t.rect = QRectF(0, 0, fm.horizontalAdvance(text), fm.height());
    return t;
}

KComparisonChartPainter::Scene KComparisonChartPainter::scene(QSizeF size) const
{
    Scene scene;
    // The longest of the three lists sets the number of slots, so missing labels or values leave
    // gaps. With no slots the scene keeps an empty grid, which isEmpty() tests.
    const int n = int(std::max({m_labels.size(), m_current.size(), m_previous.size()}));
    if (n == 0)
        return scene;
    const double w = size.width();
    const double h = size.height();
    const Axis axis = axisOf(m_current, m_previous);
    scene.axis = axis;

    // The tick labels are measured before anything is placed, because the widest one decides where
    // the plot begins.
    QList<Text> ticks;
    double widest = 0;
    for (double tick : axis.ticks()) {
        Text t = laidOut(m_format(tick), KRole::kTextMuted, 10, 500);
        widest = std::max(widest, t.rect.width());
        ticks.append(t);
    }
    const double left = widest + 6 + 4;
    const double bottom = m_axisTitle.isEmpty() ? h - 34 : h - 46;
    const double plotHeight = bottom - kTopRoom;
    const double plotWidth = w - left - kRightRoom;
    const double slot = plotWidth / n;
    scene.plot = QRectF(left, kTopRoom, plotWidth, plotHeight);
    scene.slotWidth = slot;
    // Slots are addressed by their centre. Values grow upwards from `bottom`, so 0 lies on it and
    // axis.top at kTopRoom.
    const auto xOf = [&](int i) { return left + slot * (i + 0.5); };
    const auto yOf = [&](double v) { return bottom - v / axis.top * plotHeight; };

    for (int i = 0; i <= axis.steps; ++i) {
        const double y = bottom - i * plotHeight / axis.steps;
        Text t = ticks[i];
        t.rect.moveTo(left - t.rect.width() - 6, y - t.rect.height() / 2);
        scene.grid.append({y, t});
    }

    // Bars caption every slot; lines thin the captions out. A plot 460 px wide has room for 10, so
    // 31 days give ceil(3.1) = 4 and slots 0, 4, 8 and so on are captioned. The inner maximum
    // avoids a division by zero on a plot narrower than one caption.
    const int every =
        m_bars ? 1
               : std::max(1, int(std::ceil(double(n) /
                                           std::max(std::floor(plotWidth / kCaptionEvery), 1.0))));
    for (int i = 0; i < m_labels.size() && i < n; ++i) {
        if (i % every != 0)
            continue;
        Text t =
            laidOut(m_bars ? barCaption(m_labels[i]) : m_labels[i], KRole::kTextMuted, 10, 500);
        t.slot = i;
        const QPointF anchor(xOf(i), bottom + 6);
        t.pivot = anchor;
        if (m_bars && t.rect.width() > slot + 4) {
            // Turned up towards its slot, ending at the anchor.
            t.rect.moveTo(anchor.x() - t.rect.width(), anchor.y());
            // The angle is negative, so the text turns anticlockwise about its top right corner
            // and its start hangs down to the left. `rect` stays unturned; paint() applies the
            // turn.
            t.angle = -0.6;
        } else {
            t.rect.moveTo(anchor.x() - t.rect.width() / 2, anchor.y());
        }
        scene.captions.append(t);
    }

    if (!m_axisTitle.isEmpty()) {
        Text t = laidOut(m_axisTitle, KRole::kTextMuted, 11, 600);
        t.rect.moveTo(left + plotWidth / 2 - t.rect.width() / 2, h - t.rect.height());
        scene.axisTitle = t;
    }

    // Zero gets no label, which also covers the slots a shorter series does not reach. In line
    // mode a label wider than 2.2 slots is dropped: with slots of 14 px the limit is 30.8.
    const auto label = [&](double v, QPointF at, const QColor &color, int slotIndex) {
        if (v == 0)
            return;
        Text t = laidOut(m_format(v), color, 9.5, 600);
        if (!m_bars && t.rect.width() > 2.2 * slot)
            return;
        t.rect.moveTo(at.x() - t.rect.width() / 2, at.y() - t.rect.height() - 2);
        t.slot = slotIndex;
        scene.valueLabels.append(t);
    };

    if (!m_bars) {
        const auto series = [&](const QList<double> &values, const QColor &color, bool dashed,
                                double fillAlpha) {
            // The path starts at the first point, so there has to be one.
            if (values.isEmpty())
                return;
            Line line;
            line.color = color;
            line.dashed = dashed;
            line.fillAlpha = fillAlpha;
            for (int i = 0; i < values.size() && i < n; ++i)
                line.points.append(QPointF(xOf(i), yOf(values[i])));
            line.path.moveTo(line.points.first());
            for (int i = 1; i < line.points.size(); ++i)
                line.path.lineTo(line.points[i]);
            line.area = line.path;
            // Down from the last point to the base and back below the first one, which closes the
            // shaded shape.
            line.area.lineTo(xOf(int(line.points.size()) - 1), bottom);
            line.area.lineTo(xOf(0), bottom);
            line.area.closeSubpath();
            scene.lines.append(line);
        };
        // The previous series goes first so that the current one is drawn over it.
        series(m_previous, previousColor(), true, 0.12);
        series(m_current, currentColor(), false, 0.15);
        for (int i = 0; i < m_current.size() && i < n; ++i)
            label(m_current[i], QPointF(xOf(i), yOf(m_current[i])), currentColor(), i);
    } else {
        // The pair stands 1 px to either side of the slot's centre. A slot of 50 gives bars of 18,
        // from c − 19 to c − 1 and from c + 1 to c + 19; from about 61 px on the cap of 22 holds.
        const double bar = std::min(0.36 * slot, kBarMax);
        for (int i = 0; i < n; ++i) {
            const double c = xOf(i);
            const double a = i < m_current.size() ? m_current[i] : 0.0;
            const double b = i < m_previous.size() ? m_previous[i] : 0.0;
            if (a > 0)
                scene.bars.append({QRectF(QPointF(c - 1 - bar, yOf(a)), QPointF(c - 1, bottom)),
                                   currentColor(), i});
            if (b > 0)
                scene.bars.append({QRectF(QPointF(c + 1, yOf(b)), QPointF(c + 1 + bar, bottom)),
                                   previousColor(), i});
            label(a, QPointF(c - 1 - bar / 2, yOf(a)), currentColor(), i);
            label(b, QPointF(c + 1 + bar / 2, yOf(b)), previousLabelColor(), i);
        }
    }
    return scene;
}

void KComparisonChartPainter::paint(QPainter &painter, QSizeF size) const
{
    const Scene s = scene(size);
    if (s.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Saves and restores the painter around each text, so the grid pen set once below survives the
    // tick labels drawn between the lines.
    const auto text = [&](const Text &t) {
        painter.save();
        painter.setFont(font(t.size, t.weight));
        painter.setPen(t.color);
        if (t.angle != 0) {
            // Moving the pivot to the origin and back makes the turn happen about that point. The
            // angle is stored in radians, while rotate() takes degrees: −0.6 is about −34.4°.
            painter.translate(t.pivot);
            painter.rotate(t.angle * 180.0 / M_PI);
            painter.translate(-t.pivot);
        }
        painter.drawText(t.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.text);
        painter.restore();
    };

    painter.setPen(QPen(KRole::kDivider, 1));
    for (const auto &[y, tick] : s.grid) {
        painter.drawLine(QPointF(s.plot.left(), y), QPointF(size.width() - kRightRoom, y));
        text(tick);
    }
    for (const Text &caption : s.captions)
        text(caption);
    if (!s.axisTitle.text.isEmpty())
        text(s.axisTitle);

    for (const Line &line : s.lines) {
        QColor fill = line.color;
        fill.setAlphaF(float(line.fillAlpha));
        painter.fillPath(line.area, fill);
        QPen pen(line.color, 2);
        // Flat ends keep the dashes at their set length; another cap would stretch them into the
        // gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        if (line.dashed)
            pen.setDashPattern({3, 2}); // 6 px dashes, 4 px gaps at width 2
        painter.strokePath(line.path, pen);
        painter.setPen(Qt::NoPen);
        painter.setBrush(line.color);
        for (const QPointF &p : line.points)
            painter.drawEllipse(p, kDot, kDot);
        painter.setBrush(Qt::NoBrush);
    }
    for (const Bar &bar : s.bars)
        painter.fillPath(topRounded(bar.rect, kBarRadius), bar.color);
    // Value labels come last so that no bar, line or shading covers them.
    for (const Text &label : s.valueLabels)
        text(label);
    painter.restore();
}
