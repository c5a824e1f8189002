#include "viewers/dxf/dxf_dims.h"

#include "viewers/dxf/dxf_dims_work.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace dxfdims {

double Slot::length() const
{
    return std::hypot(c2.x() - c1.x(), c2.y() - c1.y()) + 2 * r;
}

QRectF Slot::box() const
{
    return QRectF(QPointF(std::min(c1.x(), c2.x()) - r, std::min(c1.y(), c2.y()) - r),
                  QPointF(std::max(c1.x(), c2.x()) + r, std::max(c1.y(), c2.y()) + r));
}

QString norm(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == 0x00D8 || u == 0x00F8 || u == 0x03A6 || u == 0x03C6 || u == 0x2300 ||
            u == 0x2205) {
            out.append(QChar(0x03C6));
        } else if (!c.isSpace()) {
            out.append(c);
        }
    }
    return out.toUpper();
}

QString countPrefix(qsizetype n)
{
    return n < 2 ? QString() : QString::number(n) + u'-';
}

namespace {

bool anyNear(const std::vector<double> &sorted, double v, double within)
{
    if (!std::isfinite(v))
        return false;
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), v - within);
    return it != sorted.end() && *it <= v + within;
}

} // namespace

void Work::overBudget()
{
    throw OverBudget();
}

bool Work::fileSays(const QString &s) const
{
    return said.contains(norm(s));
}

bool Work::fileHasValue(const QString &axis, double v) const
{
    return anyNear(axis == u"x" ? fileX : fileY, v, 0.051);
}

bool Work::fileHasDia(double v) const
{
    return anyNear(fileDia, v, 0.051);
}

bool Work::fileHasRad(double v) const
{
    return anyNear(fileRad, v, 0.051);
}

bool Work::fileHasSpan(const QString &axis, double a, double b) const
{
    const auto &spans = axis == u"x" ? spanX : spanY;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    auto it = std::lower_bound(spans.begin(), spans.end(),
                               std::pair(lo - tol, -std::numeric_limits<double>::infinity()));
    for (; it != spans.end() && it->first <= lo + tol; ++it) {
        if (std::abs(it->second - hi) <= tol)
            return true;
    }
    return false;
}

} // namespace dxfdims

