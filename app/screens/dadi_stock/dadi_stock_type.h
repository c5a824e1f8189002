#pragma once

#include <QtGlobal>

// Font sizes of the dadi stock area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_stock_type {

/// Build jis.
inline constexpr qreal kBuildJisPt = 24;

/// Dadi stock type tile.
inline constexpr int kDadiStockTypeTilePx = 12;

} // namespace dadi_stock_type
