#pragma once

#include <QtGlobal>

// Font sizes of the dadi ticket area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_ticket_type {

/// Dadi batch tag.
inline constexpr int kDadiBatchTagPx = 12;

/// Shown.
inline constexpr qreal kShownPx = 15;

/// Dadi file card.
inline constexpr qreal kDadiFileCardTitleLabelPx = 15;
inline constexpr qreal kDadiFileCardSecondNormalPx = 12.5;
inline constexpr qreal kDadiFileCardLineNormalPx = 12.5;

/// Paint time.
inline constexpr qreal kPaintTimePx = 14;

/// Note text rect.
inline constexpr qreal kNoteTextRectPx = 13;

/// History height.
inline constexpr qreal kHistoryHeightNotePx = 13;
inline constexpr qreal kHistoryHeightPx = 12;

/// Paint history.
inline constexpr qreal kPaintHistoryBadgePx = 12;
inline constexpr qreal kPaintHistoryStepPx = 14;
inline constexpr qreal kPaintHistoryPx = 13;
inline constexpr qreal kPaintHistoryPx2 = 12;

/// Item font.
inline constexpr qreal kItemFontPx = 12.5;
inline constexpr qreal kItemFontPx2 = 13;

/// Name font.
inline constexpr qreal kNameFontPx = 15;

/// Paint face.
inline constexpr qreal kPaintFacePx = 0.36;

/// Badge size.
inline constexpr qreal kBadgeSizePx = 12;

/// Paint badge.
inline constexpr qreal kPaintBadgePx = 12;

/// Ticket tab.
inline constexpr qreal kTicketTabPx = 14.5;
inline constexpr qreal kTicketTabBoldPx = 11.5;

/// Badge width.
inline constexpr qreal kBadgeWidthPx = 11.5;

/// Dadi face.
inline constexpr qreal kDadiFacePx = 0.36;

/// Batch alert.
inline constexpr qreal kBatchAlertLabelNormalPx = 13.5;

/// Dadi batch dialog.
inline constexpr int kDadiBatchDialogTitleBoldPx = 17;
inline constexpr qreal kDadiBatchDialogLineNormalPx = 13.5;

/// Build choice.
inline constexpr int kBuildChoiceNameBoldPx = 14;
inline constexpr qreal kBuildChoiceLabelBoldPx = 11.5;
inline constexpr qreal kBuildChoiceHintNormalPx = 12.5;
inline constexpr int kBuildChoiceNoneNormalPx = 13;
inline constexpr int kBuildChoiceTitleBoldPx = 15;
inline constexpr int kBuildChoiceNoteNormalPx = 12;

/// Planned demands panel.
inline constexpr int kPlannedDemandsPanelTitleBoldPx = 16;
inline constexpr qreal kPlannedDemandsPanelDescNormalPx = 12.5;
inline constexpr int kPlannedDemandsPanelLabelBoldPx = 11;

/// Build batch bar.
inline constexpr int kBuildBatchBarSelectedBoldPx = 13;

/// Build summary.
inline constexpr int kBuildSummaryLabelNormalPx = 12;
inline constexpr int kBuildSummaryNormalPx = 12;
inline constexpr int kBuildSummaryBoldPx = 12;

/// Build row.
inline constexpr int kBuildRowNameDemiBoldPx = 16;
inline constexpr qreal kBuildRowQtyNormalPx = 12.5;

/// Closing question.
inline constexpr int kClosingQuestionTextNormalPx = 15;

/// Header panel.
inline constexpr int kHeaderPanelHeadingBlackPx = 16;
inline constexpr qreal kHeaderPanelLineNormalPx = 12.5;

/// File info.
inline constexpr int kFileInfoTitleBlackPx = 17;
inline constexpr qreal kFileInfoLabelNormalPx = 13.5;
inline constexpr qreal kFileInfoNoteNormalPx = 13.5;

/// Dadi files tab.
inline constexpr int kDadiFilesTabEmptyNormalPx = 14;

/// Dadi station process files.
inline constexpr int kDadiStationProcessFilesTitleBlackPx = 15;
inline constexpr qreal kDadiStationProcessFilesHintNormalPx = 12.5;
inline constexpr qreal kDadiStationProcessFilesNameBoldPx = 13.5;

/// Caption.
inline constexpr int kCaptionLabelBoldPx = 12;

/// Product card.
inline constexpr qreal kProductCardBlackPx = 13.5;
inline constexpr int kProductCardNameNormalPx = 13;

/// Kpi.
inline constexpr int kKpiBoldPx = 12;
inline constexpr int kKpiFigureBlackPx = 20;

/// Ticket gyoumu cell.
inline constexpr int kTicketGyoumuCellNormalPx = 12;
inline constexpr qreal kTicketGyoumuCellFigureBlackPx = 15.5;
inline constexpr int kTicketGyoumuCellLineNormalPx = 12;

/// Process card.
inline constexpr int kProcessCardBlackPx = 17;

/// Dadi gyoumu strip.
inline constexpr qreal kDadiGyoumuStripNameBlackPx = 13.5;
inline constexpr int kDadiGyoumuStripNormalPx = 13;
inline constexpr int kDadiGyoumuStripBoldPx = 13;
inline constexpr qreal kDadiGyoumuStripNormalPx2 = 11.5;

