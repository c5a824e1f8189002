/*
 * Turns a list of points and a style word into positions in a box, then draws them with QPainter.
 * A paint passes through `paintInto`, which asks `cached` for the geometry and the shortened
 * texts; `cached` runs `KOpsChartGeometry::of` when the box or text size has changed. The
 * geometry's ticks and bars and the cache's texts are parallel lists read by the same index, so
 * their lengths must stay equal. The two layouts, round and barred, part ways early in both `of`
 * and `paintInto`.
 */
#include "screens/operations/ops_chart_painter.h"

#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "ui/charts/page_series_chart.h"
#include "ui/kit/kit_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

QColor kOpsChartColor(int index)
{
    // `index` must not be negative: the remainder would be negative too, and the cast would turn
    // it into a huge subscript.
    return ops::kChartPalette[std::size_t(index % int(ops::kChartPalette.size()))];
}

KOpsChartGeometry KOpsChartGeometry::of(const QList<opschart::Point> &points, const QString &style,
                                        QSizeF size)
{
    KOpsChartGeometry g;
    const double w = size.width();
    const double h = size.height();
    if (w < 90 || points.isEmpty())
        return g;
    g.empty = false;
    if (style == u"pie" || style == u"doughnut") {
        g.pie = true;
        g.ring = style == u"doughnut";
        double total = 0;
        // Magnitudes are summed, so a negative value still gets a sector: 3 and -1 take three
        // quarters and one quarter.
        for (const opschart::Point &point : points)
            total += std::abs(point.value);
        g.radius = 0.44 * std::min(w, h);
        g.square = QRectF(w / 2 - g.radius, h / 2 - g.radius, 2 * g.radius, 2 * g.radius);
        // Leaving here also keeps the sweep below from dividing by zero.
        if (total == 0) {
            g.blank = true;
            return g;
        }
        // Angles run clockwise from three o'clock here, which puts twelve o'clock at -π/2.
        double start = -std::numbers::pi / 2;
        for (int i = 0; i < points.size(); ++i) {
            const double sweep = std::abs(points[i].value) / total * 2 * std::numbers::pi;
            g.sectors.append({start, sweep, kOpsChartColor(i)});
            start += sweep;
        }
        return g;
    }
    // Any other style word falls through to vertical bars.
    g.horizontal = style == u"hbar";
    // Both bounds start at 0, so the axis includes the zero line the bars grow from: values 5 and
    // 20 give 0 to 20, not 5 to 20.
    double lo = 0;
    double hi = 0;
    for (const opschart::Point &point : points) {
        lo = std::min(lo, point.value);
        hi = std::max(hi, point.value);
    }
    // With all values 0 the range would be empty and `position` would divide by zero.
    if (hi == lo)
        hi = lo + 1;
    g.lo = lo;
    g.hi = hi;
    // The strip left of the plot holds the point labels of horizontal bars (126 at width 300, at
    // most 176) or the tick labels of vertical ones.
    g.band = g.horizontal ? std::min(0.42 * w, 176.0) : 44.0;
    g.plot = QRectF(QPointF(g.band, 4), QPointF(w - 8, h - 22));
    const QRectF &r = g.plot;
    // Maps a value to a pixel on the value axis; y grows downwards, so vertical bars measure up
    // from the bottom.
    const auto position = [&](double v) {
        return g.horizontal ? r.left() + (v - lo) / (hi - lo) * (r.right() - r.left())
                            : r.bottom() - (v - lo) / (hi - lo) * (r.bottom() - r.top());
    };
    g.zero = position(0);
    const double step = (hi - lo) / 4;
    // Ticks split the range evenly and need not hit zero: -5 to 20 gives -5, 1.25, 7.5, 13.75 and
    // 20.
    for (int i = 0; i <= 4; ++i) {
        const double v = lo + i * step;
        const double p = position(v);
        Label label{kPageChartTickLabel(v, step), {}, 0};
        if (g.horizontal) {
            // The last label is pulled left to `r.right() - 30`, so its 34 pixels end inside the
            // box. The inner max keeps the clamp's bounds in order.
            label.at = QPointF(std::clamp(p - 16, g.band, std::max(g.band, r.right() - 30)),
                               r.bottom() + 4);
            label.maxWidth = 34;
        } else {
            label.at = QPointF(0, std::max(0.0, p - 6));
            label.maxWidth = g.band - 2;
        }
        g.ticks.append({v, p, label});
    }
    const int n = int(points.size());
    g.slot = g.horizontal ? (r.bottom() - 4) / n : (r.right() - g.band) / n;
    // Labels get at least 52 pixels each: a slot of 25 gives ceil(2.08) = 3, so points 0, 3, 6 and
    // so on are labelled.
    g.every = g.horizontal ? 1 : std::max(1, int(std::ceil(52 / g.slot)));
    for (int i = 0; i < n; ++i) {
        const double a = position(points[i].value);
        const double s = g.horizontal ? 4 + i * g.slot : g.band + i * g.slot;
        const double across0 = s + 0.15 * g.slot;
        const double across1 = s + 0.85 * g.slot;
        Bar bar;
        bar.color = kOpsChartColor(i);
        if (g.horizontal) {
            // The min and max keep the rectangle's width from going negative when the value lies
            // below zero.
            bar.rect = QRectF(QPointF(std::min(g.zero, a), across0),
                              QPointF(std::max(g.zero, a), across1));
            bar.label = Label{points[i].label, QPointF(0, s + g.slot / 2 - 6), g.band - 4};
        } else {
            bar.rect = QRectF(QPointF(across0, std::min(g.zero, a)),
                              QPointF(across1, std::max(g.zero, a)));
            if (i % g.every == 0)
                bar.label = Label{points[i].label, QPointF(s, r.bottom() + 4),
                                  std::min(g.every * g.slot, r.right() - s)};
        }
        g.bars.append(bar);
    }
    return g;
}

