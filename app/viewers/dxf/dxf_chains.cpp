// Chains of spans along the outline's steps and through hole and slot positions.
#include "viewers/dxf/dxf_dims_work.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace dxfdims {

namespace {

/// Values sorted; each kept when more than 0.05 above the last kept one.
std::vector<double> uniq(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::vector<double> out;
    for (double v : values) {
        if (out.empty() || v > out.back() + 0.05)
            out.push_back(v);
    }
    return out;
}

std::vector<double> stops(std::vector<double> values, double lo, double hi)
{
    std::vector<double> out{lo};
    for (double v : uniq(std::move(values))) {
        if (v > lo + 0.05 && v < hi - 0.05)
            out.push_back(v);
    }
    out.push_back(hi);
    return out;
}

void chain(Work &w, DxfDimKind kind, const std::vector<double> &list,
           const std::function<QPointF(double)> &at, const QString &axis)
{
    if (list.size() < 3 || list.size() > 10)
        return;
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
        const double s = list[k];
        const double t = list[k + 1];
        const QString text = dxfFormatNumber(t - s);
        if (w.fileHasSpan(axis, s, t) || w.fileSays(text))
            continue;
        DxfDim dim;
        dim.kind = kind;
        dim.text = text;
        dim.p1 = at(s);
        dim.p2 = at(t);
        w.out.append(dim);
    }
}

bool endFinite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

/// Segment and arc ends by cell, for the joint test.
class EndGrid {
public:
    explicit EndGrid(Work &w) : m_w(w), m_side(w.jointTol) {}

    void add(QPointF p)
    {
        if (endFinite(p))
            m_cells[key(p)].push_back(p);
    }
    /// Ends within the joint distance of p (p itself included), counted up to 2: only
    /// "at least 2" is ever asked.
    [[nodiscard]] int touches(QPointF p)
    {
        if (!endFinite(p))
            return 0;
        const Cell home = key(p);
        int n = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const auto cell = m_cells.find({home.x + dx, home.y + dy, 0});
                if (cell == m_cells.end())
                    continue;
                for (const QPointF &q : cell->second) {
                    m_w.count();
                    if (std::hypot(q.x() - p.x(), q.y() - p.y()) <= m_w.jointTol && ++n >= 2)
                        return n;
                }
            }
        }
        return n;
    }

private:
    [[nodiscard]] Cell key(QPointF p) const
    {
        return {cellOf(p.x(), m_side), cellOf(p.y(), m_side), 0};
    }
    Work &m_w;
    double m_side;
    std::unordered_map<Cell, std::vector<QPointF>, CellHash> m_cells;
};

} // namespace

void outlineChains(Work &w, const std::vector<bool> &usable)
{
    std::vector<QRectF> zones;
    zones.reserve(w.found.size());
    for (const Slot &s : w.found)
        zones.push_back(s.box().adjusted(-w.tol, -w.tol, w.tol, w.tol));
    const auto contains = [](const QRectF &r, QPointF p) {
        return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
    };
    const auto inSlot = [&](QPointF a, QPointF b) {
        return std::any_of(zones.cbegin(), zones.cend(),
                           [&](const QRectF &z) { return contains(z, a) && contains(z, b); });
    };
    EndGrid grid(w);
    const QList<DxfSegment> &segments = w.drawing.segments();
    for (const DxfSegment &s : segments) {
        grid.add(s.p);
        grid.add(s.q);
    }
    const QList<DxfArc> &arcs = w.drawing.arcs();
    for (int i = 0; i < arcs.size(); ++i) {
        if (!usable[std::size_t(i)])
            continue;
        grid.add(arcs[i].start);
        grid.add(arcs[i].end);
    }
    std::vector<double> xs;
    std::vector<double> ys;
    for (const DxfSegment &s : segments) {
        const QPointF a = s.p;
        const QPointF b = s.q;
        if (!(std::hypot(a.x() - b.x(), a.y() - b.y()) > w.tol))
            continue;
        if (!zones.empty())
            w.count(qint64(zones.size()));
        if (inSlot(a, b) || grid.touches(a) < 2 || grid.touches(b) < 2)
            continue;
        if (std::abs(a.x() - b.x()) <= 0.1 * w.tol)
            xs.push_back((a.x() + b.x()) / 2);
        else if (std::abs(a.y() - b.y()) <= 0.1 * w.tol)
            ys.push_back((a.y() + b.y()) / 2);
    }
    const QRectF &o = w.outline;
    chain(
        w, DxfDimKind::outlineX, stops(std::move(xs), o.left(), o.right()),
        [&](double x) { return QPointF(x, o.top()); }, QStringLiteral("x"));
    chain(
        w, DxfDimKind::outlineY, stops(std::move(ys), o.top(), o.bottom()),
        [&](double y) { return QPointF(o.left(), y); }, QStringLiteral("y"));
}

void positionChains(Work &w, const QList<QPointF> &positions)
{
    if (positions.isEmpty())
        return;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const QPointF &p : positions) {
        xs.push_back(p.x());
        ys.push_back(p.y());
    }
    const QRectF &o = w.outline;
    chain(
        w, DxfDimKind::chainX, stops(std::move(xs), o.left(), o.right()),
        [&](double x) { return QPointF(x, o.bottom()); }, QStringLiteral("x"));
    chain(
        w, DxfDimKind::chainY, stops(std::move(ys), o.top(), o.bottom()),
        [&](double y) { return QPointF(o.right(), y); }, QStringLiteral("y"));
}

} // namespace dxfdims
