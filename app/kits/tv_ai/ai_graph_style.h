#pragma once

#include <QRgb>

// The graph's own colours (a TV design frame: they do not follow the application theme).
namespace graph_style {
inline constexpr QRgb kGround = 0xFF1E1E1E;
inline constexpr QRgb kLabel = 0xFFDCDDDE;
inline constexpr QRgb kUnknownVault = 0xFF94A3B8;
inline constexpr QRgb kLive = 0xFF34D399;
inline constexpr QRgb kOffline = 0xFFF59E0B;
inline constexpr QRgb kChipOn = 0xFF7C3AED;
inline constexpr QRgb kChipOff = 0xFF333333;
inline constexpr QRgb kFlash = 0xFF34D399; // rgb(52, 211, 153)
inline constexpr QRgb kLink = 0xFF969696;  // rgb(150, 150, 150)
inline constexpr QRgb kBar = 0xE0161616;
inline constexpr QRgb kBadge = 0xFF2A2A2A;
inline constexpr QRgb kTagline = 0xFF9CA3AF;
inline constexpr QRgb kTodayPill = 0xFF065F46;
inline constexpr QRgb kTodayText = 0xFFA7F3D0;
inline constexpr QRgb kCounts = 0xFFB8BCC2;
inline constexpr QRgb kText = 0xFFF3F4F6;
inline constexpr QRgb kStatus = 0xFFA0A0A8;
inline constexpr QRgb kCard = 0xFF262626; // the card at 94 %, feed rows at 90 %
inline constexpr QRgb kGrey = 0xFF9CA3AF;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
} // namespace graph_style
