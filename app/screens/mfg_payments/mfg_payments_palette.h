#pragma once

#include "screens/mfg_payments/mfg_payments_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

/// The colours that carry meaning on the payment statement screens: the button colours, the
/// badge tones, the amounts and the notes.
namespace mppal {

// Buttons.
inline constexpr QColor kBlue = KTone::kFloorBlue;
inline constexpr QColor kGrey = KTone::kSteelGrey;
inline constexpr QColor kGreen = KTone::kFloorGreen;
inline constexpr QColor kRed = KTone::kFloorRed;
inline constexpr QColor kAmber = KTone::kFloorYellow;
inline constexpr QColor kOnSolid = KTone::kWhite;
inline constexpr QColor kFace = KTone::kWhite;

// Badges: text and icon, background, border; any word but the three reads neutral.
inline constexpr KToneColors kSuccess{{0x15, 0x73, 0x47}, {0xE7, 0xF6, 0xEE}, {0xB8, 0xE3, 0xCB}};
inline constexpr KToneColors kWarning{{0x8A, 0x5A, 0x00}, {0xFF, 0xF5, 0xDD}, {0xF0, 0xD6, 0x92}};
inline constexpr KToneColors kDanger{{0xB4, 0x23, 0x18}, {0xFD, 0xEC, 0xEC}, {0xF5, 0xC2, 0xC0}};
inline constexpr KToneColors kNeutral{{0x5A, 0x62, 0x75}, {0xEF, 0xF1, 0xF5}, {0xCE, 0xD2, 0xDA}};
/// The badges' tones: success, warning and danger; any other word neutral.
inline constexpr KToneMap kBadgeTones{kNeutral, kNeutral, kNeutral, kSuccess, kWarning, kDanger};
/// A badge: 24 high, 9 on each side, a 13-pixel icon 5 before the 12-pixel bold label; a pill
/// inside a 1-pixel line of its tone, at least 55 and at most 320 wide.
inline constexpr int kBadgeHeight = 24;
inline constexpr int kBadgePad = 9;
inline constexpr int kBadgeIcon = 13;
inline constexpr int kBadgeIconGap = 5;
inline constexpr int kBadgeMinWidth = 2 * kBadgePad + kBadgeIcon + 24;
inline constexpr int kBadgeMaxWidth = 320;
inline constexpr KChipStyle kBadge = kChip.withHeight(kBadgeHeight)
                                         .withPadding({kBadgePad, 0, kBadgePad, 0})
                                         .withFont(mfg_payments_type::kPaletteBadgePx, QFont::Bold)
                                         .withIcon(kBadgeIcon, kBadgeIconGap)
                                         .withBorder()
                                         .withInset()
                                         .withSlack(2)
                                         .withMinWidth(kBadgeMinWidth);

// Cards, amounts and notes: the hero's tile and icon, the count pill, the month's total box and
// its amount, the note box.
inline constexpr QColor kCardLine{0xE3, 0xE7, 0xEE};
inline constexpr QColor kInk = KTone::kSlate900;
inline constexpr QColor kMuted = KTone::kSlate500;
inline constexpr QColor kAmountRow = KTone::kGreen700;
inline constexpr QColor kNumber{0xD6, 0x33, 0x84};
inline constexpr KToneColors kHero = kToneOn(KTone::kAmber500, KTone::kAmber50);
inline constexpr KToneColors kCount = kToneOn(KTone::kWhite, KTone::kSlate800);
inline constexpr KToneColors kTotal{KTone::kGreen800, KTone::kGreen50, KTone::kGreen200};
inline constexpr KToneColors kNote{KTone::kCyan800, KTone::kCyan50, KTone::kCyan100};
inline constexpr QColor kError = KTone::kRed700;
inline constexpr QColor kBoxLine = KTone::kSlate200;
inline constexpr QColor kDocIcon = KTone::kGreen600;

// The approval panel, its seal boxes (the one waiting for the current user in its own colours)
// and the payment alert's tones (done, sent, any other).
inline constexpr KToneColors kPanel{{0x1D, 0x4E, 0xD8}, {0xF5, 0xF9, 0xFF}, {0xBF, 0xDB, 0xFE}};
inline constexpr QColor kHint{0x64, 0x74, 0x8B};
inline constexpr KToneColors kSealYours{{0x8A, 0x5A, 0x00}, {0xFF, 0xFB, 0xEB}, {0xF0, 0xD6, 0x92}};
inline constexpr QColor kSealLine{0xCB, 0xD5, 0xE1};
inline constexpr QColor kSealBand{0xF1, 0xF5, 0xF9};
inline constexpr QColor kSealLabel{0x6B, 0x74, 0x88};
inline constexpr QColor kSealRed{0xD6, 0x28, 0x28};
inline constexpr QColor kSealReturned{0xB4, 0x23, 0x18};
inline constexpr QColor kSealNow{0x94, 0xA3, 0xB8};
inline constexpr QColor kSealWho{0x1A, 0x1E, 0x2E};
inline constexpr KToneColors kAlertDone{{0x16, 0x65, 0x34}, {0xF0, 0xFD, 0xF4}, {0xBB, 0xF7, 0xD0}};
inline constexpr KToneColors kAlertSent{{0x1E, 0x40, 0xAF}, {0xEF, 0xF6, 0xFF}, {0xBF, 0xDB, 0xFE}};
inline constexpr KToneColors kAlert{{0x99, 0x1B, 0x1B}, {0xFE, 0xF2, 0xF2}, {0xFE, 0xCA, 0xCA}};

// Snack bars.
inline constexpr QColor kToastOk = KTone::kGreen600;
inline constexpr QColor kToastError = KTone::kRed700;

} // namespace mppal
