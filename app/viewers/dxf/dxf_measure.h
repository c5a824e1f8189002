#pragma once

// Measuring on a DXF drawing: the points a tap snaps to (ends, midpoints, centres), the circle or
// arc a tap picks, the measurement lines of two points or a circle, and the dimension tab's
// summary of hole groups and radii. Pure functions of a parsed drawing, in drawing coordinates
// (y up); any thread.

#include "viewers/dxf/dxf_drawing.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <utility>

/// One point a measuring tap may snap to.
struct DxfSnap {
    enum class Kind { end, mid, center };
    QPointF point;
    Kind kind = Kind::end;
    bool operator==(const DxfSnap &) const = default;
};

/// Every snap point of a drawing, in order: each segment's ends and midpoint, each circle's
/// centre, each arc's centre, ends and middle, each open path's two ends. Nothing is merged.
[[nodiscard]] QList<DxfSnap> dxfSnapPoints(const DxfDrawing &drawing);

/// The snap nearest to `point` closer than `maxDist`; of equally near ones the first, unless a
/// later one is a centre.
[[nodiscard]] std::optional<DxfSnap> dxfNearestSnap(const QList<DxfSnap> &snaps, QPointF point,
                                                    double maxDist);

/// A circle or arc a tap picked.
struct DxfPickedCircle {
    QPointF center;
    bool isCircle = true; ///< a full circle of the drawing; false for an arc
    double radius = 0;
};

/// The circle or arc whose line (the arc's whole circle) passes nearest to `point`, within
/// `tol`; else the smallest circle of a radius up to 4 × `tol` that holds `point`.
[[nodiscard]] std::optional<DxfPickedCircle> dxfCircleAt(const DxfDrawing &drawing, QPointF point,
                                                         double tol);

/// The angle of the line from `a` to `b` in degrees, in [0, 180) whichever end comes first.
[[nodiscard]] double dxfLineAngle(QPointF a, QPointF b);

/// The dimension tab's summary: hole groups (full circles by diameter in tenths, the ten
/// largest groups, equal counts smaller first) as (diameter, count), and the distinct arc radii
/// in tenths (ascending, the first eight).
struct DxfDimSummary {
    QList<std::pair<double, int>> holes;
    QList<double> radii;
};
[[nodiscard]] DxfDimSummary dxfDimSummary(const DxfDrawing &drawing);
