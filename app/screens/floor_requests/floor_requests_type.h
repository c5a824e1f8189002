#pragma once

#include <QtGlobal>

// Font sizes of the floor requests area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace floor_requests_type {

/// Dadi call screen.
inline constexpr int kDadiCallScreenPx = 12;

/// Eca steps bar.
inline constexpr int kEcaStepsBarPx = 9;
inline constexpr int kEcaStepsBarPx2 = 13;

/// Step box.
inline constexpr int kStepBoxPx = 12;

/// Date box.
inline constexpr int kDateBoxPx = 11;
inline constexpr int kDateBoxPx2 = 15;

/// Build head.
inline constexpr int kBuildHeadTitleBoldPx = 20;
inline constexpr int kBuildHeadNormalPx = 13;

/// Build step top.
inline constexpr int kBuildStepTopHeadingBoldPx = 18;
inline constexpr int kBuildStepTopLineNormalPx = 13;
inline constexpr int kBuildStepTopNoteDemiBoldPx = 13;

/// Person card.
inline constexpr int kPersonCardPillBoldPx = 10;
inline constexpr int kPersonCardBoldPx = 15;
inline constexpr int kPersonCardNormalPx = 12;

/// Step caller.
inline constexpr int kStepCallerNormalPx = 14;

/// Place card.
inline constexpr int kPlaceCardBadgeBoldPx = 11;
inline constexpr int kPlaceCardDemiBoldPx = 12;
inline constexpr int kPlaceCardLabelBoldPx = 14;
inline constexpr int kPlaceCardSubNormalPx = 12;

/// Step place.
inline constexpr int kStepPlaceBoldPx = 14;
inline constexpr int kStepPlaceBoldPx2 = 12;
inline constexpr int kStepPlaceBoldPx3 = 15;
inline constexpr int kStepPlaceCountDemiBoldPx = 12;
inline constexpr int kStepPlaceNormalPx = 14;
inline constexpr int kStepPlaceDemiBoldPx = 13;

/// Step target.
inline constexpr int kStepTargetBoldPx = 15;
inline constexpr int kStepTargetNormalPx = 14;

/// Reason card.
inline constexpr int kReasonCardBoldPx = 15;

/// Rail slots.
inline constexpr int kRailSlotsBoldPx = 11;
inline constexpr int kRailSlotsPendingNormalPx = 13;
inline constexpr int kRailSlotsBoldPx2 = 14;
inline constexpr int kRailSlotsNormalPx = 12;
inline constexpr int kRailSlotsBoldPx3 = 13;

/// Rail.
inline constexpr int kRailBoldPx = 12;

/// Success.
inline constexpr int kSuccessTitleBoldPx = 20;
inline constexpr int kSuccessClosingTextNormalPx = 13;

/// Status.
inline constexpr int kStatusLineDemiBoldPx = 14;

/// Actions.
inline constexpr int kActionsCounterDemiBoldPx = 13;

/// Floor requests style.
inline constexpr int kFloorRequestsStyleKPurchaseChipDemiBoldPx = 13;

/// Result row.
inline constexpr qreal kResultRowNameDemiBoldPx = 13.5;
inline constexpr int kResultRowNormalPx = 12;

/// Key value.
inline constexpr qreal kKeyValueNormalPx = 11.5;
inline constexpr int kKeyValueBoldPx = 14;

/// Title.
inline constexpr qreal kTitleHeadingBoldPx = 13.5;

/// Build header.
inline constexpr int kBuildHeaderEyebrowBoldPx = 11;
inline constexpr int kBuildHeaderBoldPx = 18;
inline constexpr qreal kBuildHeaderSubtitleNormalPx = 12.5;

/// Build stock card.
inline constexpr int kBuildStockCardBoldPx = 13;
inline constexpr int kBuildStockCardBoldPx2 = 16;
inline constexpr int kBuildStockCardNormalPx = 12;
inline constexpr qreal kBuildStockCardDemiBoldPx = 12.5;

/// Build request.
inline constexpr qreal kBuildRequestDemiBoldPx = 12.5;

/// Build details.
inline constexpr qreal kBuildDetailsFileNormalPx = 12.5;
inline constexpr int kBuildDetailsNormalPx = 12;
inline constexpr qreal kBuildDetailsDemiBoldPx = 12.5;

/// Build confirm.
inline constexpr int kBuildConfirmBoldPx = 16;
inline constexpr qreal kBuildConfirmHintNormalPx = 12.5;

/// Purchase orders view.
inline constexpr int kPurchaseOrdersViewEmptyNormalPx = 14;
inline constexpr qreal kPurchaseOrdersViewNameBoldPx = 14.5;
inline constexpr int kPurchaseOrdersViewNormalPx = 12;
inline constexpr int kPurchaseOrdersViewBoldPx = 14;

/// Detail sheet.
inline constexpr int kDetailSheetBoldPx = 19;
inline constexpr qreal kDetailSheetNormalPx = 12.5;
inline constexpr qreal kDetailSheetNameNormalPx = 12.5;
inline constexpr qreal kDetailSheetBoldPx2 = 13.5;
inline constexpr int kDetailSheetDemiBoldPx = 13;
inline constexpr qreal kDetailSheetNormalPx2 = 11.5;

/// Field.
inline constexpr int kFieldBoldPx = 13;
inline constexpr int kFieldNormalPx = 11;

/// Dadi report modal.
inline constexpr int kDadiReportModalNoticeDemiBoldPx = 13;
inline constexpr int kDadiReportModalFailureDemiBoldPx = 14;

/// Head.
inline constexpr int kHeadEyebrowBoldPx = 11;
inline constexpr int kHeadTitleBoldPx = 18;

/// Bubble.
inline constexpr int kBubbleBoldPx = 14;
inline constexpr int kBubbleNormalPx = 12;

/// Wizard.
inline constexpr int kWizardBoxBoldPx = 11;

/// Type grid.
inline constexpr int kTypeGridTitleBoldPx = 14;
inline constexpr int kTypeGridDescNormalPx = 12;

/// Purchase form: sizes in its style sheets.
inline constexpr int kPurchaseFormEditorSheetCssPx = 14;

} // namespace floor_requests_type
