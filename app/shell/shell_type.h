#pragma once

#include <QtGlobal>

// Font sizes of the shell area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace shell_type {

/// Subtitle font.
inline constexpr int kSubtitleFontPx = 11;

/// Badge font.
inline constexpr int kBadgeFontPx = 11;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kPaletteQueryCssPx = 15;
inline constexpr int kPaletteEscKeyCssPx = 11;
inline constexpr int kPaletteFooterCssPx = 11;
inline constexpr int kPaletteRowSubtitleCssPx = 11;
inline constexpr int kPaletteRowKeysCssPx = 11;
inline constexpr int kSearchKeysCssPx = 11;
inline constexpr int kNotificationsBadgeCssPx = 10;
inline constexpr int kSidebarCountPillCssPx = 11;
inline constexpr int kSidebarWordmarkCssPx = 18;
inline constexpr int kSidebarVersionCssPx = 11;
inline constexpr int kSidebarGroupTitleCssPx = 11;
inline constexpr int kSidebarWebButtonCssPx = 14;
inline constexpr int kSidebarSectionHeaderCssPx = 11;
inline constexpr int kSidebarSectionCaptionCssPx = 11;
inline constexpr int kSidebarRoleChipCssPx = 10;
inline constexpr int kSidebarToolsCaptionCssPx = 11;

} // namespace shell_type
