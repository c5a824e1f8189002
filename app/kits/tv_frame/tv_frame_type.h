#pragma once

#include <QtGlobal>

// Font sizes of the tv frame area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tv_frame_type {

/// Paint drawing.
inline constexpr qreal kPaintDrawingPt = 0.9;

} // namespace tv_frame_type
