#pragma once

#include <QtGlobal>

// Font sizes of the financial receipts area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace financial_receipts_type {

/// Cell delegate.
inline constexpr int kCellDelegatePx = 12;

} // namespace financial_receipts_type
