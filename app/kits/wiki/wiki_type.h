#pragma once

#include <QtGlobal>

// Font sizes of the wiki area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace wiki_type {

/// Overlay.
inline constexpr int kOverlayPx = 12;

} // namespace wiki_type
