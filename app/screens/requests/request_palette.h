#pragma once

#include "ui/theme/roles.h"

#include <QColor>

/// The named colours of the request and approval screens: tones that carry meaning (kinds,
/// statuses, the overtime-limit gold) and the few surfaces drawn around them.
namespace KRequestPalette {
constexpr QColor kRed = KRole::kDanger;
constexpr QColor kAmber = KRole::kWarning;
constexpr QColor kTeal = KTone::kTeal600;
constexpr QColor kGreen = KRole::kSuccess;
constexpr QColor kOrange = KRole::kAttention;
constexpr QColor kSlate = KRole::kTextSecondary;
constexpr QColor kInk = KRole::kText;
constexpr QColor kBlue = KTone::kChosen;
constexpr QColor kCyan = KTone::kCyan600;
constexpr QColor kIndigo = KTone::kIndigo700;
constexpr QColor kIndigoSoft = KTone::kIndigo50;
constexpr QColor kPhotoGround = KRole::kSurfaceMuted;
constexpr QColor kSegmentLine = KTone::kOutline;
constexpr QColor kDivider = KRole::kBorder;
constexpr QColor kReadOnly = KRole::kDivider;
constexpr QColor kNoticeGround{0xFF, 0xF7, 0xE6};
constexpr QColor kNoticeLine = kCssColor(KCSS_WARNING_BRIGHT, 0x66);
constexpr QColor kWarnText = KRole::kWarningBright;
constexpr QColor kViolet = KTone::kViolet600;
constexpr QColor kFailure = KRole::kDangerStrong;
constexpr QColor kGrey = KRole::kTextMuted;
constexpr QColor kLinkBlue = KTone::kBrand;
// Overtime over its limit: the board's gold.
constexpr QColor kBadgeFill{0xFF, 0xF4, 0xD2};
constexpr QColor kBadgeLine{0xE0, 0xBD, 0x67};
constexpr QColor kBadgeText{0x7D, 0x5B, 0x08};
constexpr QColor kGoldLine{0xE3, 0xC3, 0x6F};
constexpr QColor kRuleFrom{0xFF, 0xF1, 0xBD};
constexpr QColor kRuleTo{0xFF, 0xFA, 0xF0};
constexpr QColor kGoldTile{0xA9, 0x75, 0x08};
constexpr QColor kRuleNote{0x6F, 0x50, 0x06};
constexpr QColor kRuleText{0x84, 0x6A, 0x2D};
constexpr QColor kPillFill{0xFF, 0xE5, 0x9D};
constexpr QColor kPillText{0x8A, 0x56, 0x00};
constexpr QColor kFrameFrom{0xFA, 0xF1, 0xDC};
} // namespace KRequestPalette
