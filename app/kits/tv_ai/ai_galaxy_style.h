#pragma once

#include <QRgb>

#include <array>

// The fixed colours of the AI galaxy view and its painter (a TV design frame: the view keeps its
// own look whatever the application theme).

/// What ai_galaxy_paint.cpp paints.
namespace ai_galaxy_style::paint {

inline constexpr QRgb kWarmWhite = 0xFFFFF8E7;
inline constexpr QRgb kPill = 0xFF0E0A26;
inline constexpr QRgb kHubText = 0xFFF5F3FF;
inline constexpr std::array<QRgb, 6> kNebulae{0xFF4C1D95, 0xFF1E3A8A, 0xFF0F766E,
                                              0xFF831843, 0xFF3B0764, 0xFF164E63};

} // namespace ai_galaxy_style::paint

/// What ai_galaxy_view.cpp paints.
namespace ai_galaxy_style::view {

inline constexpr QRgb kGround = 0xFF02020A;
inline constexpr QRgb kText = 0xFFE8E6FF;
inline constexpr QRgb kStatus = 0xFFB8B2E8;
inline constexpr QRgb kCardGround = 0xFF0E0A26;
inline constexpr QRgb kBannerGround = 0xFF14102E;
inline constexpr QRgb kRowGround = 0xFF120E2C;
inline constexpr QRgb kSnippet = 0xFFCFCBF5;
inline constexpr QRgb kFeedDot = 0xFFF472B6;
inline constexpr QRgb kNoteFallback = 0xFFA78BFA;
inline constexpr QRgb kRowFallback = 0xFF94A3B8;
inline constexpr QRgb kBannerFallback = 0xFFFBBF24;
inline constexpr QRgb kLegendStar = 0xFFC4B5FD;
inline constexpr QRgb kLegendLink = 0xFF93C5FD;
inline constexpr QRgb kLegendNebula = 0xFFF0ABFC;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kViolet = 0xFF7C3AED;
inline constexpr QRgb kPillOff = 0xFF14102E; // at 80 %
inline constexpr QRgb kAmber = 0xFFFBBF24;
inline constexpr QRgb kAmberLine = 0xFFF59E0B;
inline constexpr QRgb kBarShade = 0xFF02020A;
inline constexpr QRgb kButtonGround = 0xFF0E0A26;

} // namespace ai_galaxy_style::view
