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

// Quotation history: the page, the banner's gradient, kinds (quote, order, other), the tabs,
// chips and buttons, the supplier answers, the marks of the comparison, the ticket scope.
inline constexpr QColor kQhPage{0xF4, 0xF6, 0xFA};
inline constexpr QColor kQhHero1 = KTone::kOrange900;
inline constexpr QColor kQhHero2{0x4C, 0x1D, 0x95};
inline constexpr QColor kQhHero3 = KTone::kIndigo900;
inline constexpr QColor kQhHero4 = KTone::kBlue900;
inline constexpr QColor kQhQuote = KTone::kOrange600;
inline constexpr QColor kQhQuoteTint = KTone::kOrange50;
inline constexpr QColor kQhOrder = KTone::kBlue600;
inline constexpr QColor kQhOrderTint = KTone::kBlue50;
inline constexpr QColor kQhOther = KTone::kSlate300;
inline constexpr QColor kQhGreyBadge = KTone::kSlate400;
inline constexpr QColor kQhLine = KTone::kSlate200;
inline constexpr QColor kQhInk = KTone::kSlate700;
inline constexpr QColor kQhStrong = KTone::kSlate900;
inline constexpr QColor kQhSoft = KTone::kSlate50;
inline constexpr QColor kQhMuted = KTone::kSlate500;
inline constexpr QColor kQhChipGrey = KTone::kSlate100;
inline constexpr QColor kQhDisabled = KTone::kSlate300;
inline constexpr QColor kQhEmptyIcon = KTone::kViolet300;
inline constexpr QColor kQhTab1 = KTone::kViolet600;
inline constexpr QColor kQhTab2{0x4C, 0x1D, 0x95};
inline constexpr QColor kQhApply = KTone::kViolet700;
inline constexpr QColor kQhRestore1{0x8B, 0x5C, 0xF6};
inline constexpr QColor kQhRestore2 = KTone::kViolet700;
inline constexpr QColor kQhResend1 = KTone::kOrange500;
inline constexpr QColor kQhResend2 = KTone::kOrange600;
inline constexpr QColor kQhBest = KTone::kGreen700;
inline constexpr QColor kQhLow = KTone::kGreen100;
inline constexpr QColor kQhLowText = KTone::kGreen800;
inline constexpr QColor kQhScope = KTone::kViolet50;
inline constexpr QColor kQhScopeLine = KTone::kViolet200;
inline constexpr QColor kQhScopeText = KTone::kViolet700;
inline constexpr QColor kQhAnsweredFill = KTone::kEmerald50;
inline constexpr QColor kQhAnsweredLine{0xA7, 0xF3, 0xD0};
inline constexpr QColor kQhAnsweredText{0x06, 0x5F, 0x46};
inline constexpr QColor kQhSentFill = KTone::kAmber50;
inline constexpr QColor kQhSentLine = KTone::kAmber200;
inline constexpr QColor kQhSentText = KTone::kAmber800;
inline constexpr QColor kQhDeclinedFill = KTone::kRed50;
inline constexpr QColor kQhDeclinedLine{0xFE, 0xCA, 0xCA};
inline constexpr QColor kQhDeclinedText = KTone::kRed800;
// White veils on the banner and on filled chips and tabs.
inline constexpr QColor kQhVeilTile{255, 255, 255, 40};
inline constexpr QColor kQhVeilBadge{255, 255, 255, 60};
inline constexpr QColor kQhVeilText{255, 255, 255, 210};
inline constexpr QColor kQhVeilCaption{255, 255, 255, 220};

} // namespace pupal
