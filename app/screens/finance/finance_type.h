#pragma once

#include <QtGlobal>

// Font sizes of the finance area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace finance_type {

/// Avatar.
inline constexpr int kAvatarPx = 15;

} // namespace finance_type
