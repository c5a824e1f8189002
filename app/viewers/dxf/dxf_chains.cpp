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

/// The most stops a chain that is drawn has.
constexpr std::size_t kMostStops = 10;

/// The stops of a chain from lo to hi: lo, the values inside (lo + 0.05, hi - 0.05) of those
/// `uniq` keeps, and hi; none when there would be more than `kMostStops`.
std::vector<double> stops(std::vector<double> values, double lo, double hi)
{
    // Each value kept is the least one more than 0.05 above the last kept, so the stops of a
    // chain that is drawn take a pass over the values each, and a chain of thousands of values
    // is given up after a few passes instead of a sort. Values that only a sort's choice puts
    // in order (zeros of both signs, NaN) and many kept values outside the stops take the sort.
    const bool plain = std::none_of(values.cbegin(), values.cend(), [](double v) {
        return std::isnan(v) || (v == 0 && std::signbit(v));
    });
    if (plain) {
        std::vector<double> out{lo};
        double last = 0;
        for (int pass = 0; pass < 4 * int(kMostStops); ++pass) {
            const double above = last + 0.05;
            double next = 0;
            bool found = false;
            for (const double v : values) {
                if ((pass == 0 || v > above) && (!found || v < next)) {
                    next = v;
                    found = true;
                }
            }
            // Past hi - 0.05, every value kept later is too.
            if (!found || !(next < hi - 0.05)) {
                out.push_back(hi);
                return out;
            }
            last = next;
            if (next > lo + 0.05) {
                out.push_back(next);
                if (out.size() + 1 > kMostStops)
                    return {};
            }
        }
    }
    std::vector<double> out{lo};
    for (double v : uniq(std::move(values))) {
        if (v > lo + 0.05 && v < hi - 0.05)
            out.push_back(v);
    }
    out.push_back(hi);
    if (out.size() > kMostStops)
        return {};
    return out;
}

