#pragma once

#include <QtGlobal>

// Font sizes of the meetings area in logical pixels, named by the
// text they set and grouped by where it is drawn.
namespace meetings_type {

/// Meeting detail screen.
inline constexpr int kMeetingDetailNamePx = 13;

} // namespace meetings_type
