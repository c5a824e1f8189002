/*
 * Answers measuring questions about a parsed drawing without keeping state between calls. The list
 * built by dxfSnapPoints is what dxfNearestSnap searches, so its order settles ties there.
 * dxfCircleAt reads the drawing directly, first by distance to a circle's line and then by
 * containment. dxfDimSummary rounds sizes to whole tenths before grouping them, so that nearly
 * equal holes count together.
 */
#include "viewers/dxf/dxf_measure.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

double distanceOf(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

/// The integer nearest to `v`, halves away from zero, when it fits; none otherwise.
std::optional<qint64> nearestInteger(double v)
{
    const double r = std::round(v);
    // NaN and infinity fail here before the cast, which would be undefined for them. The limit
    // stays below 2^53, up to which a double holds whole numbers exactly.
    if (!std::isfinite(r) || std::abs(r) > 9e15)
        return std::nullopt;
    return qint64(r);
}

} // namespace

QList<DxfSnap> dxfSnapPoints(const DxfDrawing &drawing)
{
    using Kind = DxfSnap::Kind;
    QList<DxfSnap> out;
    out.reserve(3 * drawing.segments().size() + drawing.circles().size() +
                4 * drawing.arcs().size());
    for (const DxfSegment &s : drawing.segments()) {
        out.append({s.p, Kind::end});
        out.append({s.q, Kind::end});
        out.append({(s.p + s.q) / 2, Kind::mid});
    }
    for (const DxfCircle &c : drawing.circles())
        out.append({c.center, Kind::center});
    for (const DxfArc &a : drawing.arcs()) {
        out.append({a.center, Kind::center});
        out.append({a.start, Kind::end});
        out.append({a.end, Kind::end});
        out.append({a.mid, Kind::mid});
    }
    for (const QPolygonF &path : drawing.paths()) {
        // A path whose ends coincide is closed and offers no free end to snap to.
        if (path.size() > 1 && distanceOf(path.first(), path.last()) >= 1e-9) {
            out.append({path.first(), Kind::end});
            out.append({path.last(), Kind::end});
        }
    }
    return out;
}

std::optional<DxfSnap> dxfNearestSnap(const QList<DxfSnap> &snaps, QPointF point, double maxDist)
{
    double best = maxDist;
    std::optional<DxfSnap> chosen;
    for (const DxfSnap &snap : snaps) {
        const double d = distanceOf(snap.point, point);
        if (d < best) {
            chosen = snap;
            best = d;
        } else if (chosen && d == best && snap.kind == DxfSnap::Kind::center) {
            chosen = snap;
        }
    }
    return chosen;
}

std::optional<DxfPickedCircle> dxfCircleAt(const DxfDrawing &drawing, QPointF point, double tol)
{
    double best = tol;
    std::optional<DxfPickedCircle> hit;
    for (const DxfCircle &c : drawing.circles()) {
        const double g = std::abs(distanceOf(point, c.center) - c.radius);
        if (g < best) {
            hit = DxfPickedCircle{c.center, true, c.radius};
            best = g;
        }
    }
    // Arcs come second and must be strictly nearer, so a full circle wins over an arc on the same
    // line.
    for (const DxfArc &a : drawing.arcs()) {
        const double g = std::abs(distanceOf(point, a.center) - a.radius);
        if (g < best) {
            hit = DxfPickedCircle{a.center, false, a.radius};
            best = g;
        }
    }
    if (hit)
        return hit;
    // Reached when no line was near enough. With tol 5, a tap at the centre of a circle of radius
    // 20 is 20 away from its line, yet picks it because 20 <= 4 * 5.
    for (const DxfCircle &c : drawing.circles()) {
        if (distanceOf(point, c.center) <= c.radius && c.radius <= 4 * tol &&
            (!hit || c.radius < hit->radius))
            hit = DxfPickedCircle{c.center, true, c.radius};
    }
    return hit;
}

double dxfLineAngle(QPointF a, QPointF b)
{
    double angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / std::numbers::pi;
    if (angle < 0)
        angle += 180;
    // A tiny negative angle plus 180 can round to exactly 180, which must become 0.
    if (angle >= 180)
        angle -= 180;
    return angle;
}

DxfDimSummary dxfDimSummary(const DxfDrawing &drawing)
{
    DxfDimSummary summary;
    QHash<qint64, int> counts;
    for (const DxfCircle &c : drawing.circles()) {
        // Twenty times the radius is the diameter in tenths: radius 2.51 gives 50.2, key 50, shown
        // as 5.0.
        if (const auto key = nearestInteger(c.radius * 20))
            ++counts[*key];
    }
    QList<std::pair<qint64, int>> groups;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        groups.append({it.key(), it.value()});
    // The hash has no fixed order, so the diameter breaks ties between equal counts.
    std::sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    for (qsizetype i = 0; i < std::min<qsizetype>(groups.size(), 10); ++i)
        summary.holes.append({double(groups[i].first) / 10, groups[i].second});
    // The set both drops duplicates and sorts ascending.
    std::set<qint64> radii;
    for (const DxfArc &a : drawing.arcs()) {
        if (const auto key = nearestInteger(a.radius * 10))
            radii.insert(*key);
    }
    for (const qint64 r : radii) {
        if (summary.radii.size() == 8)
            break;
        summary.radii.append(double(r) / 10);
    }
    return summary;
}
