#pragma once

#include <QtGlobal>

// Font sizes of the mfg payments area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace mfg_payments_type {

/// Manual card.
inline constexpr int kManualCardPx = 11;
inline constexpr int kManualCardLinkPx = 13;

/// Pay alert.
inline constexpr int kPayAlertPx = 12;

/// Mp seal box.
inline constexpr int kMpSealBoxPx = 12;
inline constexpr int kMpSealBoxPx2 = 15;
inline constexpr int kMpSealBoxWhoPx = 12;
inline constexpr int kMpSealBoxAtPx = 11;

/// The statements list.
inline constexpr int kSeparatorDotPx = 15;
inline constexpr qreal kFieldCaptionPx = 12.5;
inline constexpr int kEmptyTextPx = 14;
inline constexpr int kPageTitlePx = 19;
inline constexpr int kPageSubtitlePx = 13;
inline constexpr qreal kTotalPillPx = 12.5;
inline constexpr int kMonthPickerPx = 14;
inline constexpr int kManualHintPx = 13;
inline constexpr qreal kWorkerCountPx = 12.5;
inline constexpr int kNoWorkersPx = 13;
inline constexpr int kRowWorkerPx = 16;
inline constexpr int kRowMonthPx = 14;
inline constexpr int kRowAmountPx = 15;
inline constexpr int kRowNumberPx = 13;

/// A statement's page.
inline constexpr int kDetailWorkerPx = 17;
inline constexpr int kDetailMonthPx = 15;
inline constexpr int kDetailAmountPx = 16;
inline constexpr int kTemplateNotePx = 13;
inline constexpr int kPdfErrorPx = 14;

/// Mfg payments palette.
inline constexpr int kPaletteBadgePx = 12;

/// Mp approval.
inline constexpr int kMpApprovalAlertPx = 12;
inline constexpr qreal kMpApprovalZvrPaColumnPx = 14.5;
inline constexpr int kMpApprovalHintPx = 12;
inline constexpr int kMpApprovalQuestionPx = 15;

/// Mp kit.
inline constexpr int kMpKitLabelPx = 13;
inline constexpr qreal kMpKitLabelBoldPx = 13.5;
inline constexpr int kMpKitYenAmountPx = 22;

/// Mp lines.
inline constexpr int kMpLinesHeaderCellPx = 12;
inline constexpr int kMpLinesStmtEditTitlePx = 17;
inline constexpr int kMpLinesStmtEditPayPx = 13;
inline constexpr int kMpLinesStmtEditDeductPx = 13;

/// Buttons: the label, and on a compact button (both rounded to a whole pixel).
inline constexpr qreal kMpBtnPx = 13.5;
inline constexpr qreal kMpBtnCompactPx = 12.5;

} // namespace mfg_payments_type
