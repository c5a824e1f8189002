#pragma once

#include <QtGlobal>

// Font sizes of the cad3d area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace cad3d_type {

/// Tree delegate.
inline constexpr qreal kTreeDelegatePt = 13;
inline constexpr int kTreeDelegatePx = 13;

/// Rebuild overlays.
inline constexpr qreal kRebuildOverlaysPt = 11.5;

/// Paint tag.
inline constexpr qreal kPaintTagPt = 12.5;

/// Views: a dimension's figure and the axes' letters.
inline constexpr int kDimensionPx = 12;
inline constexpr int kAxesPx = 11;

} // namespace cad3d_type
