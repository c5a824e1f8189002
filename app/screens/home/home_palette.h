#pragma once

// The home screens' meanings on the theme's roles and tones: the phone home, the desktop home
// and the notifications list take their colours from here.

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

namespace homepal {

/// The key-figure tones' colour for a word they do not know (RGB): the phone home's blue and
/// the desktop's.
inline constexpr QRgb kKpiFallback = 0x1E5DC8;
inline constexpr QRgb kDeskKpiFallback = 0x2563EB;
inline constexpr QColor kInk = KRole::kText;
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kFaint = KRole::kTextFaint;
inline constexpr QColor kSlate = KRole::kTextSecondary;
inline constexpr QColor kBorder = KRole::kBorder;
inline constexpr QColor kLink = KRole::kAccent;
/// Done, urgent (with the line of an urgent box), late.
inline constexpr QColor kDone = KRole::kSuccess;
inline constexpr QColor kUrgent = KRole::kDanger;
inline constexpr QColor kUrgentLine = KTone::kRed500;
inline constexpr QColor kLate = KRole::kAttention;
/// The state tones of small figures and item tags (text on a pale ground): red, yellow,
/// green, blue and slate; "primary" is not one of them (`khome::stateTone` takes the
/// fallback for it) and "zero" is the faint slate of an empty figure.
inline constexpr KToneMap kStateTones{
    kToneOn(KTone::kSlate600, KTone::kSlate50),
    kToneOn(KTone::kSlate600, KTone::kSlate50),
    kToneOn(KTone::kBlue600, KTone::kBlue50),
    kToneOn(KTone::kGreen600, KTone::kGreen50),
    kToneOn(QColor(0xCA, 0x8A, 0x04), QColor(0xFE, 0xFC, 0xE8)),
    kToneOn(KTone::kRed600, KTone::kRed50),
};
inline constexpr KToneColors kStateZero = kToneOn(KTone::kSlate400, KTone::kSlate50);
/// A row's ink when the server names none.
inline constexpr QColor kRowInk = KTone::kChosen;
/// The hero and the attention card: kicker, accent edge, counts, the action tiles.
inline constexpr QColor kHero = KTone::kIndigo600;
inline constexpr QColor kHeroFill = KTone::kIndigo50;
inline constexpr QColor kHeroTint = KTone::kIndigo100;
inline constexpr QColor kHeroDeep = KTone::kIndigo700;
/// The marks of agenda lines and their count pills.
inline constexpr QColor kAgenda = KTone::kIndigo500;
/// Today's date line and its chips.
inline constexpr QColor kToday = KTone::kCyan600;
inline constexpr QColor kTodayFill = KTone::kCyan50;
/// The factory tile of the desktop hero.
inline constexpr QColor kFactoryTile = KTone::kSlate800;
/// The clock card's ground, from left to right (working days).
inline constexpr QColor kClockFrom = KTone::kOrange500;
inline constexpr QColor kClockTo = KTone::kOrange400;
/// The name pill of the greeting.
inline constexpr QColor kNameInk = KTone::kOrange700;
/// Unread notifications: the ground's far end and the outline.
inline constexpr QColor kUnreadTo = KTone::kSkyWash;
inline constexpr QColor kUnreadLine = kCssColor(KCSS_BLUE_500, 0x38);
/// The chip of the person a notification comes from, and that person's avatar (its initials or
/// icon on its disc).
inline constexpr KToneColors kActor = kToneOn(KTone::kIndigo800, KTone::kIndigo50);
inline constexpr KToneColors kActorAvatar = kToneOn(KTone::kIndigo900, KTone::kIndigo200);

} // namespace homepal

// The same meanings for style sheets.
#define KCSS_HOME_TODAY_TINT KCSS_CYAN_100