void chain(Work &w, DxfDimKind kind, const std::vector<double> &list,
           const std::function<QPointF(double)> &at, const QString &axis)
{
    if (list.size() < 3 || list.size() > kMostStops)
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

/// Segment and arc ends by cell, for the joint test: whether each end of the asked segments
/// meets another end. The ends are sorted by cell once and every asked end is answered in the
/// order of the cells, so the cells read are next to one another in memory.
class EndGrid {
public:
    /// `asked`: the segments (ascending) whose ends `joined` will be asked about.
    EndGrid(Work &w, const std::vector<bool> &usable, const std::vector<int> &asked)
        : m_w(w), m_side(w.jointTol)
    {
        const QList<DxfSegment> &segments = w.drawing.segments();
        const QList<DxfArc> &arcs = w.drawing.arcs();
        // Only the ends of the asked segments are ever asked about, and only the cells around
        // them: when the ends far outnumber those cells, the ends outside them are left out of
        // the grid (a drawing of many arcs or slanted lines and a few steps keeps a small grid).
        const std::size_t ends = 2 * std::size_t(segments.size() + arcs.size());
        const bool filter = 18 * asked.size() < ends / 2;
        CellCounts wanted(filter ? 18 * asked.size() : 0);
        // The columns of the wanted cells, a bit per column hash: most ends outside them are
        // turned away by their x alone.
        std::vector<std::uint64_t> columns(filter ? kColumnWords : 0);
        const auto columnBit = [](std::int64_t x) {
            return std::size_t((std::uint64_t(x) * 0x9E3779B97F4A7C15ULL) >> 32) &
                   (64 * kColumnWords - 1);
        };
        if (filter) {
            const auto around = [&](QPointF p) {
                if (!endFinite(p))
                    return;
                const Cell home = key(p);
                for (std::int64_t dx = -1; dx <= 1; ++dx) {
                    const std::size_t bit = columnBit(home.x + dx);
                    columns[bit / 64] |= std::uint64_t(1) << (bit % 64);
                    for (std::int64_t dy = -1; dy <= 1; ++dy)
                        wanted.add({home.x + dx, home.y + dy, 0});
                }
            };
            for (const int k : asked) {
                around(segments[k].p);
                around(segments[k].q);
            }
        }
        // The ends kept, in order (segments first, then arcs), and where the asked segments'
        // ends are among them (an end that is not finite is not kept: it meets nothing).
        std::vector<QPointF> kept;
        std::vector<Cell> homes;
        if (!filter) {
            kept.reserve(ends);
            homes.reserve(ends);
        }
        const auto keep = [&](QPointF p) {
            if (!endFinite(p))
                return -1;
            const std::int64_t x = cellOf(p.x(), m_side);
            if (filter) {
                const std::size_t bit = columnBit(x);
                if (!(columns[bit / 64] & (std::uint64_t(1) << (bit % 64))))
                    return -1;
            }
            const Cell home{x, cellOf(p.y(), m_side), 0};
            if (filter && wanted.at(home) < 1)
                return -1;
            kept.push_back(p);
            homes.push_back(home);
            return int(kept.size() - 1);
        };
        m_ends.assign(2 * asked.size(), -1);
        std::size_t next = 0;
        for (int k = 0; k < segments.size(); ++k) {
            const int p = keep(segments[k].p);
            const int q = keep(segments[k].q);
            if (next < asked.size() && asked[next] == k) {
                m_ends[2 * next] = p;
                m_ends[2 * next + 1] = q;
                ++next;
            }
        }
        for (int i = 0; i < arcs.size(); ++i) {
            if (!usable[std::size_t(i)])
                continue;
            keep(arcs[i].start);
            keep(arcs[i].end);
        }
        std::vector<int> items(kept.size());
        for (std::size_t k = 0; k < items.size(); ++k)
            items[k] = int(k);
        const SortedCells cells(homes, std::move(items), int(kept.size()));
        std::vector<QPointF> sorted;
        sorted.reserve(kept.size());
        for (const int k : cells.order())
            sorted.push_back(kept[std::size_t(k)]);
        m_joined.assign(kept.size(), false);
        for (const int e : m_ends) {
            if (e >= 0)
                m_joined[std::size_t(e)] = true;
        }
        // Each asked end counts the ends within the joint distance of it (itself included) up
        // to 2, its own cell first (it holds the end itself and most often the one that meets
        // it), then the cells around; the count does not depend on the order of the cells.
        for (int c = 0; c < cells.cells(); ++c) {
            const std::size_t from = cells.first(c);
            const std::size_t to = cells.first(c + 1);
            for (std::size_t at = from; at < to; ++at) {
                const std::size_t e = std::size_t(cells.order()[at]);
                if (!m_joined[e])
                    continue;
                const QPointF p = sorted[at];
                int n = 0;
                const auto meet = [&](std::size_t lo, std::size_t hi) {
                    for (std::size_t k = lo; k < hi && n < 2; ++k) {
                        m_w.count();
                        if (within(sorted[k].x() - p.x(), sorted[k].y() - p.y()))
                            ++n;
                    }
                };
                meet(from, to);
                for (const int around : cells.neighbours(c)) {
                    if (n >= 2)
                        break;
                    meet(cells.first(around), cells.first(around + 1));
                }
                m_joined[e] = n >= 2;
            }
        }
    }

    /// Whether both ends of the k-th asked segment meet another end.
    [[nodiscard]] bool joined(std::size_t k) const
    {
        const int a = m_ends[2 * k];
        const int b = m_ends[2 * k + 1];
        return a >= 0 && b >= 0 && m_joined[std::size_t(a)] && m_joined[std::size_t(b)];
    }

private:
    static constexpr std::size_t kColumnWords = 1024;
    [[nodiscard]] Cell key(QPointF p) const
    {
        return {cellOf(p.x(), m_side), cellOf(p.y(), m_side), 0};
    }
    /// hypot(dx, dy) <= jointTol, deciding by the square of the distance unless it lies within
    /// a hair of the limit (the square's rounding is far smaller than that margin).
    [[nodiscard]] bool within(double dx, double dy) const
    {
        const double d2 = dx * dx + dy * dy;
        if (d2 < m_inside)
            return true;
        if (d2 > m_outside)
            return false;
        return std::hypot(dx, dy) <= m_w.jointTol;
    }
    Work &m_w;
    double m_side;
    double m_inside = m_w.jointTol * m_w.jointTol * (1 - 1e-9);
    double m_outside = m_w.jointTol * m_w.jointTol * (1 + 1e-9);
    std::vector<int> m_ends;    ///< per asked segment, where its two ends are kept (-1: not)
    std::vector<bool> m_joined; ///< per end kept: asked and meeting another
};

/// The slots' boxes widened by the tolerance, by cell: which box holds both ends of a segment.
class SlotZones {
public:
    explicit SlotZones(Work &w) : m_w(w)
    {
        m_zones.reserve(w.found.size());
        std::vector<double> sizes;
        sizes.reserve(w.found.size());
        for (const Slot &s : w.found) {
            m_zones.push_back(s.box().adjusted(-w.tol, -w.tol, w.tol, w.tol));
            sizes.push_back(std::max(m_zones.back().width(), m_zones.back().height()));
        }
        if (m_zones.empty())
            return;
        // Cells the size of a middling box: most boxes lie in at most four; one that would
        // cover many more is asked of every point instead.
        std::nth_element(sizes.begin(), sizes.begin() + std::ptrdiff_t(sizes.size() / 2),
                         sizes.end());
        m_side = sizes[sizes.size() / 2];
        if (!(m_side > 0) || !std::isfinite(m_side))
            m_side = 1;
        std::size_t count = 0;
        for (int k = 0; k < int(m_zones.size()); ++k) {
            const QRectF &z = m_zones[std::size_t(k)];
            const Cell lo = key(z.topLeft());
            const Cell hi = key(z.bottomRight());
            const double cells =
                (double(hi.x) - double(lo.x) + 1) * (double(hi.y) - double(lo.y) + 1);
            if (cells > 16)
                m_big.push_back(k);
            else
                count += std::size_t(cells);
        }
        m_cells.build(count, [&](const auto &add) {
            std::size_t big = 0;
            for (int k = 0; k < int(m_zones.size()); ++k) {
                if (big < m_big.size() && m_big[big] == k) {
                    ++big;
                    continue;
                }
                const QRectF &z = m_zones[std::size_t(k)];
                const Cell lo = key(z.topLeft());
                const Cell hi = key(z.bottomRight());
                for (std::int64_t x = lo.x; x <= hi.x; ++x) {
                    for (std::int64_t y = lo.y; y <= hi.y; ++y)
                        add({x, y, 0}, k);
                }
            }
        });
    }

    /// Whether one box holds both a and b.
    [[nodiscard]] bool holds(QPointF a, QPointF b)
    {
        if (m_zones.empty())
            return false;
        const auto both = [&](int k) {
            const QRectF &z = m_zones[std::size_t(k)];
            return inside(z, a) && inside(z, b);
        };
        m_w.count(qint64(m_big.size()) + 1);
        if (std::any_of(m_big.cbegin(), m_big.cend(), both))
            return true;
        if (!endFinite(a))
            return false;
        const std::span<const int> cell = m_cells.at(key(a));
        m_w.count(qint64(cell.size()));
        return std::any_of(cell.begin(), cell.end(), both);
    }

private:
    static bool inside(const QRectF &r, QPointF p)
    {
        return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
    }
    [[nodiscard]] Cell key(QPointF p) const
    {
        return {cellOf(p.x(), m_side), cellOf(p.y(), m_side), 0};
    }
    Work &m_w;
    std::vector<QRectF> m_zones;
    std::vector<int> m_big;
    double m_side = 1;
    CellTable<int> m_cells;
};

} // namespace

