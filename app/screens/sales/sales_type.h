#pragma once

#include <QtGlobal>

// Font sizes of the sales area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace sales_type {

/// Panel button.
inline constexpr qreal kPanelButtonPx = 14;

/// Mark font.
inline constexpr qreal kMarkFontPx = 11.5;

/// Figure font.
inline constexpr qreal kFigureFontPx = 15;

/// Tile height.
inline constexpr qreal kTileHeightPx = 20;
inline constexpr qreal kTileHeightLabelPx = 12;

/// Sales kpi tiles.
inline constexpr qreal kSalesKpiTilesPx = 20;
inline constexpr qreal kSalesKpiTilesLabelPx = 12;

} // namespace sales_type
