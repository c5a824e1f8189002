#pragma once

#include <QtGlobal>

// Font sizes of the tv office area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tv_office_type {

/// Paint scene.
inline constexpr int kPaintScenePx = 14;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kCityChatLogCssPx = 14;
inline constexpr int kOperatorFieldCssPx = 16;
inline constexpr int kWindowCheckBoxCssPx = 14;

} // namespace tv_office_type
