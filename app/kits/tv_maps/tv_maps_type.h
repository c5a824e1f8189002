#pragma once

#include <QtGlobal>

// Font sizes of the tv maps area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tv_maps_type {

/// Person item.
inline constexpr int kPersonItemLfPx = 12;

/// Caption.
inline constexpr int kCaptionPx = 10;

/// The map's detail panels: a note, a fact's label, a stop row's area and the line under it, a
/// route box's title and line, a driver's name and status word.
inline constexpr int kNotePx = 13;
inline constexpr qreal kFactLabelPx = 10.9;
inline constexpr int kStopAreaPx = 13;
inline constexpr qreal kStopSubPx = 11.5;
inline constexpr int kRouteTitlePx = 15;
inline constexpr qreal kRouteLinePx = 12.5;
inline constexpr qreal kDriverNamePx = 13.5;
inline constexpr int kDriverStatusPx = 12;

} // namespace tv_maps_type
