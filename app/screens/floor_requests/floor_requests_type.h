#pragma once

#include <QtGlobal>

// Font sizes of the floor requests area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace floor_requests_type {

/// Dadi call screen.
inline constexpr int kDadiCallScreenPx = 12;

/// Eca steps bar.
inline constexpr int kEcaStepsBarPx = 9;
inline constexpr int kEcaStepsBarPx2 = 13;

/// Step box.
inline constexpr int kStepBoxPx = 12;

/// Date box.
inline constexpr int kDateBoxPx = 11;
inline constexpr int kDateBoxPx2 = 15;

} // namespace floor_requests_type
