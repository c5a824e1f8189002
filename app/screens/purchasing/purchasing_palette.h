#pragma once

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

#include <array>

/// The colours that carry meaning on the purchasing screens: a purchase's stage and state, the
/// price sections, the reference line and the picture tiles.
namespace pupal {

// Card accents, the first that applies: overdue, price missing (also the head of a section of
// purchases without a price), then the stage.
inline constexpr QColor kOverdue = KTone::kRed600;
inline constexpr QColor kPriceMissing = KTone::kOrange600;
inline constexpr QColor kPendingApproval = KTone::kAmber600;
inline constexpr QColor kInTransit = KTone::kSky600;
inline constexpr QColor kReceived = KTone::kEmerald600;
inline constexpr QColor kOtherStage = KTone::kViolet600;

// The head of a section of priced purchases: its accent and its label.
inline constexpr QColor kSectionPriced = KTone::kEmerald600;
inline constexpr QColor kSectionPricedText = KTone::kSlate900;

// The screens' hero (the board, my purchases, the quotations), a colour from the server that
// does not read (a tab chip's, a stage's, a quotation status's), the reference line.
inline constexpr QColor kHero{0x1A, 0x2C, 0x4E};
inline constexpr QColor kColorFallback = KTone::kSlate600;
inline constexpr QColor kRef{0x1E, 0x5D, 0xC8};
inline constexpr QColor kNextApproval = KTone::kAmber600;
inline constexpr QColor kEdited = KTone::kSlate600;
inline constexpr QColor kLocked = KTone::kAmber600;
inline constexpr QColor kError = KTone::kRed600;
inline constexpr QColor kFailureSnack = KTone::kRed700;

// My purchases: a row without a photo.
inline constexpr QColor kNoPhoto = KTone::kSlate500;

// Picture tiles: the placeholder icons on the tile's ground.
inline constexpr KToneColors kTile = kToneOn({0xC8, 0xCD, 0xD8}, KTone::kSlate100);

// The goods receipt: the order's priority and a cut the cutter is not sure of.
inline constexpr QColor kPriority = KTone::kRed600;
inline constexpr QColor kUnsure = KTone::kAmber700;

// Quotations: the items chip, the case icon, quote-only warnings (their boxes on a soft ground
// in a line of their colour), pending requests, online and unquoted parts, the empty text.
inline constexpr QColor kQuoteItems = KTone::kGreen600;
inline constexpr QColor kQuoteCase{0x1E, 0x5D, 0xC8};
inline constexpr KToneColors kQuoteOnly{KTone::kRed600, KTone::kRed50, KTone::kRed600};
inline constexpr QColor kQuotePending = KTone::kAmber600;
inline constexpr QColor kQuoteOnline = KTone::kCyan600;
inline constexpr QColor kQuoteNone = KTone::kOrange600;
inline constexpr QColor kQuoteEmpty = KTone::kSlate500;

// Quotation history: the page, the banner's gradient, kinds (quote, order, other: the kind's
// colour, its bar, badge and counts, over its card's tint), the tabs, chips and buttons, the
// supplier answers, the marks of the comparison, the ticket scope. Gradients run from the top
// left to the bottom right through their colours in turn.
inline constexpr QColor kQhPage{0xF4, 0xF6, 0xFA};
inline constexpr std::array<QColor, 4> kQhHero{KTone::kOrange900, QColor{0x4C, 0x1D, 0x95},
                                               KTone::kIndigo900, KTone::kBlue900};
inline constexpr KToneColors kQhQuote = kToneOn(KTone::kOrange600, KTone::kOrange50);
inline constexpr KToneColors kQhOrder = kToneOn(KTone::kBlue600, KTone::kBlue50);
inline constexpr KToneColors kQhOther = kToneOn(KTone::kSlate300, KTone::kWhite);
inline constexpr QColor kQhGreyBadge = KTone::kSlate400;
inline constexpr QColor kQhLine = KTone::kSlate200;
inline constexpr QColor kQhInk = KTone::kSlate700;
inline constexpr QColor kQhStrong = KTone::kSlate900;
inline constexpr QColor kQhSoft = KTone::kSlate50;
inline constexpr QColor kQhMuted = KTone::kSlate500;
inline constexpr QColor kQhChipGrey = KTone::kSlate100;
inline constexpr QColor kQhDisabled = KTone::kSlate300;
inline constexpr QColor kQhEmptyIcon = KTone::kViolet300;
inline constexpr std::array<QColor, 2> kQhTab{KTone::kViolet600, QColor{0x4C, 0x1D, 0x95}};
inline constexpr QColor kQhApply = KTone::kViolet700;
inline constexpr std::array<QColor, 2> kQhRestore{QColor{0x8B, 0x5C, 0xF6}, KTone::kViolet700};
inline constexpr std::array<QColor, 2> kQhResend{KTone::kOrange500, KTone::kOrange600};
inline constexpr QColor kQhBest = KTone::kGreen700;
/// The lowest price's cell: its heavy figures on a green ground.
inline constexpr KToneColors kQhLow = kToneOn(KTone::kGreen800, KTone::kGreen100);
inline constexpr KToneColors kQhScope{KTone::kViolet700, KTone::kViolet50, KTone::kViolet200};
/// A supplier's answer: answered, sent and waiting, declined.
inline constexpr KToneColors kQhAnswered{{0x06, 0x5F, 0x46}, KTone::kEmerald50, {0xA7, 0xF3, 0xD0}};
inline constexpr KToneColors kQhSent{KTone::kAmber800, KTone::kAmber50, KTone::kAmber200};
inline constexpr KToneColors kQhDeclined{KTone::kRed800, KTone::kRed50, {0xFE, 0xCA, 0xCA}};
/// A supplier's answer as tones: answered success, sent (waiting) warning, declined danger;
/// anything else muted on a pale ground.
inline constexpr KToneColors kQhNoAnswer{kQhMuted, kQhSoft, kQhLine};
inline constexpr KToneMap kQhSupplierTones{
    kQhNoAnswer, kQhNoAnswer, kQhNoAnswer, kQhAnswered, kQhSent, kQhDeclined,
};
// White veils on the banner and on filled chips and tabs.
inline constexpr QColor kQhVeilTile{255, 255, 255, 40};
inline constexpr QColor kQhVeilBadge{255, 255, 255, 60};
inline constexpr QColor kQhVeilText{255, 255, 255, 210};
inline constexpr QColor kQhVeilCaption{255, 255, 255, 220};

} // namespace pupal
