#pragma once

#include <QRgb>

// The fixed colours of the AI operations map, its screen and its painter (a TV design frame: the
// map keeps its own look whatever the application theme).

/// What ai_opsmap.cpp paints.
namespace ai_opsmap_style::layout {

inline constexpr QRgb kUnknownColor = 0xFF38BDF8;

} // namespace ai_opsmap_style::layout

/// What ai_opsmap_screen.cpp paints.
namespace ai_opsmap_style::screen {

inline constexpr QRgb kOvText = 0xFFE2ECFF;
inline constexpr QRgb kOvMuted = 0xFF9FB4D8;
inline constexpr QRgb kOvSky = 0xFF38BDF8;
inline constexpr QRgb kOvSlateDot = 0xFF64748B;
inline constexpr QRgb kOvAmberDot = 0xFFF59E0B;
inline constexpr QRgb kOvAmber = 0xFFFBBF24;
inline constexpr QRgb kOvPale = 0xFFCBD8F0;
inline constexpr QRgb kOvCardFill = 0xD9081226;
inline constexpr QRgb kOvCardEdge = 0x333B82F6;
inline constexpr QRgb kOvBarTop = 0xF0050B18;
inline constexpr QRgb kOvDivider = 0x223B82F6;
inline constexpr QRgb kOvOrange = 0xFFFB923C;
inline constexpr QRgb kOvBar = 0xFF1E4F8F;
inline constexpr QRgb kOvPillOn = 0xFF1D4ED8;
inline constexpr QRgb kOvPillOff = 0xFF13233F;
inline constexpr QRgb kOvBannerText = 0xFFFDE68A;
inline constexpr QRgb kOvBannerEdge = 0x99FBBF24;
inline constexpr QRgb kOvBannerFill = 0xE6050B18;

} // namespace ai_opsmap_style::screen

/// What ai_opsmap_painter.cpp paints.
namespace ai_opsmap_style::painter {

inline constexpr QRgb kFallbackLayer = 0xFF2196F3;
inline constexpr QRgb kThinking = 0xFFC084FC;
inline constexpr QRgb kAmber = 0xFFFBBF24;
inline constexpr QRgb kCardFill = 0xFF030A18;
inline constexpr QRgb kTitle = 0xFFF2F9FF;
inline constexpr QRgb kTitleOff = 0x99F2F9FF;
inline constexpr QRgb kValueInUse = 0xFFD97706;
inline constexpr QRgb kDotFallback = 0xFF4CAF50;
inline constexpr QRgb kRingFallback = 0xFF22C55E;

} // namespace ai_opsmap_style::painter
