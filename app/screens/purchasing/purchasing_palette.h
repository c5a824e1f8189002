#pragma once

#include "ui/theme/roles.h"

#include <QColor>

/// The colours that carry meaning on the purchasing screens: a purchase's stage and state, the
/// price sections, the reference line and the picture tiles.
namespace pupal {

// Card accents, the first that applies: overdue, price missing, then the stage.
inline constexpr QColor kOverdue = KTone::kRed600;
inline constexpr QColor kPriceMissing = KTone::kOrange600;
inline constexpr QColor kPendingApproval = KTone::kAmber600;
inline constexpr QColor kInTransit = KTone::kSky600;
inline constexpr QColor kReceived = KTone::kEmerald600;
inline constexpr QColor kOtherStage = KTone::kViolet600;

// Price sections.
inline constexpr QColor kSectionMissing = KTone::kOrange600;
inline constexpr QColor kSectionPriced = KTone::kEmerald600;
inline constexpr QColor kSectionPricedText = KTone::kSlate900;

// The board's hero, a tab chip without a readable colour, the reference line.
inline constexpr QColor kHero{0x1A, 0x2C, 0x4E};
inline constexpr QColor kChipFallback = KTone::kSlate600;
inline constexpr QColor kRef{0x1E, 0x5D, 0xC8};
inline constexpr QColor kNextApproval = KTone::kAmber600;
inline constexpr QColor kEdited = KTone::kSlate600;
inline constexpr QColor kLocked = KTone::kAmber600;
inline constexpr QColor kError = KTone::kRed600;
inline constexpr QColor kFailureSnack = KTone::kRed700;

// My purchases: a stage without a readable colour, a row without a photo.
inline constexpr QColor kStageFallback = KTone::kSlate600;
inline constexpr QColor kNoPhoto = KTone::kSlate500;

// Picture tiles: the ground and the placeholder icons.
inline constexpr QColor kTileGround = KTone::kSlate100;
inline constexpr QColor kTileIcon{0xC8, 0xCD, 0xD8};

// The goods receipt: the order's priority and a cut the cutter is not sure of.
inline constexpr QColor kPriority = KTone::kRed600;
inline constexpr QColor kUnsure = KTone::kAmber700;

// Quotations: the hero, the items chip, a status without a readable colour, the case icon,
// quote-only warnings, pending requests, online and unquoted parts, the empty text.
inline constexpr QColor kQuoteHero{0x1A, 0x2C, 0x4E};
inline constexpr QColor kQuoteItems = KTone::kGreen600;
inline constexpr QColor kQuoteStatusFallback = KTone::kSlate600;
inline constexpr QColor kQuoteCase{0x1E, 0x5D, 0xC8};
inline constexpr QColor kQuoteOnly = KTone::kRed600;
inline constexpr QColor kQuoteOnlySoft = KTone::kRed50;
inline constexpr QColor kQuotePending = KTone::kAmber600;
inline constexpr QColor kQuoteOnline = KTone::kCyan600;
inline constexpr QColor kQuoteNone = KTone::kOrange600;
inline constexpr QColor kQuoteEmpty = KTone::kSlate500;

} // namespace pupal
