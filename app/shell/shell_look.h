#pragma once

// The shells' meanings on the theme's roles and tones: the desktop sidebar, its tabs and user
// panel, the menu sections' colours. One name per meaning; the style-sheet forms follow.

#include "ui/theme/roles.h"

#include <QColor>

namespace shellpal {

/// The chosen sidebar row and tab: its ink and its fill.
inline constexpr QColor kChosen = KTone::kBrand;
/// The menu sections' colours: the main section (and a section without one of its own), the
/// registry and the reports.
inline constexpr QColor kSectionMain = KTone::kChosen;
inline constexpr QColor kSectionRegistry = KTone::kViolet600;
inline constexpr QColor kSectionReports = KTone::kTeal600;
/// The user panel's avatar ground.
inline constexpr QColor kAvatarFill = KTone::kPaleBlue;
/// The first of the four tool tiles' tones (the others are the warning, success and info
/// tints).
inline constexpr QColor kToolFill = KTone::kPurple100;
inline constexpr QColor kToolInk = KTone::kViolet600;
/// An open group's rows (KCSS_SHELL_SUBMENU).
inline constexpr QColor kSubmenu = KTone::kFrostBlue;

} // namespace shellpal

#define KCSS_SHELL_CHOSEN KCSS_BRAND
#define KCSS_SHELL_CHOSEN_FILL KCSS_BRAND_TINT
/// The workspace's name over the sidebar.
#define KCSS_SHELL_BRAND KCSS_CHOSEN
/// An open group's rows.
#define KCSS_SHELL_SUBMENU KCSS_FROST_BLUE
#define KCSS_SHELL_PRESENCE KCSS_GREEN_500
#define KCSS_SHELL_USER KCSS_SLATE_800
/// The outline of a destructive choice.
#define KCSS_SHELL_DANGER_LINE KCSS_RED_300
