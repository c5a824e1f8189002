#pragma once

#include <QtGlobal>

// Font sizes of the dadi area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_type {

/// Dock button.
inline constexpr int kDockButtonPx = 10;

/// Dadi cut labels dialog.
inline constexpr int kDadiCutLabelsDialogButtonPx = 16;
inline constexpr int kDadiCutLabelsDialogPx = 20;

/// Show.
inline constexpr int kShowPx = 15;

/// Redraw.
inline constexpr int kRedrawPx = 20;
inline constexpr int kRedrawPx2 = 14;

} // namespace dadi_type