namespace {

using dxfdims::Cell;
using dxfdims::CellHash;
using dxfdims::cellOf;
using dxfdims::countPrefix;
using dxfdims::Slot;
using dxfdims::Work;

bool finitePoint(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

double dist(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

/// Groups in the order of their first member.
template <typename Key>
struct Groups {
    QList<Key> order;
    QHash<Key, QList<int>> members;
    void add(const Key &key, int index)
    {
        auto it = members.find(key);
        if (it == members.end()) {
            order.append(key);
            members.insert(key, {index});
        } else {
            it->append(index);
        }
    }
};

/// The first `N` groups in the order of their first member; members of later groups are not
/// kept (their labels are never made), so a drawing of many distinct keys costs a few
/// comparisons per member and no table.
template <typename Key, qsizetype N>
struct FirstGroups {
    QList<Key> order;
    QList<QList<int>> members;
    void add(const Key &key, int index)
    {
        for (qsizetype g = 0; g < order.size(); ++g) {
            if (order.at(g) == key) {
                members[g].append(index);
                return;
            }
        }
        if (order.size() < N) {
            order.append(key);
            members.append(QList<int>{index});
        }
    }
};

/// Whether half arc `j` closes a slot with half arc `m`: equal radii, apart, and each opening
/// towards the other (its middle point away from the other, its ends across the line of the
/// centres).
bool facing(const Work &w, const DxfArc &am, const DxfArc &aj, double d)
{
    if (!(d > w.arcTol))
        return false;
    const QPointF u = (aj.center - am.center) / d;
    return !(dot(am.mid - am.center, u) > -0.9 * am.radius ||
             dot(aj.mid - aj.center, u) < 0.9 * aj.radius ||
             std::abs(dot(am.start - am.center, u)) > 0.1 * am.radius ||
             std::abs(dot(aj.start - aj.center, u)) > 0.1 * aj.radius);
}

/// The half arcs that may close slots, for the search of each one's partner: the nearest free
/// half arc of a radius within `arcTol` that faces it; of equally near ones, the one of the
/// smallest radius cell, then the first in the drawing.
///
/// Arcs are grouped by radius cell and by the direction of their middle point from their centre
/// (a partner's must point nearly the opposite way, within the two arcs' cones), and each group
/// is a grid of centre cells searched ring by ring outwards, until no ring left can hold a
/// nearer partner. Arcs of one radius that all face one way are thus never compared at all,
/// and a partner next to its arc is found in the first rings.
class HalfArcIndex {
    struct Group;

public:
    HalfArcIndex(Work &w, const QList<DxfArc> &arcs)
        : m_w(w), m_arcs(arcs), m_entries(std::size_t(arcs.size()))
    {
    }

    void add(int i)
    {
        const DxfArc &a = m_arcs[i];
        const QPointF v = a.mid - a.center;
        Entry &e = m_entries[std::size_t(i)];
        // Arcs drawn alike (one radius, one way) share their direction, cone and group: the
        // last arc's are taken again when its middle's offset and radius are the same bits.
        const std::array<std::uint64_t, 3> shape{std::bit_cast<std::uint64_t>(v.x()),
                                                 std::bit_cast<std::uint64_t>(v.y()),
                                                 std::bit_cast<std::uint64_t>(a.radius)};
        if (m_lastGroup && shape == m_lastShape) {
            e = m_lastEntry;
            m_lastGroup->members.push_back(i);
            return;
        }
        const double len = std::hypot(v.x(), v.y());
        e.radiusCell = cellOf(a.radius, 4 * m_w.arcTol);
        if (len > 0 && std::isfinite(len) && a.radius >= 0) {
            e.angle = std::atan2(v.y(), v.x());
            e.cone = std::acos(std::min(1.0, 0.9 * a.radius / len));
            e.sector = sectorOf(e.angle);
            m_widest = std::max(m_widest, e.cone);
        }
        if (e.sector < 0) {
            m_wild.push_back(i);
            return;
        }
        Group &group = m_groups[groupKey(e.radiusCell, e.sector)];
        group.members.push_back(i);
        m_sectors[e.radiusCell] |= std::uint32_t(1) << e.sector;
        m_lastShape = shape;
        m_lastEntry = e;
        m_lastGroup = &group;
    }

    /// Sizes a group's grid and fills its cells, when it is first searched.
    void prepare(Group &group)
    {
        group.prepared = true;
        std::vector<double> xs;
        std::vector<double> ys;
        xs.reserve(group.members.size());
        ys.reserve(group.members.size());
        for (int i : group.members) {
            xs.push_back(m_arcs[i].center.x());
            ys.push_back(m_arcs[i].center.y());
        }
        // Cells of about one arc each over the bulk of the group, far arcs apart.
        const auto spread = [](std::vector<double> &v) {
            const std::size_t lo = v.size() / 20;
            const std::size_t hi = v.size() - 1 - v.size() / 20;
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(lo), v.end());
            const double low = v[lo];
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(hi), v.end());
            return v[hi] - low;
        };
        const double extent = std::max(spread(xs), spread(ys));
        group.side = extent / std::ceil(std::sqrt(double(group.members.size())));
        if (!(group.side >= 4 * m_w.arcTol))
            group.side = 4 * m_w.arcTol;
        if (!std::isfinite(group.side))
            group.side = std::numeric_limits<double>::max();
        group.lo = group.hi = cellAt(m_arcs[group.members.front()].center, group.side);
        for (int i : group.members) {
            const Cell cell = cellAt(m_arcs[i].center, group.side);
            group.lo = {std::min(group.lo.x, cell.x), std::min(group.lo.y, cell.y), 0};
            group.hi = {std::max(group.hi.x, cell.x), std::max(group.hi.y, cell.y), 0};
        }
        group.cells.build(group.members.size(), [&](const auto &add) {
            for (int i : group.members)
                add(cellAt(m_arcs[i].center, group.side), i);
        });
    }

    /// The partner of half arc `m`, or -1; `isFree` tells the arcs not yet taken.
    template <typename Free>
    int partner(int m, const Free &isFree)
    {
        const Entry &em = m_entries[std::size_t(m)];
        Best best;
        const auto test = [&](int j) {
            if (j == m || !isFree(j))
                return;
            const DxfArc &am = m_arcs[m];
            const DxfArc &aj = m_arcs[j];
            if (std::abs(am.radius - aj.radius) > m_w.arcTol)
                return;
            // Farther than the nearest so far: never taken, whether it faces or not.
            if (best.index >= 0 && dxfdims::longerThan(aj.center.x() - am.center.x(),
                                                       aj.center.y() - am.center.y(), best.d))
                return;
            const double d = dist(am.center, aj.center);
            if (!facing(m_w, am, aj, d))
                return;
            best.offer(d, m_entries[std::size_t(j)].radiusCell, j);
        };
        if (!m_wild.empty()) {
            m_w.count(qint64(m_wild.size()));
            for (int j : m_wild)
                test(j);
        }
        // The directions a partner's middle may point to: within both cones of the opposite of
        // this arc's (a small margin for rounding).
        constexpr int kAll = kSectors;
        int first = 0;
        int count = kAll;
        // The same as the last arc's for the same direction and cone (arcs drawn alike).
        const std::array<std::uint64_t, 3> direction{std::bit_cast<std::uint64_t>(em.angle),
                                                     std::bit_cast<std::uint64_t>(em.cone),
                                                     std::bit_cast<std::uint64_t>(m_widest)};
        if (em.sector >= 0 && m_lastRangeValid && direction == m_lastDirection) {
            first = m_lastRange[0];
            count = m_lastRange[1];
        } else if (em.sector >= 0) {
            const double reach = em.cone + m_widest + 1e-3;
            if (reach < kPi) {
                const double opposite = em.angle + kPi;
                const auto at = [](double a) {
                    return std::int64_t(std::floor((a + kPi) / (2 * kPi) * kSectors));
                };
                const std::int64_t from = at(opposite - reach);
                const std::int64_t to = at(opposite + reach);
                if (to - from + 1 < kAll) {
                    first = int(((from % kAll) + kAll) % kAll);
                    count = int(to - from + 1);
                }
            }
            m_lastDirection = direction;
            m_lastRange = {first, count};
            m_lastRangeValid = true;
        }
        const QPointF c = m_arcs[m].center;
        // The groups to search, in order; the same as the last arc's for the same radius cell
        // and directions.
        const std::array<std::int64_t, 3> asked{em.radiusCell, first, count};
        if (!m_lastAskedValid || asked != m_lastAsked) {
            m_lastAsked = asked;
            m_lastAskedValid = true;
            m_searched.clear();
            for (std::int64_t dr : {-1, 0, 1}) {
                const auto sectors = m_sectors.find(em.radiusCell + dr);
                if (sectors == m_sectors.end())
                    continue;
                for (int k = 0; k < count; ++k) {
                    const int sector = (first + k) % kAll;
                    if (!(sectors->second & (std::uint32_t(1) << sector)))
                        continue;
                    const auto group = m_groups.find(groupKey(em.radiusCell + dr, sector));
                    if (group != m_groups.end())
                        m_searched.push_back(&group->second);
                }
            }
        }
        m_rings.clear();
        for (Group *searched : m_searched) {
            Group &g = *searched;
            if (!g.prepared)
                prepare(g);
            Rings rings{&g, cellAt(c, g.side), c};
            rings.reach = std::max({rings.home.x - g.lo.x, g.hi.x - rings.home.x,
                                    rings.home.y - g.lo.y, g.hi.y - rings.home.y});
            m_rings.push_back(rings);
        }
        // Rings of cells around the arc's centre, the nearest of all groups first, while one may
        // hold a partner nearer than the best so far.
        while (!m_rings.empty()) {
            const auto next = std::min_element(
                m_rings.begin(), m_rings.end(),
                [](const Rings &a, const Rings &b) { return a.bound() < b.bound(); });
            if (best.index >= 0 && next->bound() > best.d)
                break;
            if (!visitRing(*next, test)) {
                *next = m_rings.back();
                m_rings.pop_back();
            }
        }
        return best.index;
    }

private:
    static constexpr double kPi = 3.14159265358979323846;
    static constexpr int kSectors = 32;

    struct Entry {
        std::int64_t radiusCell = 0;
        int sector = -1; ///< -1: no direction (a degenerate arc), compared with every arc
        double angle = 0;
        double cone = 0; ///< how far from the middle's direction the line to a partner may turn
    };

    struct Group {
        std::vector<int> members;
        double side = 1;
        Cell lo;
        Cell hi;
        bool prepared = false;
        dxfdims::CellTable<int> cells;
    };

    /// The nearest so far, and ties resolved as the search in order of radius cells and arcs.
    struct Best {
        int index = -1;
        double d = 0;
        std::int64_t radiusCell = 0;
        void offer(double dj, std::int64_t cell, int j)
        {
            if (index < 0 || dj < d ||
                (dj == d && (cell < radiusCell || (cell == radiusCell && j < index)))) {
                index = j;
                d = dj;
                radiusCell = cell;
            }
        }
    };

    /// The sector of a direction in [-π, π]: both ends of the range fall in sector 0, as the
    /// search's sector ranges wrap.
    static int sectorOf(double angle)
    {
        const int sector = int(std::floor((angle + kPi) / (2 * kPi) * kSectors));
        return ((sector % kSectors) + kSectors) % kSectors;
    }
    static Cell groupKey(std::int64_t radiusCell, int sector) { return {radiusCell, sector, 0}; }
    static Cell cellAt(QPointF p, double side)
    {
        return {cellOf(p.x(), side), cellOf(p.y(), side), 0};
    }

    /// The search of one group's cells, ring by ring outwards from a centre.
    struct Rings {
        const Group *group = nullptr;
        Cell home;
        QPointF centre;
        std::int64_t reach = 0; ///< the last ring that holds a cell of the group
        std::int64_t ring = 0;  ///< the next ring to visit
        qint64 cellsSeen = 0;
        double nearest = -2 * group->side;
        /// No centre in the next ring or beyond is nearer than this.
        [[nodiscard]] double bound() const { return nearest; }
        /// Steps to the next ring: the bound is the distance from the centre to the edge of the
        /// square of rings visited, less a margin for the rounding of the cells (then never
        /// below a cell less than the ring, which holds however far the cells lie).
        void advance()
        {
            const double side = group->side;
            const std::int64_t k = ++ring;
            const double rings = double(k - 2) * side;
            const double left = double(home.x - k + 1) * side;
            const double right = double(home.x + k) * side;
            const double bottom = double(home.y - k + 1) * side;
            const double top = double(home.y + k) * side;
            const double x = centre.x();
            const double y = centre.y();
            const double margin = (std::abs(x) + std::abs(y) + std::abs(left) + std::abs(right) +
                                   std::abs(bottom) + std::abs(top)) *
                                  0x1p-48;
            const double edge =
                (std::min({x - left, right - x, y - bottom, top - y}) - margin) * (1 - 0x1p-48);
            nearest = std::isfinite(edge) && edge > rings ? edge : rings;
        }
    };

    /// Visits the next ring of `r`; false when the group is done. A group whose rings would
    /// cost more than its members is read whole instead.
    template <typename Test>
    bool visitRing(Rings &r, const Test &test)
    {
        const Group &g = *r.group;
        if (r.ring > r.reach)
            return false;
        const qint64 members = qint64(g.members.size());
        const qint64 ringCells = r.ring == 0 ? 1 : 8 * r.ring;
        if (r.cellsSeen + ringCells > 4 * members + 64) {
            m_w.count(members);
            for (int j : g.members)
                test(j);
            return false;
        }
        r.cellsSeen += ringCells;
        m_w.count(ringCells);
        const auto visit = [&](std::int64_t x, std::int64_t y) {
            const std::span<const int> cell = g.cells.at({x, y, 0});
            m_w.count(qint64(cell.size()));
            for (int j : cell)
                test(j);
        };
        const std::int64_t k = r.ring;
        r.advance();
        const Cell &h = r.home;
        if (k == 0) {
            visit(h.x, h.y);
            return true;
        }
        for (std::int64_t x = h.x - k; x <= h.x + k; ++x) {
            visit(x, h.y - k);
            visit(x, h.y + k);
        }
        for (std::int64_t y = h.y - k + 1; y <= h.y + k - 1; ++y) {
            visit(h.x - k, y);
            visit(h.x + k, y);
        }
        return true;
    }

    Work &m_w;
    const QList<DxfArc> &m_arcs;
    std::vector<Entry> m_entries;
    std::unordered_map<Cell, Group, CellHash> m_groups;
    /// Per radius cell, the sectors that hold a group (bit k for sector k).
    std::unordered_map<std::int64_t, std::uint32_t> m_sectors;
    std::vector<int> m_wild;
    std::vector<Rings> m_rings;
    double m_widest = 0;
    std::array<std::uint64_t, 3> m_lastShape{};
    Entry m_lastEntry;
    Group *m_lastGroup = nullptr;
    std::array<std::int64_t, 3> m_lastAsked{};
    bool m_lastAskedValid = false;
    std::array<std::uint64_t, 3> m_lastDirection{};
    std::array<int, 2> m_lastRange{};
    bool m_lastRangeValid = false;
    std::vector<Group *> m_searched;
};

DxfDim pointDim(DxfDimKind kind, const QString &text, QPointF p1, double r = 0)
{
    DxfDim dim;
    dim.kind = kind;
    dim.text = text;
    dim.p1 = p1;
    dim.r = r;
    return dim;
}

DxfDim lineDim(DxfDimKind kind, const QString &text, QPointF p1, QPointF p2)
{
    DxfDim dim;
    dim.kind = kind;
    dim.text = text;
    dim.p1 = p1;
    dim.p2 = p2;
    return dim;
}

void prepare(Work &w)
{
    for (const DxfText &text : w.drawing.texts()) {
        for (const QString &line : text.text.split(u'\n'))
            w.said.insert(dxfdims::norm(line));
    }
    for (const DxfFileDim &dim : w.drawing.fileDims()) {
        if (std::isnan(dim.value))
            continue;
        if (dim.axis == u"x")
            w.fileX.push_back(dim.value);
        else if (dim.axis == u"y")
            w.fileY.push_back(dim.value);
        if (dim.kind == 3)
            w.fileDia.push_back(dim.value);
        else if (dim.kind == 4)
            w.fileRad.push_back(dim.value);
    }
    // Spans count by their extension points even when the value is not a number.
    for (const DxfFileDim &dim : w.drawing.fileDims()) {
        if (!std::isfinite(dim.lo) || !std::isfinite(dim.hi))
            continue;
        if (dim.axis == u"x")
            w.spanX.emplace_back(dim.lo, dim.hi);
        else if (dim.axis == u"y")
            w.spanY.emplace_back(dim.lo, dim.hi);
    }
    for (auto *list : {&w.fileX, &w.fileY, &w.fileDia, &w.fileRad})
        std::sort(list->begin(), list->end());
    std::sort(w.spanX.begin(), w.spanX.end());
    std::sort(w.spanY.begin(), w.spanY.end());
}

void compute(Work &w)
{
    const DxfDrawing &drawing = w.drawing;
    const QRectF &outline = w.outline;
    const double W = outline.width();
    const double H = outline.height();
    if (W <= 1e-9 && H <= 1e-9)
        return;
    const double size = std::max(W, H);
    w.tol = std::max(0.001 * size, 0.05);
    w.arcTol = std::max(0.00001 * size, 0.005);
    w.jointTol = std::max(10 * w.arcTol, 0.01);
    prepare(w);

    const QList<DxfArc> &arcs = drawing.arcs();
    const int arcCount = int(arcs.size());
    // An arc with a point that is not finite takes no part in anything. The usable ones get
    // their cell of centre and radius for the search of full circles in the same pass.
    const double side = 4 * w.arcTol;
    std::vector<bool> usable(std::size_t(arcCount), false);
    std::vector<Cell> homes(static_cast<std::size_t>(arcCount));
    std::vector<int> held;
    held.reserve(std::size_t(arcCount));
    for (int i = 0; i < arcCount; ++i) {
        const DxfArc &a = arcs[i];
        usable[std::size_t(i)] = finitePoint(a.center) && finitePoint(a.start) &&
                                 finitePoint(a.mid) && finitePoint(a.end) &&
                                 std::isfinite(a.radius);
        if (!usable[std::size_t(i)])
            continue;
        homes[std::size_t(i)] = {cellOf(a.center.x(), side), cellOf(a.center.y(), side),
                                 cellOf(a.radius, side)};
        held.push_back(i);
    }
    std::vector<bool> taken(std::size_t(arcCount), false);
    const auto isFree = [&](int i) { return usable[std::size_t(i)] && !taken[std::size_t(i)]; };
    QList<DxfCircle> circles = drawing.circles();

    // Full circles drawn as arcs. Cells also key the radius, so that concentric arcs of other
    // radii are never compared.
    {
        // The arcs by cell of centre and radius: an arc meets only arcs of its own cell and of
        // the cells around it, and most arcs of a drawing are alone in theirs.
        dxfdims::SortedCells grid(homes, std::move(held), arcCount);
        // The circles known so far, by the same cells: the drawing's own (indexed when first
        // asked) and those found here.
        dxfdims::CellTable<int> known;
        bool knownBuilt = false;
        std::unordered_map<Cell, std::vector<int>, CellHash> found;
        const auto circleCell = [&](const DxfCircle &c) {
            return Cell{cellOf(c.center.x(), side), cellOf(c.center.y(), side),
                        cellOf(c.radius, side)};
        };
        const auto isCircle = [&](int k, const DxfArc &a) {
            return dist(circles[k].center, a.center) <= w.arcTol &&
                   std::abs(circles[k].radius - a.radius) <= w.arcTol;
        };
        std::vector<int> group;
        for (int i = 0; i < arcCount; ++i) {
            if (!isFree(i))
                continue;
            const int own = grid.cellOfItem(i);
            if (grid.alone(own))
                continue;
            const DxfArc &a = arcs[i];
            const Cell &home = homes[std::size_t(i)];
            // The cells within twice the tolerance of the arc (never more than one further),
            // visited in the order of the cells. Each side is only worked out when a linked
            // cell that holds a later arc lies on it: the own cell is always within, and only
            // later arcs join this one.
            // Compared, not subtracted: cells of far values differ by more than a number holds.
            const auto lower = [&](double v, std::int64_t at) {
                return cellOf(v - 2 * w.arcTol, side) < at ? -1 : 0;
            };
            const auto upper = [&](double v, std::int64_t at) {
                return cellOf(v + 2 * w.arcTol, side) > at ? 1 : 0;
            };
            int sides = 0;
            for (int c : grid.neighbours(own)) {
                if (grid.items(c).back() <= i)
                    continue;
                const Cell &at = grid.cell(c);
                sides |= int(at.x < home.x) | int(at.x > home.x) << 1 | int(at.y < home.y) << 2 |
                         int(at.y > home.y) << 3 | int(at.z < home.z) << 4 |
                         int(at.z > home.z) << 5;
            }
            int x0 = 0, x1 = 0, y0 = 0, y1 = 0, r0 = 0, r1 = 0;
            const auto span = [&](int wanted) {
                sides |= wanted;
                x0 = sides & 1 ? lower(a.center.x(), home.x) : 0;
                x1 = sides & 2 ? upper(a.center.x(), home.x) : 0;
                y0 = sides & 4 ? lower(a.center.y(), home.y) : 0;
                y1 = sides & 8 ? upper(a.center.y(), home.y) : 0;
                r0 = sides & 16 ? lower(a.radius, home.z) : 0;
                r1 = sides & 32 ? upper(a.radius, home.z) : 0;
            };
            span(0);
            group.assign(1, i);
            double sweep = a.sweep;
            // The own cell and the linked ones (at most 26), in the order of the cells.
            std::array<int, 27> visits{};
            std::size_t count = 0;
            bool ownSeen = false;
            for (int c : grid.neighbours(own)) {
                if (!ownSeen && c > own) {
                    visits[count++] = own;
                    ownSeen = true;
                }
                visits[count++] = c;
            }
            if (!ownSeen)
                visits[count++] = own;
            const double radius = a.radius;
            const double cx = a.center.x();
            const double cy = a.center.y();
            const double tol = w.arcTol;
            for (std::size_t v = 0; v < count; ++v) {
                const int c = visits[v];
                const Cell &at = grid.cell(c);
                const std::int64_t dx = at.x - home.x, dy = at.y - home.y, dr = at.z - home.z;
                if (dx < x0 || dx > x1 || dy < y0 || dy > y1 || dr < r0 || dr > r1)
                    continue;
                const std::span<const int> cell = grid.items(c);
                if (cell.back() <= i)
                    continue;
                w.count(qint64(cell.size()));
                for (int j : cell) {
                    if (j <= i || !isFree(j))
                        continue;
                    const DxfArc &b = arcs[j];
                    if (std::abs(radius - b.radius) <= tol &&
                        !dxfdims::longerThan(cx - b.center.x(), cy - b.center.y(), tol)) {
                        group.push_back(j);
                        sweep += b.sweep;
                    }
                }
            }
            if (group.size() < 2 || sweep < 359)
                continue;
            for (int j : group)
                taken[std::size_t(j)] = true;
            span(63);
            if (!knownBuilt) {
                known.build(std::size_t(circles.size()), [&](const auto &add) {
                    for (int k = 0; k < circles.size(); ++k)
                        add(circleCell(circles[k]), k);
                });
                knownBuilt = true;
            }
            bool there = false;
            for (int dx = x0; dx <= x1 && !there; ++dx) {
                for (int dy = y0; dy <= y1 && !there; ++dy) {
                    for (int dr = r0; dr <= r1 && !there; ++dr) {
                        const Cell key{home.x + dx, home.y + dy, home.z + dr};
                        const std::span<const int> cell = known.at(key);
                        w.count(qint64(cell.size()));
                        there = std::any_of(cell.begin(), cell.end(),
                                            [&](int k) { return isCircle(k, a); });
                        const auto more = found.find(key);
                        if (more == found.end() || there)
                            continue;
                        w.count(qint64(more->second.size()));
                        there = std::any_of(more->second.cbegin(), more->second.cend(),
                                            [&](int k) { return isCircle(k, a); });
                    }
                }
            }
            if (!there) {
                circles.append({a.center, a.radius});
                found[home].push_back(int(circles.size() - 1));
            }
        }
    }

    // Slots: two facing half arcs, each paired with the nearest free one that faces it.
    {
        const auto half = [&](int i) { return arcs[i].sweep >= 170 && arcs[i].sweep <= 190; };
        HalfArcIndex index(w, arcs);
        // The half arcs in order: only those still free when their turn comes are searched.
        std::vector<int> halves;
        for (int i = 0; i < arcCount; ++i) {
            if (isFree(i) && half(i)) {
                index.add(i);
                halves.push_back(i);
            }
        }
        const QRectF inner = outline.adjusted(w.tol, w.tol, -w.tol, -w.tol);
        for (const int m : halves) {
            if (!isFree(m))
                continue;
            const int best = index.partner(m, isFree);
            if (best < 0)
                continue;
            const DxfArc &am = arcs[m];
            const Slot slot{am.center, arcs[best].center, (am.radius + arcs[best].radius) / 2};
            const QRectF box = slot.box();
            if (box.left() > inner.left() && box.top() > inner.top() &&
                box.right() < inner.right() && box.bottom() < inner.bottom()) {
                taken[std::size_t(m)] = true;
                taken[std::size_t(best)] = true;
                w.found.push_back(slot);
            }
        }
    }

    // Circular part.
    const QPointF mid = outline.center();
    int outer = -1;
    for (int i = 0; i < circles.size(); ++i) {
        const DxfCircle &c = circles[i];
        if (std::abs(2 * c.radius - W) <= w.tol && std::abs(2 * c.radius - H) <= w.tol &&
            dist(c.center, mid) <= w.tol) {
            outer = i;
            break;
        }
    }

    // Overall size.
    if (outer < 0) {
        const QString wText = dxfFormatNumber(W);
        if (W > 1e-6 && !w.fileHasValue(QStringLiteral("x"), W) && !w.fileSays(wText))
            w.out.append(lineDim(DxfDimKind::width, wText, outline.topLeft(), outline.topRight()));
        const QString hText = dxfFormatNumber(H);
        if (H > 1e-6 && !w.fileHasValue(QStringLiteral("y"), H) && !w.fileSays(hText))
            w.out.append(
                lineDim(DxfDimKind::height, hText, outline.topLeft(), outline.bottomLeft()));
        dxfdims::outlineChains(w, usable);
    } else {
        const DxfCircle &c = circles[outer];
        const QString text = QChar(0x03C6) + dxfFormatNumber(2 * c.radius);
        if (!w.fileHasDia(2 * c.radius) && !w.fileSays(text)) {
            DxfDim dim = pointDim(DxfDimKind::outerDia, text, c.center, c.radius);
            dim.points = {c.center};
            w.out.append(dim);
        }
    }

    // Holes.
    QList<DxfCircle> holes;
    for (int i = 0; i < circles.size(); ++i) {
        const DxfCircle &c = circles[i];
        if (outer >= 0 && dist(c.center, circles[outer].center) <= w.tol &&
            std::abs(c.radius - circles[outer].radius) <= w.tol)
            continue;
        if (!(2 * c.radius < 0.95 * size))
            continue;
        const double x = c.center.x();
        const double y = c.center.y();
        if (x >= outline.left() - 1e-6 && x < outline.right() + 1e-6 && y >= outline.top() - 1e-6 &&
            y < outline.bottom() + 1e-6)
            holes.append(c);
    }
    Groups<qint64> holeGroups;
    for (int i = 0; i < holes.size(); ++i) {
        const double key = std::round(2 * holes[i].radius * 100);
        if (std::isfinite(key) && std::abs(key) < 9e18)
            holeGroups.add(qint64(key), i);
    }
    for (const qint64 key : holeGroups.order) {
        const QList<int> &members = holeGroups.members[key];
        const double d = double(key) / 100;
        const QString bare = QChar(0x03C6) + dxfFormatNumber(d);
        const QString text = countPrefix(members.size()) + bare;
        if (w.fileHasDia(d) || w.fileSays(text) || w.fileSays(bare))
            continue;
        const DxfCircle &first = holes[members.first()];
        DxfDim dim = pointDim(DxfDimKind::hole, text, first.center, first.radius);
        for (int i : members)
            dim.points.append(holes[i].center);
        w.out.append(dim);
    }

    // Position chains.
    {
        QList<QPointF> positions;
        for (const DxfCircle &h : holes) {
            if (outer >= 0 && dist(h.center, circles[outer].center) <= w.tol)
                continue;
            positions.append(h.center);
        }
        for (const Slot &s : w.found)
            positions.append(s.center());
        dxfdims::positionChains(w, positions);
    }

    // Slot groups.
    {
        FirstGroups<QString, 6> groups;
        for (int i = 0; i < int(w.found.size()); ++i) {
            const Slot &s = w.found[std::size_t(i)];
            const double len = dist(s.c1, s.c2);
            const QPointF u = len > 0 ? (s.c2 - s.c1) / len : QPointF(1, 0);
            const QString orient = std::abs(u.y()) < 0.02   ? QStringLiteral("h")
                                   : std::abs(u.x()) < 0.02 ? QStringLiteral("v")
                                                            : QStringLiteral("o");
            groups.add(QString::number(std::round(s.width() * 100), 'f', 0) + u'|' +
                           QString::number(std::round(s.length() * 100), 'f', 0) + u'|' + orient,
                       i);
        }
        for (qsizetype g = 0; g < std::min<qsizetype>(groups.order.size(), 6); ++g) {
            const QString &key = groups.order[g];
            const QList<int> &members = groups.members[g];
            const Slot &s = w.found[std::size_t(members.first())];
            const QRectF b = s.box();
            const QString n = countPrefix(members.size());
            if (key.endsWith(u'h') || key.endsWith(u'v')) {
                const bool h = key.endsWith(u'h');
                DxfDim len = h ? lineDim(DxfDimKind::slotLen, n + dxfFormatNumber(s.length()),
                                         b.bottomLeft(), b.bottomRight())
                               : lineDim(DxfDimKind::slotLen, n + dxfFormatNumber(s.length()),
                                         b.topLeft(), b.bottomLeft());
                DxfDim wid = h ? lineDim(DxfDimKind::slotWid, dxfFormatNumber(s.width()),
                                         b.topLeft(), b.bottomLeft())
                               : lineDim(DxfDimKind::slotWid, dxfFormatNumber(s.width()),
                                         b.bottomLeft(), b.bottomRight());
                len.box = b;
                wid.box = b;
                w.out.append(len);
                w.out.append(wid);
            } else {
                DxfDim dim = pointDim(DxfDimKind::hole,
                                      n + dxfFormatNumber(s.width()) + QChar(0x00D7) +
                                          dxfFormatNumber(s.length()),
                                      s.center(), s.r);
                for (int i : members)
                    dim.points.append(w.found[std::size_t(i)].center());
                w.out.append(dim);
            }
        }
    }

    // Radii of the open arcs.
    {
        FirstGroups<qint64, 8> groups;
        for (int i = 0; i < arcCount; ++i) {
            const DxfArc &a = arcs[i];
            if (!isFree(i) || !(a.sweep < 359) || !(a.radius > 0.5 * w.tol))
                continue;
            const double key = std::round(a.radius * 100);
            if (std::isfinite(key) && std::abs(key) < 9e18)
                groups.add(qint64(key), i);
        }
        for (qsizetype g = 0; g < std::min<qsizetype>(groups.order.size(), 8); ++g) {
            const qint64 key = groups.order[g];
            const QList<int> &members = groups.members[g];
            const double R = double(key) / 100;
            const QString bare = QLatin1Char('R') + dxfFormatNumber(R);
            const QString text = countPrefix(members.size()) + bare;
            if (w.fileHasRad(R) || w.fileSays(text) || w.fileSays(bare))
                continue;
            DxfDim dim = pointDim(DxfDimKind::radius, text, arcs[members.first()].mid);
            for (qsizetype k = 0; k < std::min<qsizetype>(members.size(), 6); ++k) {
                const DxfArc &a = arcs[members[k]];
                const double len = dist(a.mid, a.center);
                dim.points.append(a.mid);
                dim.dirs.append(len < 1e-12 ? QPointF(1, 0) : (a.mid - a.center) / len);
            }
            w.out.append(dim);
        }
    }

    // Corner chamfers.
    {
        const auto onV = [&](QPointF p) {
            return std::abs(p.x() - outline.left()) <= w.tol ||
                   std::abs(p.x() - outline.right()) <= w.tol;
        };
        const auto onH = [&](QPointF p) {
            return std::abs(p.y() - outline.top()) <= w.tol ||
                   std::abs(p.y() - outline.bottom()) <= w.tol;
        };
        const QList<DxfSegment> &segments = drawing.segments();
        FirstGroups<QString, 6> groups;
        for (int i = 0; i < segments.size(); ++i) {
            const QPointF a = segments[i].p;
            const QPointF b = segments[i].q;
            const double dx = std::abs(a.x() - b.x());
            const double dy = std::abs(a.y() - b.y());
            if (!(dx > w.tol && dy > w.tol && dx <= 0.4 * W && dy <= 0.4 * H))
                continue;
            const bool corner = (onV(a) && !onH(a) && onH(b) && !onV(b)) ||
                                (onV(b) && !onH(b) && onH(a) && !onV(a));
            if (!corner)
                continue;
            const QString key = std::abs(dx - dy) > w.tol
                                    ? dxfFormatNumber(dx) + QChar(0x00D7) + dxfFormatNumber(dy)
                                    : QLatin1Char('C') + dxfFormatNumber((dx + dy) / 2);
            groups.add(key, i);
        }
        for (qsizetype g = 0; g < std::min<qsizetype>(groups.order.size(), 6); ++g) {
            const QString &key = groups.order[g];
            const QList<int> &members = groups.members[g];
            const QString text = countPrefix(members.size()) + key;
            if (w.fileSays(text) || w.fileSays(key))
                continue;
            const auto midOf = [&](int i) { return (segments[i].p + segments[i].q) / 2; };
            DxfDim dim = pointDim(DxfDimKind::chamfer, text, midOf(members.first()));
            for (qsizetype k = 0; k < std::min<qsizetype>(members.size(), 6); ++k) {
                const QPointF a = segments[members[k]].p;
                const QPointF b = segments[members[k]].q;
                const double len = dist(a, b);
                QPointF normal(-(b.y() - a.y()) / len, (b.x() - a.x()) / len);
                const QPointF m = midOf(members[k]);
                if (dot(m - mid, normal) < 0)
                    normal = -normal;
                dim.points.append(m);
                dim.dirs.append(normal);
            }
            w.out.append(dim);
        }
    }

    // Marks.
    w.out.reserve(w.out.size() + holes.size() + qsizetype(w.found.size()));
    for (const DxfCircle &h : holes)
        w.out.append(pointDim(DxfDimKind::center, {}, h.center, h.radius));
    for (const Slot &s : w.found) {
        DxfDim dim = pointDim(DxfDimKind::slot, {}, s.center(), s.r);
        dim.box = s.box();
        w.out.append(dim);
    }
}

} // namespace