KOperationsChartPainter::KOperationsChartPainter(QList<opschart::Point> points, QString style,
                                                 QColor text, QColor grid, QWidget *parent)
    : QWidget(parent), m_points(std::move(points)), m_style(std::move(style)), m_text(text),
      m_grid(grid)
{
    setObjectName(QStringLiteral("operations-chart-drawing"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KOperationsChartPainter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintInto(p, QSizeF(size()));
}

const KOperationsChartPainter::Cache &KOperationsChartPainter::cached(QSizeF size,
                                                                      const QFont &font) const
{
    // Points and style are set once in the constructor, so box and text size suffice as the key.
    // The returned reference holds until a call with a different key replaces the cache.
    if (m_cache && m_cache->size == size && m_cache->pixels == font.pixelSize())
        return *m_cache;
    Cache cache;
    cache.size = size;
    cache.pixels = font.pixelSize();
    cache.geometry = KOpsChartGeometry::of(m_points, m_style, size);
    const QFontMetricsF metrics(font);
    // Laid out once: a repaint draws the prepared texts.
    const auto cut = [&](const KOpsChartGeometry::Label &label) {
        QStaticText text(
            metrics.elidedText(label.text, Qt::ElideRight, std::max(0.0, label.maxWidth)));
        // Without this Qt would guess the format, and a label containing markup could be rendered
        // as rich text.
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
        return text;
    };
    for (const KOpsChartGeometry::Tick &tick : cache.geometry.ticks)
        cache.ticks.append(cut(tick.label));
    // Unlabelled bars get an empty text to keep the indexes aligned.
    for (const KOpsChartGeometry::Bar &bar : cache.geometry.bars)
        cache.bars.append(bar.label ? cut(*bar.label) : QStaticText());
    m_cache = std::move(cache);
    return *m_cache;
}

void KOperationsChartPainter::paintInto(QPainter &p, QSizeF size) const
{
    const QFont font = KKitStyle::font(operations_type::kPaintIntoPx);
    const Cache &cache = cached(size, font);
    const KOpsChartGeometry &g = cache.geometry;
    if (g.empty)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (g.pie) {
        p.setPen(Qt::NoPen);
        if (g.blank) {
            p.setBrush(m_grid);
            p.drawEllipse(g.square);
            p.restore();
            return;
        }
        // Qt takes sixteenths of a degree; the minus signs below reverse the direction. A start of
        // -π/2 becomes 1440, twelve o'clock, and a quarter sweep becomes -1440, clockwise.
        constexpr double kToDegrees16 = 180.0 / std::numbers::pi * 16;
        for (const KOpsChartGeometry::Sector &sector : g.sectors) {
            // Qt counts angles counter-clockwise from three o'clock.
            const int start = qRound(-sector.start * kToDegrees16);
            const int span = qRound(-sector.sweep * kToDegrees16);
            if (g.ring) {
                // The ring is a thick arc: its centre line lies at 0.74 of the radius and the pen
                // reaches 0.26 to either side, covering 0.48 to 1. Flat caps stop sectors from
                // running into their neighbours.
                QPen pen(sector.color, 0.52 * g.radius);
                pen.setCapStyle(Qt::FlatCap);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                const double in = 0.26 * g.radius;
                p.drawArc(g.square.adjusted(in, in, -in, -in), start, span);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(sector.color);
                p.drawPie(g.square, start, span);
            }
        }
        p.restore();
        return;
    }
    // Must be the font the static texts were prepared with, or Qt lays them out again.
    p.setFont(font);
    const auto text = [&](const KOpsChartGeometry::Label &label, const QStaticText &shown) {
        p.drawStaticText(label.at, shown);
    };
    p.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is a cosmetic pen, one device pixel wide whatever the painter's scale.
    QPen hairline(m_grid, 0);
    for (int i = 0; i < g.ticks.size(); ++i) {
        const KOpsChartGeometry::Tick &tick = g.ticks[i];
        // Set again on each pass because the label below switches to the text colour.
        p.setPen(hairline);
        if (g.horizontal)
            p.drawLine(QPointF(tick.position, 4), QPointF(tick.position, g.plot.bottom()));
        else
            p.drawLine(QPointF(g.band, tick.position), QPointF(g.plot.right(), tick.position));
        p.setPen(m_text);
        text(tick.label, cache.ticks[i]);
    }
    // Bars come after the grid so that they cover its lines.
    for (int i = 0; i < g.bars.size(); ++i) {
        const KOpsChartGeometry::Bar &bar = g.bars[i];
        p.fillRect(bar.rect, bar.color);
        if (bar.label) {
            p.setPen(m_text);
            text(*bar.label, cache.bars[i]);
        }
    }
    p.restore();
}
