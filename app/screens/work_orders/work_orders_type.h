#pragma once

#include <QtGlobal>

// Font sizes of the work orders area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace work_orders_type {

/// Paint tile.
inline constexpr qreal kPaintTilePx = 9.5;

/// Drawing file tile.
inline constexpr qreal kDrawingFileTilePx = 13;

/// Frame width.
inline constexpr qreal kFrameWidthIsEmptyPx = 10;

/// Gyoumu file chip.
inline constexpr qreal kGyoumuFileChipBadgePx = 10;

/// Piece drawing thumb.
inline constexpr qreal kPieceDrawingThumbPx = 11;

} // namespace work_orders_type
