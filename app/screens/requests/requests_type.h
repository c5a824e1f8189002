#pragma once

#include <QtGlobal>

// Font sizes of the requests area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace requests_type {

/// Attendance request form screen.
inline constexpr int kAttendanceRequestFormScreenTitlePx = 18;

/// Clipped text.
inline constexpr qreal kClippedTextSetPx = 13;

} // namespace requests_type
