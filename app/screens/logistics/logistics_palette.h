#pragma once

// The logistics screens' meanings on the theme's tones, plus the few colours of their own.

#include "ui/theme/roles.h"

#include <QColor>

namespace logipal {

inline constexpr QColor kInk = KTone::kSlate900;
inline constexpr QColor kMuted = KTone::kSlate600;
inline constexpr QColor kAccent = KTone::kNavy;
inline constexpr QColor kGps = KTone::kGreen600;
inline constexpr QColor kGpsText = KTone::kGreen700;
inline constexpr QColor kClock = KTone::kAmber600;
inline constexpr QColor kClockText = KTone::kAmber700;
inline constexpr QColor kCardFill = KTone::kSlate50;
inline constexpr QColor kCardLine = KTone::kSlate200;
inline constexpr QColor kSelectedFill = KTone::kBlue50;
inline constexpr QColor kSelectedLine = QColor(0x60, 0xA5, 0xFA);
inline constexpr QColor kPinBorder = KTone::kWhite;
inline constexpr QColor kPinShadow = QColor(0x0F, 0x17, 0x2A, 0x55);

/// The route colours, by the driver's place in the list (modulo 8).
inline constexpr QColor kRoutes[8] = {
    KTone::kSky600,   KTone::kViolet600,        KTone::kRed600,           KTone::kEmerald600,
    KTone::kAmber600, QColor(0xDB, 0x27, 0x77), QColor(0x65, 0xA3, 0x0D), KTone::kCyan600,
};

} // namespace logipal
