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
/// The day alerts' tones, text on a ground (the alert's border is its text colour, faded): a
/// rest day, paid leave, a business trip, an interval, and any other alert a warning.
inline constexpr KToneColors kAlertWarning =
    kToneOn(KRole::kWarningStrong, QColor{0xFF, 0xF4, 0xD9});
inline constexpr KToneColors kRest = kToneOn(KTone::kIndigo700, KTone::kIndigo50);
inline constexpr KToneColors kPaid = kToneOn(QColor{0x04, 0x78, 0x57}, KTone::kEmerald50);
inline constexpr KToneColors kTrip = kToneOn(KTone::kCyan700, KTone::kCyan50);
inline constexpr KToneColors kInterval = kToneOn(QColor{0x0E, 0x55, 0x66}, KTone::kCyan100);
/// The requests card: its icons and count on a pale ground, framed in the icons' colour (faded).
inline constexpr KToneColors kRequests{KTone::kIndigo500, KTone::kIndigo50, KTone::kIndigo500};
/// The profile's avatar without a photo: the person icon on a pale ground.
inline constexpr KToneColors kAvatar = kToneOn(KTone::kIndigo700, KTone::kIndigo50);
inline constexpr QColor kIndigoTab = KTone::kIndigo600;
inline constexpr QColor kRowDefault = KRole::kTextSecondary;
inline constexpr QColor kSourceBlue = KTone::kChosen;
inline constexpr QColor kLightGrey = KRole::kBorderStrong;
/// The punch tiles, in and out: the icon and top bar (line) in the accent on a tint.
inline constexpr KToneColors kIn{KRole::kSuccessStrong, KRole::kSuccessTint, KRole::kSuccessStrong};
inline constexpr KToneColors kOut{KRole::kWarningDeep, KRole::kWarningTint, KRole::kWarningDeep};
/// The location banner: no position (and a refused day), or still locating.
inline constexpr KToneColors kNoGps = kToneOn(KRole::kDangerDeep, KRole::kDangerTint);
inline constexpr KToneColors kLocating = kToneOn(KRole::kTextSecondary, KRole::kSurfaceMuted);

/// The hub's "total" badge: white on the ink.
inline constexpr KToneColors kHubTotal = kToneOn(KTone::kWhite, KRole::kText);
/// The hub's badges and pills: strong text on a translucent ground; "primary", like any
/// other word, is muted ("total" is read before the map).
inline constexpr KToneColors kHubMuted =
    kToneOn(KRole::kTextSecondary, QColor{0x64, 0x74, 0x88, 0x29});
inline constexpr KToneMap kHubTones{
    kHubMuted,
    kHubMuted,
    kToneOn(KTone::kTeal700, kCssColor(KCSS_TEAL_600, 0x24)),
    kToneOn(KRole::kSuccessStrong, kCssColor(KCSS_GREEN_500, 0x29)),
    kToneOn(KRole::kWarningStrong, kCssColor(KCSS_WARNING_BRIGHT, 0x29)),
    kToneOn(KRole::kDangerStrong, kCssColor(KCSS_RED_500, 0x24)),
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
