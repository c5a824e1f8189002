#pragma once

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

/// The colours that carry meaning on the attendance screens (tones, tiles, banners).
namespace attpal {

inline constexpr QColor kBlue = KRole::kAccentStrong; ///< punch clock accent
inline constexpr QColor kGreen = KRole::kSuccess;     ///< status dot, "interval" button
inline constexpr QColor kDanger = KRole::kDanger;
inline constexpr QColor kAmber = KRole::kWarning;             ///< warning figures, request status
inline constexpr QColor kAmberButton = KRole::kWarningBright; ///< "warning" alert button
inline constexpr QColor kSnackRed = KRole::kDangerStrong;     ///< failed punches
inline constexpr QColor kWarningBg{0xFF, 0xF4, 0xD9};
inline constexpr QColor kWarningFg = KRole::kWarningStrong;
inline constexpr QColor kRestBg = KTone::kIndigo50;
inline constexpr QColor kRestFg = KTone::kIndigo700;
inline constexpr QColor kPaidBg = KTone::kEmerald50;
inline constexpr QColor kPaidFg{0x04, 0x78, 0x57};
inline constexpr QColor kTripBg = KTone::kCyan50;
inline constexpr QColor kTripFg = KTone::kCyan700;
inline constexpr QColor kIntervalBg = KTone::kCyan100;
inline constexpr QColor kIntervalFg{0x0E, 0x55, 0x66};
inline constexpr QColor kIndigoSoft = KTone::kIndigo50;
inline constexpr QColor kIndigoBorder = KTone::kIndigo500;
inline constexpr QColor kIndigo = KTone::kIndigo500;
inline constexpr QColor kIndigoTab = KTone::kIndigo600;
inline constexpr QColor kIndigoDeep = KTone::kIndigo700;
inline constexpr QColor kRowDefault = KRole::kTextSecondary;
inline constexpr QColor kSourceBlue = KTone::kChosen;
inline constexpr QColor kLightGrey = KRole::kBorderStrong;
inline constexpr QColor kInAccent = KRole::kSuccessStrong;
inline constexpr QColor kInTint = KRole::kSuccessTint;
inline constexpr QColor kOutAccent = KRole::kWarningDeep;
inline constexpr QColor kOutTint = KRole::kWarningTint;
inline constexpr QColor kNoGpsBg = KRole::kDangerTint;
inline constexpr QColor kNoGpsFg = KRole::kDangerDeep;
inline constexpr QColor kLocatingBg = KRole::kSurfaceMuted;
inline constexpr QColor kLocatingFg = KRole::kTextSecondary;

// The hub's tone pairs (ARGB) and button colours.
inline constexpr QColor kHubTotalBg = KRole::kText;
inline constexpr QColor kHubDangerBg = kCssColor(KCSS_RED_500, 0x24);
inline constexpr QColor kHubDangerFg = KRole::kDangerStrong;
inline constexpr QColor kHubWarningBg = kCssColor(KCSS_WARNING_BRIGHT, 0x29);
inline constexpr QColor kHubWarningFg = KRole::kWarningStrong;
inline constexpr QColor kHubSuccessBg = kCssColor(KCSS_GREEN_500, 0x29);
inline constexpr QColor kHubSuccessFg = KRole::kSuccessStrong;
inline constexpr QColor kHubInfoBg = kCssColor(KCSS_TEAL_600, 0x24);
inline constexpr QColor kHubInfoFg = KTone::kTeal700;
inline constexpr QColor kHubMutedBg{0x64, 0x74, 0x88, 0x29};
inline constexpr QColor kHubMutedFg = KRole::kTextSecondary;
/// The hub's badges and pills: strong text on a translucent ground; "primary", like any
/// other word, is muted ("total" is read before the map).
inline constexpr KToneMap kHubTones{
    kToneOn(kHubMutedFg, kHubMutedBg),     kToneOn(kHubMutedFg, kHubMutedBg),
    kToneOn(kHubInfoFg, kHubInfoBg),       kToneOn(kHubSuccessFg, kHubSuccessBg),
    kToneOn(kHubWarningFg, kHubWarningBg), kToneOn(kHubDangerFg, kHubDangerBg),
};
inline constexpr QColor kBtnPrimary = KTone::kFloorBlue;
inline constexpr QColor kBtnSuccess = KTone::kFloorGreen;
inline constexpr QColor kBtnInfo = KTone::kFloorCyan;
inline constexpr QColor kBtnInfoText{0x08, 0x79, 0x90};
inline constexpr QColor kBtnDark = KTone::kFloorCharcoal;
inline constexpr QColor kBtnGrey = KTone::kSteelGrey;
/// The hub's action buttons, one colour each: primary, success and info; "warning",
/// "danger" and any other word grey ("dark" is read before the map).
inline constexpr KToneMap kHubButtonTones{
    kToneSolid(kBtnGrey),    kToneSolid(kBtnPrimary), kToneSolid(kBtnInfo),
    kToneSolid(kBtnSuccess), kToneSolid(kBtnGrey),    kToneSolid(kBtnGrey),
};
inline constexpr QColor kInk = KRole::kText;

} // namespace attpal
