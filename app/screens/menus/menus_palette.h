#pragma once

// The menus' meanings on the theme's roles and tones: the desktop rail and its panels, the web
// menu, the more screen and the company plan card. One name per meaning.

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

namespace menupal {

inline constexpr QColor kBody = KRole::kTextBody;
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kLine = KRole::kBorder;
/// The rail's bar and the panels' links; the chosen item's text and icon; its fill (also the
/// web menu's icon tiles and pressed panel rows).
inline constexpr QColor kAccent = KRole::kAccent;
inline constexpr QColor kActive = KRole::kAccentStrong;
inline constexpr QColor kChosenFill = KTone::kGoogleBlueTint;
/// Items the user hid: their label and icon.
inline constexpr QColor kHiddenLabel = KRole::kTextFaint;
inline constexpr QColor kHiddenIcon = KRole::kBorderStrong;
/// The rail's count badges and the presence dot.
inline constexpr QColor kRailBadge = KTone::kRed500;
inline constexpr QColor kPresence = KTone::kGreen500;
/// The web menu: favourites, count badges, links and group heads.
inline constexpr QColor kFavourite = KRole::kWarningBright;
inline constexpr QColor kMenuBadge = KRole::kDanger;
inline constexpr QColor kMenuLink = KTone::kChosen;
/// The company plan's badge, and the market panel's account in good standing.
inline constexpr QColor kPlan = KTone::kBrand;
inline constexpr KToneColors kAccountOk = kToneOn(kCssColor("#047857"), KTone::kEmerald50);

} // namespace menupal
