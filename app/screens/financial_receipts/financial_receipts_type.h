#pragma once

#include <QtGlobal>

// Font sizes of the financial receipts area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace financial_receipts_type {

/// Cell delegate.
inline constexpr int kCellDelegatePx = 12;

/// Kpi tile.
inline constexpr int kKpiTileDemiBoldPx = 12;
inline constexpr int kKpiTileBoldPx = 20;

/// Section.
inline constexpr int kSectionBoldPx = 16;

/// Build header.
inline constexpr int kBuildHeaderBoldPx = 18;
inline constexpr int kBuildHeaderNormalPx = 13;
inline constexpr int kBuildHeaderNormalPx2 = 12;

/// Build month bar.
inline constexpr int kBuildMonthBarDemiBoldPx = 13;
inline constexpr int kBuildMonthBarNormalPx = 12;
inline constexpr int kBuildMonthBarDemiBoldPx2 = 12;

/// Build ledger.
inline constexpr int kBuildLedgerNormalPx = 14;
inline constexpr int kBuildLedgerNormalPx2 = 13;

/// Build row card.
inline constexpr int kBuildRowCardNormalPx = 13;
inline constexpr int kBuildRowCardBoldPx = 14;
inline constexpr int kBuildRowCardBoldPx2 = 11;
inline constexpr int kBuildRowCardDemiBoldPx = 13;

/// Receipt fields.
inline constexpr int kReceiptFieldsDemiBoldPx = 13;

/// Make head.
inline constexpr int kMakeHeadNoteDemiBoldPx = 13;
inline constexpr int kMakeHeadSavedDemiBoldPx = 13;

/// Field.
inline constexpr int kFieldDemiBoldPx = 12;

/// Build capture.
inline constexpr int kBuildCaptureDemiBoldPx = 12;
inline constexpr int kBuildCaptureNormalPx = 12;

/// Receipt editor.
inline constexpr int kReceiptEditorBoldPx = 18;
inline constexpr int kReceiptEditorDropTitleDemiBoldPx = 15;
inline constexpr int kReceiptEditorDropHintNormalPx = 12;
inline constexpr int kReceiptEditorDemiBoldPx = 13;

/// Receipt show image.
inline constexpr int kReceiptShowImageFailedNormalPx = 15;

/// Receipt confirm.
inline constexpr int kReceiptConfirmTextDemiBoldPx = 16;

/// Receipt totals.
inline constexpr int kReceiptTotalsBoldPx = 15;
inline constexpr int kReceiptTotalsDemiBoldPx = 14;
inline constexpr int kReceiptTotalsDemiBoldPx2 = 13;
inline constexpr int kReceiptTotalsNormalPx = 13;
inline constexpr int kReceiptTotalsCheckDemiBoldPx = 13;

/// Receipt group tile.
inline constexpr int kReceiptGroupTileLabelDemiBoldPx = 15;
inline constexpr int kReceiptGroupTileCountNormalPx = 13;
inline constexpr int kReceiptGroupTileTotalBoldPx = 15;

/// Table.
inline constexpr int kTableBoldPx = 15;
inline constexpr int kTableNormalPx = 12;
inline constexpr int kTableNormalPx2 = 13;
inline constexpr int kTableBoldPx2 = 13;
inline constexpr int kTableDemiBoldPx = 13;
inline constexpr int kTableCardLineNormalPx = 12;
inline constexpr int kTableNoteNormalPx = 11;

} // namespace financial_receipts_type
