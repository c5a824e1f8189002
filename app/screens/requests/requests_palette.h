#pragma once

#include <QColor>

/// The request and approval screens' own colours that the theme has no role for: the notice
/// ground and the overtime board's gold. The face (requests.h) holds the rest of the palette
/// on the theme's roles.
namespace KRequestPalette {
constexpr QColor kNoticeGround{0xFF, 0xF7, 0xE6};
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
