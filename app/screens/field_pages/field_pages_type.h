#pragma once

#include <QtGlobal>

// Font sizes of the field pages area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace field_pages_type {

/// Bars.
inline constexpr int kBarsPx = 13;

/// Widths.
inline constexpr int kWidthsHeadPx = 12;
inline constexpr int kWidthsBodyPx = 13;

/// Ft rank table.
inline constexpr int kFtRankTableHeadPx = 12;
inline constexpr int kFtRankTableBodyPx = 13;

/// Fabrication time sheets' small tiles.
inline constexpr qreal kMiniCaptionPx = 10.5;
inline constexpr int kMiniFigurePx = 20;

/// Goods receiving: the list's painted rows.
inline constexpr int kReceiptPersonPx = 13;
inline constexpr int kReceiptInitialPx = 11;
inline constexpr int kReceiptPillPx = 12;
inline constexpr int kReceiptButtonPx = 13;
inline constexpr int kReceiptCodePx = 12;
inline constexpr int kReceiptTitlePx = 15;
inline constexpr int kReceiptMetaPx = 12;
inline constexpr int kReceiptItemNamePx = 14;
inline constexpr int kReceiptQuantityPx = 18;
inline constexpr int kReceiptDoneQuantityPx = 15;
inline constexpr int kReceiptDatePx = 13;
inline constexpr int kReceiptLatePx = 11;
inline constexpr int kReceiptDestinationPx = 12;

/// Goods receiving: the page, the receive dialog, its result and the OCR dialog.
inline constexpr int kReceiveNoticePx = 14;
inline constexpr qreal kReceiveHintPx = 12.5;
inline constexpr qreal kReceiveColumnHeadPx = 12.5;
inline constexpr int kReceiveSectionTitlePx = 16;
inline constexpr int kReceiveSectionCountPx = 12;
inline constexpr int kReceiveFieldPx = 14;
inline constexpr int kReceiveFactCaptionPx = 10;
inline constexpr int kReceiveBodyPx = 13;
inline constexpr int kReceiveEyebrowPx = 11;
inline constexpr int kReceiveTitlePx = 17;
inline constexpr int kReceiveHintSmallPx = 12;
inline constexpr int kOcrTitlePx = 18;
inline constexpr int kOcrHeadingPx = 14;
inline constexpr int kOcrItemPx = 14;
inline constexpr int kOcrScorePx = 12;

/// Overtime (zangyo): the month, the people and their days.
inline constexpr qreal kZangyoRowTitlePx = 13.5;
inline constexpr int kZangyoRowDetailPx = 12;
inline constexpr int kZangyoMonthPx = 18;
inline constexpr int kZangyoPersonPx = 15;
inline constexpr qreal kZangyoPersonDetailPx = 12.5;
inline constexpr int kZangyoTotalPx = 20;
inline constexpr int kZangyoSheetNamePx = 20;
inline constexpr int kZangyoSheetTotalsPx = 13;
inline constexpr int kZangyoDayTotalPx = 14;

/// Field requests.
inline constexpr int kRequestHintPx = 12;
inline constexpr int kRequestPersonPx = 16;
inline constexpr int kRequestBodyPx = 13;
inline constexpr qreal kRequestRowTitlePx = 13.5;
inline constexpr int kRequestWhoPx = 18;
inline constexpr qreal kRequestWhoDetailPx = 12.5;
inline constexpr int kRequestDatePx = 14;
inline constexpr qreal kRequestFieldTitlePx = 13.5;

/// Assets.
inline constexpr qreal kAssetDetailPx = 12.5;
inline constexpr qreal kAssetRowTitlePx = 14.5;
inline constexpr int kAssetNamePx = 19;
inline constexpr int kAssetCodePx = 13;
inline constexpr int kAssetUsageTotalPx = 13;
inline constexpr qreal kAssetNotesPx = 13.5;
inline constexpr qreal kAssetUseTitlePx = 13.5;
inline constexpr int kAssetUseDetailPx = 12;
inline constexpr int kAssetSectionTitlePx = 17;
inline constexpr qreal kAssetFieldLabelPx = 12.5;

/// Shipping detail.
inline constexpr int kShippingTitlePx = 20;
inline constexpr int kShippingClientPx = 14;
inline constexpr int kShippingRowTitlePx = 14;
inline constexpr int kShippingRowDetailPx = 12;
inline constexpr int kShippingQuantityPx = 14;
inline constexpr int kShippingAcceptTitlePx = 17;
inline constexpr qreal kShippingFieldCaptionPx = 12.5;
inline constexpr int kShippingCompleteTitlePx = 18;

