#pragma once

#include <QtGlobal>

// Font sizes of the menus area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace menus_type {

/// Rail font.
inline constexpr int kRailFontPx = 10;

/// Krail button.
inline constexpr int kKRailButtonPx = 9;

/// Krail avatar.
inline constexpr int kKRailAvatarPx = 17;

/// More screen.
inline constexpr int kMoreTitleLabelPx = 15;
inline constexpr qreal kMoreSubPx = 12.5;
inline constexpr int kMoreTitlePx = 15;

/// Rail panels.
inline constexpr int kRailPanelsLabelPx = 13;
inline constexpr qreal kRailPanelsLabelDemiBoldPx = 11.5;
inline constexpr qreal kRailPanelsTextPx = 13.5;
inline constexpr qreal kRailPanelsSubtitlePx = 11.5;
inline constexpr int kRailPanelsTitleLabelPx = 15;
inline constexpr qreal kRailPanelsSectionLabelPx = 13.5;
inline constexpr int kRailPanelsNameLabelPx = 15;
inline constexpr int kRailPanelsRomajiPx = 12;
inline constexpr int kRailPanelsRolePx = 12;
inline constexpr int kRailPanelsNotePx = 12;
inline constexpr qreal kRailPanelsRailMkStatusPx = 11.5;
inline constexpr qreal kRailPanelsToneLabelPx = 13.5;
inline constexpr int kRailPanelsRailMkPlanPx = 12;
inline constexpr int kRailPanelsRailMkNextPx = 12;
inline constexpr qreal kRailPanelsCategoryPx = 13.5;
inline constexpr int kRailPanelsNonePx = 13;

/// Web menu view.
inline constexpr int kWebMenuViewLabelPx = 13;
inline constexpr int kWebMenuViewLabelDemiBoldPx = 15;
inline constexpr int kWebMenuViewWmItemsPx = 12;
inline constexpr int kWebMenuViewGroupLabelPx = 13;
inline constexpr int kWebMenuViewStripPx = 12;
inline constexpr int kWebMenuViewLabelMediumPx = 14;
inline constexpr int kWebMenuViewSubPx = 12;
inline constexpr int kWebMenuViewLabelMediumPx2 = 12;

/// Rail: an item's label.
inline constexpr qreal kRailItemPx = 13.5;

} // namespace menus_type
