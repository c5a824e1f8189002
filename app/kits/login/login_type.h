#pragma once

#include <QtGlobal>

// Font sizes of the login area in logical pixels, named by the
// text they set and grouped by where it is drawn.
namespace login_type {

/// Velmar social row.
inline constexpr qreal kSocialRowLabelPx = 11.5;
inline constexpr int kSocialRowSoonBadgePx = 9;
inline constexpr int kSocialRowSeparatorPx = 12;
inline constexpr int kSocialRowButtonPx = 13;

} // namespace login_type
