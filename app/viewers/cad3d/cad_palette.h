#pragma once

// The 3D model viewer's colours: the picked faces, the focused part, the dimension lines, the
// selection tags and the grey of hidden parts. One name per meaning (ARGB).

#include <QRgb>

namespace cadpal {

inline constexpr QRgb kSceneGround = 0xFFF4F6F9;
inline constexpr QRgb kFirstFace = 0xFF7DD3FC;
inline constexpr QRgb kSecondFace = 0xFFFCD34D;
inline constexpr QRgb kPairCard = 0xFFE2E8F0;
inline constexpr QRgb kFocusPart = 0xFFBFDBFE;
inline constexpr QRgb kDimLine = 0xFF1D4ED8;
inline constexpr QRgb kDimBox = 0x661D4ED8;
inline constexpr QRgb kTagOutline = 0xFF334155;
inline constexpr QRgb kTagText = 0xFF0F172A;
inline constexpr QRgb kTagWhite = 0xFFFFFFFF;
inline constexpr QRgb kHint = 0xFF64748B;
inline constexpr QRgb kHiddenPart = 0xFF94A3B8;
inline constexpr QRgb kPartName = 0xFF0F172A;
inline constexpr QRgb kCard = 0xF2FFFFFF;
inline constexpr QRgb kPanel = 0xFFFFFFFF;
inline constexpr QRgb kPanelLine = 0xFFE2E8F0;
inline constexpr QRgb kPanelHead = 0xFFF1F5F9;
inline constexpr QRgb kMuted = 0xFF64748B;
inline constexpr QRgb kChip = 0xFFF1F5F9;
inline constexpr QRgb kChipOn = 0xFFDBEAFE;
inline constexpr QRgb kChipOnLine = 0xFF93C5FD;
inline constexpr QRgb kAccent = 0xFF1D4ED8;

} // namespace cadpal