void outlineChains(Work &w, const std::vector<bool> &usable)
{
    // A step of the outline: a segment longer than the tolerance, along an axis, not inside a
    // slot and joined to others at both ends.
    const QList<DxfSegment> &segments = w.drawing.segments();
    std::vector<int> along;
    for (int k = 0; k < segments.size(); ++k) {
        const QPointF a = segments[k].p;
        const QPointF b = segments[k].q;
        if (!longerThan(a.x() - b.x(), a.y() - b.y(), w.tol))
            continue;
        if (std::abs(a.x() - b.x()) <= 0.1 * w.tol || std::abs(a.y() - b.y()) <= 0.1 * w.tol)
            along.push_back(k);
    }
    // Segments inside a slot are dropped before their ends are looked at.
    {
        SlotZones zones(w);
        std::erase_if(along, [&](int k) { return zones.holds(segments[k].p, segments[k].q); });
    }
    EndGrid grid(w, usable, along);
    std::vector<double> xs;
    std::vector<double> ys;
    for (std::size_t n = 0; n < along.size(); ++n) {
        const int k = along[n];
        const QPointF a = segments[k].p;
        const QPointF b = segments[k].q;
        if (!grid.joined(n))
            continue;
        if (std::abs(a.x() - b.x()) <= 0.1 * w.tol)
            xs.push_back((a.x() + b.x()) / 2);
        else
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
