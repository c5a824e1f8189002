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
inline constexpr int kFleetApproveDialogBoldPx = 17;
inline constexpr qreal kFleetApproveDialogHeaderLabelDemiBoldPx = 13.5;
inline constexpr int kFleetApproveDialogMediumPx = 13;
inline constexpr qreal kFleetApproveDialogNormalPx = 11.5;
inline constexpr int kFleetApproveDialogDemiBoldPx = 13;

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
inline constexpr int kBoxCardCodeExtraBoldPx = 14;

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
inline constexpr int kSystemUsersScreenLabelBoldPx = 12;

/// Progress card.
inline constexpr int kProgressCardHeadlineBlackPx = 17;
inline constexpr int kProgressCardShownBoldPx = 13;
inline constexpr int kProgressCardNormalPx = 13;

/// Team view.
inline constexpr int kTeamViewExtraBoldPx = 15;

/// Cleaning task card.
inline constexpr int kCleaningTaskCardShownBlackPx = 13;
inline constexpr qreal kCleaningTaskCardTitleExtraBoldPx = 15.5;
inline constexpr qreal kCleaningTaskCardNormalPx = 13.5;
inline constexpr int kCleaningTaskCardNormalPx2 = 13;

/// Cleaning confirm sheet.
inline constexpr int kCleaningConfirmSheetBlackPx = 18;
inline constexpr int kCleaningConfirmSheetNormalPx = 13;
inline constexpr qreal kCleaningConfirmSheetExtraBoldPx = 14.5;
inline constexpr int kCleaningConfirmSheetLineNormalPx = 13;
inline constexpr int kCleaningConfirmSheetDemiBoldPx = 13;
inline constexpr int kCleaningConfirmSheetCountNormalPx = 11;
inline constexpr int kCleaningConfirmSheetBoldPx = 13;
inline constexpr qreal kCleaningConfirmSheetNormalPx2 = 12.5;

/// Person.
inline constexpr int kPersonTextBoldPx = 13;

/// Name cell.
inline constexpr int kNameCellExtraBoldPx = 14;
inline constexpr int kNameCellNormalPx = 12;

/// Managers cell.
inline constexpr int kManagersCellNormalPx = 13;

/// Structure cell.
inline constexpr int kStructureCellNormalPx = 12;
inline constexpr int kStructureCellPathMediumPx = 13;

/// Money cell.
inline constexpr int kMoneyCellLabelNormalPx = 12;
inline constexpr int kMoneyCellLabelBoldPx = 13;

/// Table of.
inline constexpr int kTableOfLabelBoldPx = 12;

/// Cards of.
inline constexpr int kCardsOfTextNormalPx = 12;

/// Open members.
inline constexpr int kOpenMembersTitleBoldPx = 17;
inline constexpr int kOpenMembersEmptyNormalPx = 13;
inline constexpr int kOpenMembersNormalPx = 12;

/// Add foot.
inline constexpr qreal kAddFootNormalPx = 11.5;

/// Hero.
inline constexpr int kHeroNormalPx = 13;
inline constexpr int kHeroBoldPx = 20;
inline constexpr qreal kHeroNormalPx2 = 11.5;

/// Panel.
inline constexpr int kPanelNormalPx = 11;
inline constexpr int kPanelBoldPx = 15;
inline constexpr qreal kPanelPillBoldPx = 11.5;
inline constexpr qreal kPanelNormalPx2 = 11.5;

/// Director finance screen.
inline constexpr qreal kDirectorFinanceScreenLabelNormalPx = 12.5;

/// Chip.
inline constexpr int kChipNormalPx = 12;

/// Person line.
inline constexpr int kPersonLineBoldPx = 13;
inline constexpr qreal kPersonLineNormalPx = 11.5;

/// Director people screen cell.
inline constexpr int kDirectorPeopleScreenCellNormalPx = 12;

