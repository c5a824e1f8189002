#pragma once

#include <QtGlobal>

// Font sizes of the stock area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace stock_type {

/// Stock edit picker delegate.
inline constexpr int kStockEditPickerDelegateTitlePx = 15;
inline constexpr int kStockEditPickerDelegatePx = 13;

/// Recv cell font.
inline constexpr qreal kRecvCellFontPx = 13;

/// Recv name font.
inline constexpr qreal kRecvNameFontPx = 13;

/// Recv supplier font.
inline constexpr qreal kRecvSupplierFontPx = 11;

/// Cell font.
inline constexpr qreal kCellFontPx = 13;

/// Name font.
inline constexpr qreal kNameFontPx = 13;

/// Paint cell.
inline constexpr qreal kPaintCellPx = 13;

/// Set up.
inline constexpr qreal kSetUpHeadPx = 12.5;

} // namespace stock_type
