#pragma once

#include <QtGlobal>

// Font sizes of the dadi station area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_station_type {

/// Station face.
inline constexpr qreal kStationFacePx = 11;

/// Station queue tab.
inline constexpr qreal kStationQueueTabBadgePx = 11;

/// Text font.
inline constexpr qreal kTextFontPx = 13;

} // namespace dadi_station_type
