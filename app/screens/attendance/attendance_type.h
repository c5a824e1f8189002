#pragma once

#include <QtGlobal>

// Font sizes of the attendance area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace attendance_type {

/// Hub button.
inline constexpr int kHubButtonPx = 13;

/// Att bar title.
inline constexpr int kAttBarTitlePx = 18;

} // namespace attendance_type
