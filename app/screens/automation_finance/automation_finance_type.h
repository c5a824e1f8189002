#pragma once

#include <QtGlobal>

// Font sizes of the DX finance page in logical pixels, named by the text they set and grouped
// by where it is drawn.
namespace automation_finance_type {

/// Texts every tab sets.
inline constexpr int kBodyPx = 13;
inline constexpr int kCaptionPx = 11;
inline constexpr int kRowFigurePx = 13;
inline constexpr int kItemNamePx = 13;
inline constexpr int kEmphasisPx = 13;
inline constexpr int kAmountPx = 13;

/// Titles of cards and boxes.
inline constexpr int kCardTitlePx = 15;
inline constexpr int kBoxTitlePx = 13;
inline constexpr int kBlockTitlePx = 13;
inline constexpr int kEyebrowPx = 11;

/// Costs.
inline constexpr int kOperatorPx = 16;
inline constexpr int kCellFigurePx = 16;
inline constexpr int kDossierCodePx = 13;
inline constexpr int kTotalLabelPx = 13;
inline constexpr int kTotalFigurePx = 15;
inline constexpr int kTableHeadPx = 11;
inline constexpr int kCardFigurePx = 14;

/// Invoices, overview, proofs and the flow bars.
inline constexpr qreal kInvoiceHeadPx = 10.5;
inline constexpr int kSummaryFigurePx = 17;
inline constexpr int kProofCompanyPx = 14;
inline constexpr qreal kBarAmountPx = 12.5;
inline constexpr int kBarLabelPx = 12;

} // namespace automation_finance_type
