#pragma once

#include <QtGlobal>

// Font sizes of the dadi area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_type {

/// Dock button.
inline constexpr int kDockButtonPx = 10;

/// Dadi cut labels dialog.
inline constexpr int kDadiCutLabelsDialogButtonPx = 16;
inline constexpr int kDadiCutLabelsDialogPx = 20;

/// Show.
inline constexpr int kShowPx = 15;

/// Redraw.
inline constexpr int kRedrawPx = 20;
inline constexpr int kRedrawPx2 = 14;

/// Dadi badge reader.
inline constexpr int kBadgeReaderReadyPx = 22;
inline constexpr int kBadgeReaderHintLabelPx = 16;

/// Dadi cut labels.
inline constexpr int kCutLabelsTitlePx = 24;
inline constexpr int kCutLabelsSubtitlePx = 14;
inline constexpr int kCutLabelsPillPx = 15;
inline constexpr int kCutLabelsPreviewTitlePx = 16;
inline constexpr int kCutLabelsPerPiecePx = 13;
inline constexpr int kCutLabelsLangCaptionPx = 14;
inline constexpr int kCutLabelsLoadingTextPx = 14;
inline constexpr int kCutLabelsPreviewErrorLabelPx = 14;
inline constexpr int kCutLabelsPrintedNotePx = 15;
inline constexpr int kCutLabelsStatusTextPx = 15;
inline constexpr int kCutLabelsStartOnlyTextPx = 16;
inline constexpr int kCutLabelsStartOnlyHintPx = 12;
inline constexpr int kCutLabelsCaptionPx = 13;

/// Dadi print dialog.
inline constexpr int kPrintDialogLabelPx = 13;
inline constexpr int kPrintDialogThumbCaptionPx = 12;
inline constexpr int kPrintDialogHeadingPx = 20;
inline constexpr int kPrintDialogTitlePx = 13;
inline constexpr int kPrintDialogPrinterPx = 16;
inline constexpr int kPrintDialogPrinterLinePx = 14;
inline constexpr int kPrintDialogCountNotePx = 14;
inline constexpr int kPrintDialogErrorLabelPx = 14;

/// Dadi printer picker.
inline constexpr int kPrinterPickerNameTitlePx = 19;
inline constexpr int kPrinterPickerModelPx = 13;
inline constexpr int kPrinterPickerNameCaptionPx = 13;
inline constexpr int kPrinterPickerPlaceCaptionPx = 13;
inline constexpr int kPrinterPickerRollCaptionPx = 13;
inline constexpr int kPrinterPickerNotePx = 12;
inline constexpr int kPrinterPickerTitlePx = 16;
inline constexpr int kPrinterPickerWherePx = 13;
inline constexpr int kPrinterPickerStatusPx = 12;
inline constexpr int kPrinterPickerChipPx = 12;
inline constexpr int kPrinterPickerHeadingPx = 17;
inline constexpr int kPrinterPickerSearchingPx = 12;
inline constexpr int kPrinterPickerNonePx = 14;
inline constexpr int kPrinterPickerErrorLabelPx = 14;

/// Dadi scan page.
inline constexpr int kScanPageDeniedPx = 16;
inline constexpr int kScanPageHintPx = 15;
inline constexpr int kScanPageTitleLabelPx = 16;
inline constexpr int kScanPageBannerPx = 15;
inline constexpr int kScanPageModeButtonPx = 15;
inline constexpr int kScanPageConfirmPx = 15;
inline constexpr int kScanPageWaitingPx = 17;

/// Dadi theme.
inline constexpr int kStatusPillPx = 12;
inline constexpr int kRoundPillPx = 11;
inline constexpr int kBsBadgePx = 12;

/// Station helpers.
inline constexpr int kStationHelpersLoadErrorPx = 14;
inline constexpr int kStationHelpersCasePx = 11;

/// Ticket deadline button.
inline constexpr int kTicketDeadlineButtonTitlePx = 17;
inline constexpr int kTicketDeadlineButtonNamePx = 14;
inline constexpr int kTicketDeadlineButtonErrorLabelPx = 13;
inline constexpr int kTicketDeadlineButtonBadgeHintPx = 13;
inline constexpr int kTicketDeadlineButtonEditorNamePx = 13;
inline constexpr int kTicketDeadlineButtonFieldPx = 13;
inline constexpr int kTicketDeadlineButtonHintPx = 12;

/// Ticket deadline button: sizes in its style sheets.
inline constexpr int kTicketDeadlineButtonPushCssPx = 13;
inline constexpr int kTicketDeadlineButtonDateCssPx = 14;

/// Device operator: the status line.
inline constexpr int kOperatorStatusPx = 15;

} // namespace dadi_type
