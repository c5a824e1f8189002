#pragma once

#include "ui/theme/roles.h"

#include <QColor>

// The print-media studio's colours.
namespace media_studio {
/// The studio's blue: tree icons, captions, check marks, outlined button labels.
inline constexpr QColor kBlue = kCssColor("#1372B9");
/// Panels: white inside a thin grey-blue border, the header on a light ground.
inline constexpr QColor kPanel = kCssColor(KCSS_WHITE);
inline constexpr QColor kPanelBorder = kCssColor(KCSS_SLATE_200);
inline constexpr QColor kPanelHead = kCssColor(KCSS_SLATE_50);
/// The selected model's leaf.
inline constexpr QColor kSelected = kCssColor(KCSS_BLUE_50);
/// Body text, hints and badges, the rules between tree groups.
inline constexpr QColor kInk = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kHint = kCssColor(KCSS_SLATE_500);
inline constexpr QColor kRule = kCssColor(KCSS_SLATE_200);
} // namespace media_studio