/// Roster body.
inline constexpr qreal kRosterBodyEmptyNormalPx = 12.5;
inline constexpr qreal kRosterBodyNormalPx = 11.5;

/// Director people screen.
inline constexpr int kDirectorPeopleScreenNormalPx = 11;
inline constexpr int kDirectorPeopleScreenBoldPx = 15;
inline constexpr qreal kDirectorPeopleScreenEmptyNormalPx = 12.5;

/// Directory detail screen.
inline constexpr int kDirectoryDetailScreenNameBoldPx = 20;
inline constexpr int kDirectoryDetailScreenSecondNormalPx = 13;

/// Note.
inline constexpr int kNoteMediumPx = 13;

/// Key value.
inline constexpr qreal kKeyValueCaptionNormalPx = 12.5;
inline constexpr int kKeyValueShownNormalPx = 13;

/// Counted.
inline constexpr int kCountedNormalPx = 11;

/// Captioned.
inline constexpr qreal kCaptionedDemiBoldPx = 12.5;

/// Reject content.
inline constexpr int kRejectContentBoldPx = 17;
inline constexpr qreal kRejectContentNormalPx = 13.5;
inline constexpr qreal kRejectContentDemiBoldPx = 13.5;

/// Fleet enroll screen.
inline constexpr int kFleetEnrollScreenNormalPx = 13;
inline constexpr int kFleetEnrollScreenHeadingBoldPx = 15;

/// Pending card.
inline constexpr qreal kPendingCardDemiBoldPx = 11.5;
inline constexpr int kPendingCardBoldPx = 16;
inline constexpr int kPendingCardStateTextNormalPx = 13;

/// Done card.
inline constexpr int kDoneCardBoldPx = 14;
inline constexpr int kDoneCardMetaNormalPx = 12;
inline constexpr qreal kDoneCardNormalPx = 12.5;
inline constexpr qreal kDoneCardInstalledDemiBoldPx = 12.5;

/// Organisation palette.
inline constexpr qreal kOrganisationPaletteKCleanPillExtraBoldPx = 11.5;
inline constexpr qreal kOrganisationPaletteKPeopleRoleChipDemiBoldPx = 11.5;
inline constexpr int kOrganisationPaletteKDeptPillDemiBoldPx = 12;
inline constexpr int kOrganisationPaletteKDeptCountPillExtraBoldPx = 12;
inline constexpr int kOrganisationPaletteKServiceTagNormalPx = 12;

/// Item line.
inline constexpr qreal kItemLineBoldPx = 13.5;
inline constexpr int kItemLineNormalPx = 12;
inline constexpr qreal kItemLineQuantityBoldPx = 13.5;
inline constexpr qreal kItemLineShortDemiBoldPx = 11.5;

/// Rudazo detail screen.
inline constexpr int kRudazoDetailScreenExtraBoldPx = 20;
inline constexpr int kRudazoDetailScreenBoldPx = 17;
inline constexpr int kRudazoDetailScreenNotesLabelNormalPx = 13;
inline constexpr qreal kRudazoDetailScreenWhenBoldPx = 13.5;
inline constexpr qreal kRudazoDetailScreenWhoNormalPx = 12.5;

/// Summary panel.
inline constexpr int kSummaryPanelNormalPx = 13;

/// Row cells.
inline constexpr qreal kRowCellsDemiBoldPx = 13.5;
inline constexpr qreal kRowCellsNormalPx = 11.5;
inline constexpr int kRowCellsDueNormalPx = 13;
inline constexpr int kRowCellsCodeLabelBoldPx = 13;
inline constexpr int kRowCellsNormalPx2 = 13;

/// Pager.
inline constexpr int kPagerTextDemiBoldPx = 13;

/// Staff detail screen.
inline constexpr int kStaffDetailScreenNameLabelExtraBoldPx = 22;
inline constexpr int kStaffDetailScreenKanaLabelNormalPx = 12;

/// Render filters.
inline constexpr int kRenderFiltersBoldPx = 12;

} // namespace organisation_type
