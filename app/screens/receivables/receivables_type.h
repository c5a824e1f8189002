#pragma once

#include <QtGlobal>

// Font sizes of the receivables area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace receivables_type {

/// Finance box.
inline constexpr qreal kFinanceBoxPx = 12;
inline constexpr qreal kFinanceBoxBoldPx = 16;

/// Suggest delegate.
inline constexpr qreal kSuggestDelegatePx = 13;
inline constexpr qreal kSuggestDelegatePx2 = 11.5;

/// Rv ledger view.
inline constexpr qreal kRvLedgerViewPx = 13.5;
inline constexpr qreal kRvLedgerViewBodyPx = 13.5;
inline constexpr qreal kRvLedgerViewPx2 = 12;
inline constexpr qreal kRvLedgerViewPillPx = 12;
inline constexpr qreal kRvLedgerViewHeadPx = 12;

/// Rv kpi tile.
inline constexpr qreal kRvKpiTileLabelPx = 13;
inline constexpr qreal kRvKpiTilePx = 15;

} // namespace receivables_type
