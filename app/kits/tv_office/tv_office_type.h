#pragma once

#include <QtGlobal>

// Font sizes of the tv office area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tv_office_type {

/// Paint scene.
inline constexpr int kPaintScenePx = 14;

/// The working-hours chart: a row's texts, the hour ticks, the toggle that opens it.
inline constexpr int kHoursRowPx = 11;
inline constexpr int kHoursTickPx = 10;
inline constexpr int kHoursTogglePx = 12;

/// The actor modal's tabs.
inline constexpr int kWindowTabPx = 13;

/// The chat window's title.
inline constexpr int kCityChatTitlePx = 16;

/// The operator window's log.
inline constexpr int kOperatorLogPx = 11;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kCityChatLogCssPx = 14;
inline constexpr int kOperatorFieldCssPx = 16;
inline constexpr int kWindowCheckBoxCssPx = 14;

} // namespace tv_office_type
