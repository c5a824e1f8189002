#include "ui/charts/finance_painter.h"

#include "ui/charts/charts_type.h"
#include "ui/theme/roles.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace finance_painter {

constexpr double kTop = 8;
constexpr double kBelow = 32;
constexpr double kDash = 5;
constexpr double kDashEvery = 9;
constexpr double kDot = 2;

/// The part of the segment from `a` to `b` inside `r`, as fractions of the way from `a`;
/// the first above the second when no part is inside.
std::pair<double, double> insideOf(QPointF a, QPointF b, const QRectF &r)
{
    double from = 0;
    double to = 1;
    // The points a + t·(b − a) with p·t ≤ q.
    const auto keep = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        if (p < 0)
            from = std::max(from, q / p);
        else
            to = std::min(to, q / p);
        return from <= to;
    };
    const QPointF d = b - a;
    if (keep(-d.x(), a.x() - r.left()) && keep(d.x(), r.right() - a.x()) &&
        keep(-d.y(), a.y() - r.top()) && keep(d.y(), r.bottom() - a.y()))
        return {from, to};
    return {1, 0};
}

// One walk: the dashes and the polyline's points are both met in order of distance, so a cursor
// over the points only ever moves forward. Within bounds, the dashes that lie wholly on the part
// of a piece outside them are stepped over at once: a piece far longer than the chart (a value far
// below the zero line) costs only the dashes that show.
QPainterPath dashesAlong(const QList<QPointF> &points, const std::optional<QRectF> &within)
{
    QPainterPath out;
    const qsizetype n = points.size();
    if (n < 2)
        return out;
    QList<double> at; // the distance of every point from the start
    at.reserve(n);
    at.append(0);
    for (qsizetype i = 1; i < n; ++i)
        at.append(at.back() + QLineF(points[i - 1], points[i]).length());
    const double length = at.back();
    // The first point farther than `d` (n when none is), from `from` on.
    const auto firstAfter = [&](qsizetype from, double d) {
        while (from < n && at[from] <= d)
            ++from;
        return from;
    };
    // The place at `d`, on the piece that ends at the point `after` (the first farther than `d`).
    const auto pointAt = [&](qsizetype after, double d) {
        const qsizetype i = std::clamp<qsizetype>(after, 1, n - 1);
        const double piece = at[i] - at[i - 1];
        const double f = piece > 0 ? (d - at[i - 1]) / piece : 0;
        return points[i - 1] + (points[i] - points[i - 1]) * f;
    };
    qsizetype cursor = 0;
    for (double start = 0; start < length; start += kDashEvery) {
        cursor = firstAfter(cursor, start);
        if (within) {
            const qsizetype i = std::clamp<qsizetype>(cursor, 1, n - 1);
            const auto [from, to] = insideOf(points[i - 1], points[i], *within);
            const double piece = at[i] - at[i - 1];
            double next = start;
            if (from > to || start > at[i - 1] + to * piece) // nothing more of this piece shows
                next = kDashEvery * std::floor(at[i] / kDashEvery);
            else if (start + kDash < at[i - 1] + from * piece) // it shows further on
                next = kDashEvery * std::ceil((at[i - 1] + from * piece - kDash) / kDashEvery);
            if (next > start) {
                start = next;
                if (!(start < length))
                    break;
                cursor = firstAfter(cursor, start);
            }
        }
        if (!(start + kDashEvery > start)) // farther than a double tells 9 px apart
            break;
        const double end = std::min(start + kDash, length);
        out.moveTo(pointAt(cursor, start));
        // A dash that turns a corner follows it.
        for (; cursor < n && at[cursor] < end; ++cursor)
            out.lineTo(points[cursor]);
        cursor = firstAfter(cursor, end);
        out.lineTo(pointAt(cursor, end));
    }
    return out;
}

} // namespace finance_painter

double kFinanceNumber(const kjson::Value *value)
{
    return kjson::finiteNum(value).value_or(0.0);
}

QColor kFinanceHex(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.replace(hash, 1, QStringLiteral("FF"));
    bool ok = digits.size() <= 8 && !digits.isEmpty();
    for (QChar c : digits) {
        if (!ok)
            break;
        ok = c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
    }
    const uint argb = ok ? digits.toUInt(&ok, 16) : 0;
    return ok ? QColor::fromRgba(argb) : QColor(KTone::kSlate500);
}

