#pragma once

// The logistics screens' meanings on the theme's tones, plus the few colours of their own.

#include "screens/logistics/logistics_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>

#include <array>

namespace logipal {

inline constexpr QColor kInk = KTone::kSlate900;
inline constexpr QColor kMuted = KTone::kSlate600;
inline constexpr QColor kAccent = KTone::kNavy;
/// Where a driver's position came from, a GPS fix or a clock-in: the source badge's text on the
/// pin's colour (the badge lays it at 12 %).
inline constexpr KToneColors kGps = kToneOn(KTone::kGreen700, KTone::kGreen600);
inline constexpr KToneColors kClock = kToneOn(KTone::kAmber700, KTone::kAmber600);
/// The cards and panels, and a chosen driver's card (its ground also under the drivers' count).
inline constexpr KToneColors kCard{kInk, KTone::kSlate50, KTone::kSlate200};
inline constexpr KToneColors kCardSelected{kInk, KTone::kBlue50, QColor(0x60, 0xA5, 0xFA)};
inline constexpr QColor kPinBorder = KTone::kWhite;
/// The delivery history's priority and proof chips: bold 11, 8 at the sides and 2 above and
/// below, the label in the middle over the whole chip (tinted in its tone at 12 %, in the
/// view's font families).
inline constexpr KChipStyle kShipmentChip =
    kChip.withPadding({8, 2, 8, 2})
        .withSlack(0)
        .withTextOverPadding()
        .withFont(logistics_type::kPaletteShipmentChipPx, QFont::Bold);
inline constexpr QColor kPinShadow = QColor(0x0F, 0x17, 0x2A, 0x55);

/// The operation map's markers: a live driver, an earlier driver, a stop, the picked point.
inline constexpr QColor kDriverLive = KTone::kGreen600;
inline constexpr QColor kDriverOlder = KTone::kOrange600;
inline constexpr QColor kStop = KTone::kBlue600;
inline constexpr QColor kPicked = QColor(0x93, 0x33, 0xEA);
inline constexpr QColor kMarkerRing = KTone::kWhite;

/// The delivery history: its accent, chart grid and labels, the table head.
inline constexpr QColor kTeal = KTone::kTeal700;
inline constexpr QColor kBlue = KTone::kBlue600;
inline constexpr QColor kSlate = KTone::kSlate500;
inline constexpr QColor kChartGrid = KTone::kSlate300;
inline constexpr QColor kChartLabel = KTone::kSlate500;
inline constexpr QColor kTrack = KTone::kSlate200;
inline constexpr QColor kTableHead = KTone::kSlate800;
inline constexpr QColor kOnHead = KTone::kWhite;
inline constexpr QColor kRowLine = KTone::kSlate100;
inline constexpr QColor kSurface = KTone::kWhite;
inline constexpr QColor kLink = KTone::kBlue600;

/// The delivery history's tones, one colour each: danger red, warning amber, success ("good")
/// green, primary blue; any other word slate.
inline constexpr KToneMap kHistoryTones{
    kToneSolid(KTone::kSlate500), kToneSolid(KTone::kBlue600),  kToneSolid(KTone::kSlate500),
    kToneSolid(KTone::kGreen600), kToneSolid(KTone::kAmber600), kToneSolid(KTone::kRed600),
};

/// The route colours, by the driver's place in the list (modulo 8).
inline constexpr std::array<QColor, 8> kRoutes{
    KTone::kSky600,   KTone::kViolet600,        KTone::kRed600,           KTone::kEmerald600,
    KTone::kAmber600, QColor(0xDB, 0x27, 0x77), QColor(0x65, 0xA3, 0x0D), KTone::kCyan600,
};

} // namespace logipal
