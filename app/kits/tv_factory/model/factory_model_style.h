#pragma once

#include <QRgb>

// Fixed colours of the factory views' page rules.
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace factory_model_style {

/// Row bar.
inline constexpr QRgb kRowBarOrange = 0xFFF59E0B;
inline constexpr QRgb kRowBarSteelBlue = 0xFF0E7490;
inline constexpr QRgb kRowBarMediumSpringGreen = 0xFF22C55E;
inline constexpr QRgb kRowBarDarkOrange = 0xFFF97316;
inline constexpr QRgb kRowBarRed = 0xFFDC2626;

} // namespace factory_model_style
