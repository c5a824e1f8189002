#pragma once

#include "ui/theme/roles.h"

#include <QColor>

// The sales quotes' colours: what a quote's status, review marks and figures mean by them.
namespace salespal {
/// A quote's status when the server names none (or an unreadable one), and the header's tile.
inline constexpr QColor kQuoteAmber = KTone::kAmber600;
/// A status chip without a readable colour.
inline constexpr QColor kStatusFallback = KTone::kSlate600;
/// The case number of a card: bold amber-brown.
inline constexpr QColor kCaseNo = kCssColor("#92400E");
/// A review mark: done green, not yet grey.
inline constexpr QColor kReviewDone = KTone::kGreen700;
inline constexpr QColor kReviewOpen = KTone::kSlate400;
/// A money figure: its value near-black, an empty one's dash light grey.
inline constexpr QColor kMoney = KTone::kSlate900;
inline constexpr QColor kMoneyEmpty = kCssColor("#C8CDD8");
/// Grey captions and lines.
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kInk = KRole::kText;
} // namespace salespal
