#pragma once

// The numbers a DXF drawing may be drawn with, one rule for every reader of drawings.

#include <QPointF>

#include <cmath>

/// Coordinates and lengths beyond this are left out like non-finite ones: a box that reaches
/// them could not be measured (its width would overflow) and nothing real is drawn there.
inline constexpr double kDxfFar = 1e150;

/// Whether `v` is a finite number within `kDxfFar` either side of zero.
[[nodiscard]] inline bool dxfPaintable(double v)
{
    return std::isfinite(v) && std::abs(v) <= kDxfFar;
}

/// Whether both coordinates of `p` are paintable.
[[nodiscard]] inline bool dxfPaintable(QPointF p)
{
    return dxfPaintable(p.x()) && dxfPaintable(p.y());
}
