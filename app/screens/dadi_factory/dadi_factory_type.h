#pragma once

#include <QtGlobal>

// Font sizes of the dadi factory area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_factory_type {

/// Dadi delivery confirmation.
inline constexpr int kDadiDeliveryConfirmationPx = 17;

/// Overview tab.
inline constexpr qreal kOverviewTabPx = 11;

/// Text font.
inline constexpr qreal kTextFontPx = 13;

/// Badge width.
inline constexpr qreal kBadgeWidthPx = 11;

/// Factory cell delegate.
inline constexpr qreal kFactoryCellDelegatePx = 12.5;
inline constexpr qreal kFactoryCellDelegateOverridePx = 12.5;

/// Title font.
inline constexpr qreal kTitleFontPx = 14.5;

} // namespace dadi_factory_type
