#pragma once

#include <QRgb>

// Fixed colours of the TV boards' page rules.
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace boards_model_style {

/// Fallback.
inline constexpr QRgb kFallbackRoyalBlue = 0xFF2563EB;

/// Accent of.
inline constexpr QRgb kAccentOfBlueRoyalBlue = 0xFF2563EB;

/// Accent.
inline constexpr QRgb kAccentRoyalBlue = 0xFF2563EB;

/// Groups page.
inline constexpr QRgb kGroupsPageSlateLight = 0xFF94A3B8;

} // namespace boards_model_style