KFinancePainter::KFinancePainter(QStringList labels, QList<FinancePlotSeries> series, QFont style,
                                 Format format)
    : m_labels(std::move(labels)), m_series(std::move(series)), m_style(std::move(style)),
      m_format(std::move(format))
{
    for (FinancePlotSeries &s : m_series) {
        for (double &v : s.values) {
            if (!std::isfinite(v))
                v = 0;
        }
    }
    if (!m_format)
        m_format = [](double v) { return QString::number(v); };
}

QFont KFinancePainter::font() const
{
    QFont f = m_style;
    f.setPixelSize(charts_type::kFontPx);
    return f;
}

int KFinancePainter::slotAt(double x, double width, int count)
{
    const double room = width - kLeft - kRight;
    if (count <= 0 || !(room > 0))
        return 0;
    const double slot = std::floor((x - kLeft) / room * count);
    return int(std::clamp(slot, 0.0, double(count - 1)));
}

KFinancePainter::Scene KFinancePainter::scene(QSizeF size) const
{
    Scene out;
    double top = 0;
    for (const FinancePlotSeries &s : m_series) {
        for (double v : s.values)
            top = std::max(top, v);
    }
    top = std::max(top, 1.0);
    out.top = top;
    const int slotCount = std::max(int(m_labels.size()), 1);
    const double w = std::max(size.width() - kLeft - kRight, 1.0);
    const double h = std::max(size.height() - finance_painter::kTop - finance_painter::kBelow, 1.0);
    const double y0 = h + finance_painter::kTop;
    const auto xOf = [&](int j) { return kLeft + (j + 0.5) * w / slotCount; };
    const auto yOf = [&](double v) { return y0 - v * h / top; };

    for (int i = 0; i <= 4; ++i) {
        const double y = y0 - i * h / 4;
        out.gridY.append(y);
        out.axisLabels.append({m_format(i * top / 4), QPointF(0, y - 6)});
    }
    for (const FinancePlotSeries &s : m_series) {
        Line line;
        line.color = s.color;
        line.dashed = s.dashed;
        for (qsizetype j = 0; j < s.values.size(); ++j) {
            const QPointF point(xOf(int(j)), yOf(s.values[j]));
            if (j == 0)
                line.path.moveTo(point);
            else
                line.path.lineTo(point);
            line.dots.append(point);
        }
        if (s.dashed) {
            // Dashes off the painted area are left out, a pen's width and more around it.
            line.dashes = finance_painter::dashesAlong(
                line.dots, QRectF(QPointF(0, 0), size).adjusted(-4, -4, 4, 4));
        } else if (!s.values.isEmpty()) {
            line.area = line.path;
            line.area.lineTo(kLeft + (double(s.values.size()) - 0.5) * w / slotCount, y0);
            line.area.lineTo(kLeft + 0.5 * w / slotCount, y0);
            line.area.closeSubpath();
        }
        out.lines.append(std::move(line));
    }
    const int step = std::max(1, int(std::ceil(slotCount / 12.0)));
    for (int j = 0; j < m_labels.size(); j += step) {
        out.captionSlots.append(j);
        out.captions.append({m_labels[j], QPointF(xOf(j) - 4, y0 + 8)});
    }
    return out;
}

void KFinancePainter::paint(QPainter &painter, QSizeF size) const
{
    const Scene s = scene(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont f = font();
    painter.setFont(f);
    const double ascent = QFontMetricsF(f).ascent();
    const auto text = [&](const Text &t) {
        painter.setPen(KTone::kSlate500);
        painter.drawText(t.at + QPointF(0, ascent), t.text);
    };
    for (qsizetype i = 0; i < s.gridY.size(); ++i) {
        painter.setPen(QPen(KTone::kSlate200, 0));
        painter.drawLine(QPointF(kLeft, s.gridY[i]), QPointF(size.width(), s.gridY[i]));
        text(s.axisLabels[i]);
    }
    for (const Line &line : s.lines) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(line.color);
        for (const QPointF &dot : line.dots)
            painter.drawEllipse(dot, finance_painter::kDot, finance_painter::kDot);
        painter.setBrush(Qt::NoBrush);
        QPen pen(line.color, line.dashed ? 1.5 : 2.0);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        if (line.dashed) {
            painter.drawPath(line.dashes);
            continue;
        }
        painter.drawPath(line.path);
        if (!line.area.isEmpty()) {
            QColor fill = line.color;
            fill.setAlphaF(0.1f);
            painter.fillPath(line.area, fill);
        }
    }
    for (const Text &caption : s.captions)
        text(caption);
    painter.restore();
}
