#include "core/dxf_strokes.h"

#include <algorithm>
#include <cmath>

namespace {

/// How many points the line from a kept point may pass over before one is kept anyway: the
/// bound on the work a point can cost when the path keeps turning back.
constexpr qsizetype kLookAhead = 64;

/// The points of `path` (at least two) that a polyline needs to stay within `merge` of every
/// point, ends kept. Two steps:
/// - a point closer than `merge` / 2 to the last kept one is left out;
/// - of the rest, a run is left out while one line from the last kept point to a later one
///   passes within `merge` / 2 of each (those closer than `merge` / 2 to the kept point
///   always do), its end no nearer to the kept point than any of them: the widening cone of
///   directions such a line may take from the kept point narrows with each point until none
///   is left. A smooth curve keeps a point every few pixels instead of every fraction of one.
QPolygonF simplified(const QPolygonF &path, double merge)
{
    const double near = merge / 2;
    const double near2 = near * near;
    // The first step.
    QPolygonF dense;
    dense.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QPointF p = path.at(i);
        if (!dense.isEmpty() && i + 1 < path.size()) {
            const QPointF last = dense.constLast();
            const double dx = p.x() - last.x();
            const double dy = p.y() - last.y();
            if (dx * dx + dy * dy < near2)
                continue;
        }
        dense.append(p);
    }
    if (dense.size() <= 2)
        return dense;

    // The second step.
    QPolygonF kept;
    kept.reserve(dense.size());
    const qsizetype last = dense.size() - 1;
    qsizetype anchor = 0;
    kept.append(dense.at(0));
    while (anchor < last) {
        const QPointF from = dense.at(anchor);
        // The cone, as angles about the direction to the first point that bounds it.
        bool bounded = false;
        double axisX = 0;
        double axisY = 0;
        double lo = 0;
        double hi = 0;
        double farthest = 0;
        qsizetype end = anchor + 1;
        for (qsizetype i = anchor + 1; i <= last; ++i) {
            const double vx = dense.at(i).x() - from.x();
            const double vy = dense.at(i).y() - from.y();
            const double d = std::sqrt(vx * vx + vy * vy);
            double angle = 0;
            if (bounded && d > near)
                angle = std::atan2(axisX * vy - axisY * vx, axisX * vx + axisY * vy);
            // Whether the line to this point passes near enough to all before it.
            const bool fits = !bounded || (d > near && d >= farthest && angle >= lo && angle <= hi);
            if (fits)
                end = i;
            else if (i - end > kLookAhead)
                break;
            if (d > near) {
                const double spread = std::asin(near / d);
                if (!bounded) {
                    bounded = true;
                    axisX = vx / d;
                    axisY = vy / d;
                    lo = -spread;
                    hi = spread;
                } else {
                    lo = std::max(lo, angle - spread);
                    hi = std::min(hi, angle + spread);
                }
                farthest = std::max(farthest, d);
                if (lo > hi)
                    break;
            }
        }
        kept.append(dense.at(end));
        anchor = end;
    }
    return kept;
}

} // namespace

void kDxfStrokesOf(const QPolygonF &path, double merge, QList<KDxfStroke> &out)
{
    // No merge: every point, exactly.
    const QPolygonF points = merge > 0 && path.size() > 2 ? simplified(path, merge) : path;
    QPolygonF run;
    run.reserve(std::min(points.size(), kDxfStrokeRun));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF p = points.at(i);
        run.append(p);
        if (run.size() == kDxfStrokeRun && i + 1 < points.size()) {
            out.append({run, run.boundingRect()});
            run = QPolygonF{p};
            run.reserve(kDxfStrokeRun);
        }
    }
    if (run.size() >= 2)
        out.append({run, run.boundingRect()});
}
