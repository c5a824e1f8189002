#pragma once

#include "ui/theme/roles.h"

#include <QColor>

// The sales revenue screen's colours: what a tone of its figures means.
namespace salesrev {
/// Key figure values by tone.
inline constexpr QColor kToneGreen = kCssColor(KCSS_GREEN_700);
inline constexpr QColor kToneBlue = kCssColor(KCSS_BLUE_700);
inline constexpr QColor kToneOrange = kCssColor(KCSS_ORANGE_700);
inline constexpr QColor kTonePurple = kCssColor("#673AB7"); // deep purple
inline constexpr QColor kToneTeal = kCssColor("#009688");
inline constexpr QColor kToneInk = kCssColor(KCSS_SLATE_900);
/// Subtitles, hints, inactive states, old values.
inline constexpr QColor kMuted = kCssColor(KCSS_SLATE_500);
/// The internal-information banner: white bold text on it.
inline constexpr QColor kBanner = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kOnBanner = kCssColor(KCSS_WHITE);
/// Gross profit and active settings: green; a loss and deactivation: red.
inline constexpr QColor kGain = kCssColor(KCSS_GREEN_700);
inline constexpr QColor kLoss = kCssColor(KCSS_RED_600);
/// Tiles and boxes.
inline constexpr QColor kTileBorder = kCssColor(KCSS_SLATE_200);
inline constexpr QColor kTile = kCssColor(KCSS_WHITE);
/// A field's error line.
inline constexpr QColor kError = kCssColor(KCSS_RED_600);
} // namespace salesrev