QString dxfDimKindText(DxfDimKind kind)
{
    static const char *const kNames[] = {"width",  "height",  "outerDia", "outlineX", "outlineY",
                                         "hole",   "chainX",  "chainY",   "slotLen",  "slotWid",
                                         "radius", "chamfer", "center",   "slot"};
    return QStringLiteral("DxfDimKind.") + QLatin1String(kNames[int(kind)]);
}

QString DxfDim::toString() const
{
    return QStringLiteral("DxfDim(") + dxfDimKindText(kind) + QStringLiteral(", ") + text + u')';
}

QRectF dxfOutlineBounds(const DxfDrawing &drawing)
{
    return drawing.pathBounds().value_or(drawing.bounds());
}

DxfDimsResult computeDxfDimsCounted(const DxfDrawing &drawing, qint64 budget,
                                    const std::atomic<bool> *cancel)
{
    Work w{drawing, dxfOutlineBounds(drawing)};
    w.budget = budget;
    w.cancel = cancel;
    DxfDimsResult result;
    try {
        compute(w);
        result.dims = std::move(w.out);
    } catch (const dxfdims::OverBudget &) {
        result.overBudget = true;
    }
    result.pairTests = w.pairTests;
    return result;
}

QList<DxfDim> computeDxfDims(const DxfDrawing &drawing, const std::atomic<bool> *cancel)
{
    return computeDxfDimsCounted(drawing, kDxfDimsBudget, cancel).dims;
}
