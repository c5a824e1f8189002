#pragma once

#include <QtGlobal>

// Font sizes of the logistics area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace logistics_type {

/// Attribution strip.
inline constexpr qreal kAttributionStripTypePt = 10;

/// Dh chart font.
inline constexpr int kDhChartFontPx = 11;

/// Driver pin.
inline constexpr qreal kDriverPinPt = 13;

/// Delivery history.
inline constexpr int kHistoryPillPx = 11;
inline constexpr int kHistoryFilterCaptionPx = 12;
inline constexpr int kHistoryHintPx = 12;
inline constexpr int kHistoryFigurePx = 24;
inline constexpr int kHistoryCardTitlePx = 15;
inline constexpr int kHistoryCompareLabelPx = 12;
inline constexpr int kHistoryCompareFigurePx = 22;
inline constexpr int kHistoryLegendDotPx = 10;
inline constexpr int kHistoryNoDataPx = 13;
inline constexpr int kHistoryRowLabelPx = 13;
inline constexpr int kHistoryRowCountPx = 13;

/// Daskel map preview.
inline constexpr int kDaskelMapPreviewEmptyTextPx = 13;
inline constexpr int kDaskelMapPreviewTitlePx = 14;
inline constexpr int kDaskelMapPreviewSubtitlePx = 12;

/// Logi live map screen.
inline constexpr int kLogiLiveMapTitlePx = 15;
inline constexpr int kLogiLiveMapPillPx = 12;
inline constexpr int kLogiLiveMapNonePx = 13;
inline constexpr int kLogiLiveMapNameLabelPx = 14;
inline constexpr int kLogiLiveMapVehiclePx = 12;
inline constexpr int kLogiLiveMapWhenPx = 12;
inline constexpr int kLogiLiveMapBadgePx = 11;

/// Logistics palette.
inline constexpr int kPaletteShipmentChipPx = 11;

} // namespace logistics_type
