#pragma once

#include <QtGlobal>

// Font sizes of the profile area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace profile_type {

/// Avatar.
inline constexpr int kAvatarPx = 22;

} // namespace profile_type