/// Dadi gyoumu case.
inline constexpr int kDadiGyoumuCaseTitleBlackPx = 18;
inline constexpr int kDadiGyoumuCaseHintNormalPx = 12;
inline constexpr int kDadiGyoumuCaseLabelBoldPx = 16;
inline constexpr int kDadiGyoumuCaseNormalPx = 16;
inline constexpr int kDadiGyoumuCaseLineBlackPx = 16;
inline constexpr int kDadiGyoumuCaseNormalPx2 = 12;

/// Dadi gyoumu time.
inline constexpr int kDadiGyoumuTimeBlackPx = 18;
inline constexpr int kDadiGyoumuTimeNormalPx = 12;
inline constexpr int kDadiGyoumuTimeNoteNormalPx = 12;
inline constexpr int kDadiGyoumuTimeLineDemiBoldPx = 13;
inline constexpr int kDadiGyoumuTimeDemiBoldPx = 13;
inline constexpr int kDadiGyoumuTimeBoldPx = 13;

/// Hist centred.
inline constexpr int kHistCentredLabelNormalPx = 14;

/// Dadi time tab.
inline constexpr int kDadiTimeTabTitleBlackPx = 16;
inline constexpr qreal kDadiTimeTabDescriptionNormalPx = 12.5;

/// Ticket lookup screen.
inline constexpr int kTicketLookupScreenTitleBoldPx = 16;
inline constexpr qreal kTicketLookupScreenHintNormalPx = 12.5;

/// Filter button.
inline constexpr int kFilterButtonTextBoldPx = 13;
inline constexpr int kFilterButtonBadgeBoldPx = 11;

/// Fact box.
inline constexpr int kFactBoxNormalPx = 12;
inline constexpr int kFactBoxBoldPx = 14;

/// Dadi materials tab.
inline constexpr int kDadiMaterialsTabTitleBlackPx = 16;
inline constexpr int kDadiMaterialsTabEmptyNormalPx = 14;

/// Dadi material detail.
inline constexpr int kDadiMaterialDetailTitleBlackPx = 17;
inline constexpr int kDadiMaterialDetailNameLabelBoldPx = 17;
inline constexpr int kDadiMaterialDetailLabelNormalPx = 13;
inline constexpr int kDadiMaterialDetailHeadingBlackPx = 14;
inline constexpr int kDadiMaterialDetailNoneNormalPx = 13;
inline constexpr int kDadiMaterialDetailLineNormalPx = 13;

/// Dadi gyoumu materials.
inline constexpr int kDadiGyoumuMaterialsTitleBlackPx = 16;
inline constexpr qreal kDadiGyoumuMaterialsHintNormalPx = 12.5;
inline constexpr int kDadiGyoumuMaterialsNoneNormalPx = 13;
inline constexpr qreal kDadiGyoumuMaterialsBoldPx = 11.5;
inline constexpr qreal kDadiGyoumuMaterialsShownBoldPx = 13.5;
inline constexpr int kDadiGyoumuMaterialsBoldPx2 = 14;
inline constexpr qreal kDadiGyoumuMaterialsNormalPx = 12.5;

/// Dadi reason sheet.
inline constexpr int kDadiReasonSheetHeadingBlackPx = 17;
inline constexpr int kDadiReasonSheetBoldPx = 13;

/// Dadi ticket screen.
inline constexpr int kDadiTicketScreenTitleBlackPx = 17;

/// Hero.
inline constexpr int kHeroEyebrowDemiBoldPx = 12;

/// Nav button.
inline constexpr int kNavButtonTextDemiBoldPx = 13;

/// Facts strip.
inline constexpr int kFactsStripTextBoldPx = 13;

/// Info grid.
inline constexpr int kInfoGridHintTextNormalPx = 13;
inline constexpr qreal kInfoGridLineNormalPx = 12.5;
inline constexpr qreal kInfoGridEntryDemiBoldPx = 12.5;

/// Add steps.
inline constexpr int kAddStepsEmptyNormalPx = 14;

/// Card heading.
inline constexpr qreal kCardHeadingLabelBoldPx = 11.5;

/// Dadi band.
inline constexpr int kDadiBandBoldPx = 20;

/// Header.
inline constexpr int kHeaderNameBoldPx = 21;
inline constexpr int kHeaderLabelNormalPx = 13;
inline constexpr int kHeaderMineBoldPx = 12;

/// Actor row.
inline constexpr int kActorRowNormalPx = 13;
inline constexpr int kActorRowNameBoldPx = 13;

/// Dadi step card.
inline constexpr int kDadiStepCardTextBoldPx = 13;
inline constexpr qreal kDadiStepCardBoldPx = 13.5;
inline constexpr int kDadiStepCardNoneNormalPx = 13;
inline constexpr int kDadiStepCardBoldPx2 = 13;
inline constexpr int kDadiStepCardTextNormalPx = 13;
inline constexpr qreal kDadiStepCardTextBoldPx2 = 12.5;
inline constexpr int kDadiStepCardTextNormalPx2 = 12;

/// Planned demands: sizes in its style sheets.
inline constexpr int kPlannedDemandsInitialsCssPx = 10;
inline constexpr int kPlannedDemandsShapeCssPx = 13;
inline constexpr int kPlannedDemandsAccessCssPx = 13;

/// Ticket lookup screen: sizes in its style sheets.
inline constexpr int kLookupScanCssPx = 14;
inline constexpr int kLookupFieldCssPx = 16;
inline constexpr int kLookupOpenCssPx = 14;

/// Ticket reason sheet: sizes in its style sheets.
inline constexpr int kReasonSheetConfirmCssPx = 15;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kPlannedDemandsChipCssPx = 12;
inline constexpr int kStepCardActionCssPx = 15;

} // namespace dadi_ticket_type
