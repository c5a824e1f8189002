#pragma once

#include <QtGlobal>

// Font sizes of the organisation area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace organisation_type {

/// Progress ring.
inline constexpr qreal kProgressRingPx = 14;

/// Link text.
inline constexpr qreal kLinkTextPx = 12;

/// Tile view.
inline constexpr qreal kTileViewPx = 11.5;
inline constexpr qreal kTileViewExtraBoldPx = 20;

/// Bar label font.
inline constexpr qreal kBarLabelFontPx = 12;

/// Figure font.
inline constexpr qreal kFigureFontPx = 12;

/// Natural width.
inline constexpr qreal kNaturalWidthPx = 20;
inline constexpr qreal kNaturalWidthPx2 = 11.5;

/// Director tile.
inline constexpr qreal kDirectorTileTextPx = 20;
inline constexpr qreal kDirectorTileHeightPx = 11.5;
inline constexpr qreal kDirectorTilePx = 20;
inline constexpr qreal kDirectorTileLabelPx = 11.5;
inline constexpr qreal kDirectorTileValueHeightPx = 20;

/// Director payees.
inline constexpr qreal kDirectorPayeesLinePx = 12.5;
inline constexpr qreal kDirectorPayeesHeadPx = 11.5;
inline constexpr qreal kDirectorPayeesFontsPx = 12.5;
inline constexpr qreal kDirectorPayeesPx = 12.5;

/// Director link.
inline constexpr qreal kDirectorLinkPx = 13;

/// Row height.
inline constexpr qreal kRowHeightPx = 12.5;

/// People headcount.
inline constexpr qreal kPeopleHeadcountLabelPx = 12.5;
inline constexpr qreal kPeopleHeadcountPx = 12.5;

/// Fleet approve dialog.
inline constexpr qreal kFleetApproveDialogConfirmPx = 13.5;

/// Title font.
inline constexpr qreal kTitleFontPx = 15;

/// Description font.
inline constexpr qreal kDescriptionFontPx = 12.5;

/// Count font.
inline constexpr qreal kCountFontPx = 24;

/// Count label font.
inline constexpr qreal kCountLabelFontPx = 12;

/// Decision button.
inline constexpr qreal kDecisionButtonPx = 14;

/// Place ring.
inline constexpr qreal kPlaceRingPx = 14;

/// Box card.
inline constexpr qreal kBoxCardElidedTextPx = 14;

/// Name font.
inline constexpr qreal kNameFontPx = 14;

/// Small font.
inline constexpr qreal kSmallFontPx = 12;

/// Tag font.
inline constexpr qreal kTagFontPx = 11.5;

/// System users delegate.
inline constexpr qreal kSystemUsersDelegatePx = 17;

/// System users screen.
inline constexpr qreal kSystemUsersScreenResultsPx = 13;

} // namespace organisation_type
