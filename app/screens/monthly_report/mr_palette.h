#pragma once

#include "ui/theme/roles.h"

#include <QColor>

// The monthly report screens' colours: what a state or a tone of the report means.
namespace mr {
/// A filled action button of the report: white text on blue.
inline constexpr QColor kPrimary = kCssColor(KCSS_BLUE_600);
inline constexpr QColor kOnPrimary = kCssColor(KCSS_WHITE);
/// The outline of a plain button and its text.
inline constexpr QColor kOutline = kCssColor(KCSS_SLATE_200);
inline constexpr QColor kOutlineText = kCssColor(KCSS_BLUE_600);
/// Status pills by tone: background and text.
inline constexpr QColor kSuccessGround = kCssColor(KCSS_EMERALD_50);
inline constexpr QColor kSuccessText = kCssColor("#047857");
inline constexpr QColor kDangerGround = kCssColor(KCSS_RED_50);
inline constexpr QColor kDangerText = kCssColor(KCSS_RED_700);
inline constexpr QColor kInfoGround = kCssColor(KCSS_BLUE_50);
inline constexpr QColor kInfoText = kCssColor(KCSS_BLUE_700);
inline constexpr QColor kWarningGround = kCssColor(KCSS_AMBER_50);
inline constexpr QColor kWarningText = kCssColor(KCSS_AMBER_700);
/// Hints and field captions: slate grey.
inline constexpr QColor kHint = kCssColor(KCSS_SLATE_500);
/// Cards and sections: white with a light slate border.
inline constexpr QColor kCardBorder = kCssColor(KCSS_SLATE_200);
/// The count line of the line list: light red on the expense side, light blue on the income
/// side.
inline constexpr QColor kOutLine = kCssColor("#FECACA");
inline constexpr QColor kInLine = kCssColor(KCSS_BLUE_200);
} // namespace mr