/// Gas cylinders.
inline constexpr qreal kGasFieldTitlePx = 13.5;
inline constexpr int kGasCodePx = 20;
inline constexpr int kGasFactsPx = 13;
inline constexpr int kGasDetailPx = 12;
inline constexpr qreal kGasPlacePx = 13.5;
inline constexpr int kGasRowCodePx = 15;
inline constexpr qreal kGasKindPx = 12.5;
inline constexpr int kGasNewPx = 15;
inline constexpr int kGasFormCodePx = 18;

/// External clock.
inline constexpr int kClockGreetingPx = 20;
inline constexpr int kClockBodyPx = 13;
inline constexpr int kClockStatePx = 16;
inline constexpr qreal kClockStateHintPx = 12.5;
inline constexpr int kClockHintPx = 12;
inline constexpr qreal kClockFieldTitlePx = 13.5;
inline constexpr qreal kClockSecureNotePx = 11.5;

/// Locations.
inline constexpr qreal kLocationRowTitlePx = 14.5;
inline constexpr qreal kLocationDetailPx = 12.5;
inline constexpr int kLocationNamePx = 18;
inline constexpr int kLocationQuantityPx = 14;
inline constexpr qreal kLocationNotePx = 11.5;
inline constexpr int kLocationDescriptionPx = 13;

/// Common.
inline constexpr int kCommonTitlePx = 17;

/// Daily report screen.
inline constexpr int kDailyReportDayPx = 18;
inline constexpr int kDailyReportNamePx = 15;
inline constexpr qreal kDailyReportTimesPx = 12.5;
inline constexpr int kDailyReportIdlePx = 16;
inline constexpr int kDailyReportLookTitlePx = 15;

/// Dest form.
inline constexpr int kDestFormTitlePx = 14;
inline constexpr int kDestFormNotePx = 12;
inline constexpr int kDestFormCaseNoLocationPx = 13;
inline constexpr int kDestFormDestinationNoMatchPx = 13;

/// Downloads screen.
inline constexpr int kDownloadsTitlePx = 14;

/// Fabrication time charts.
inline constexpr qreal kFabricationTimeChartsTextPx = 11.5;
inline constexpr qreal kFabricationTimeChartsLabelPx = 12.5;
inline constexpr int kFabricationTimeChartsSharePx = 12;
inline constexpr int kFabricationTimeChartsShownAtPx = 10;
inline constexpr int kFabricationTimeChartsUnitPx = 10;

/// Fabrication time screen.
inline constexpr int kFabricationTimeCaptionPx = 11;
inline constexpr int kFabricationTimeCountPx = 22;
inline constexpr qreal kFabricationTimeNamePx = 12.5;
inline constexpr qreal kFabricationTimeCaptionMediumPx = 10.5;
inline constexpr int kFabricationTimeTitlePx = 14;
inline constexpr int kFabricationTimeSubtitlePx = 12;
inline constexpr int kFabricationTimeFigurePx = 14;
inline constexpr int kFabricationTimeRangePx = 12;
inline constexpr int kFabricationTimeKpiBottleneckPx = 12;
inline constexpr int kFabricationTimeNeckNeckPx = 15;

/// Fabrication time sheets.
inline constexpr qreal kFabricationTimeSheetsLabelPx = 13.5;
inline constexpr int kFabricationTimeSheetsTitleLabelPx = 19;
inline constexpr qreal kFabricationTimeSheetsSubPx = 12.5;

/// Field style.
inline constexpr int kStyleReceivePillPx = 12;

/// Gas form.
inline constexpr qreal kGasFormCodeCaptionPx = 12.5;
inline constexpr qreal kGasFormTitlePx = 13.5;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kGasPillCssPx = 12;

/// Location: a place's mark, and the mark at its small size.
inline constexpr int kLocationMarkPx = 15;
inline constexpr int kLocationMarkSmallPx = 11;
/// Receipts list: a muted person, the references, an item's sub-line and the "of" after its
/// quantity.
inline constexpr qreal kReceiptPersonMutedPx = 12.5;
inline constexpr int kReceiptRefPx = 12;
inline constexpr int kReceiptItemSubPx = 12;
inline constexpr int kReceiptQuantityOfPx = 11;

} // namespace field_pages_type
