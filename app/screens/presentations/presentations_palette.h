#pragma once

#include <QColor>

/// The decks' colours: the defaults of a deck's palette, the shades drawn over a card's
/// picture and the player's own theme.
namespace prespal {
inline constexpr QColor kAccent = QColor(0x29, 0xB6, 0xC8);
inline constexpr QColor kAccent2 = QColor(0xE8, 0x8A, 0x46);
inline constexpr QColor kDeep = QColor(0x05, 0x09, 0x0F);
inline constexpr QColor kFloor = QColor(0x0A, 0x11, 0x18);
inline constexpr QColor kHi = QColor(0x7F, 0xE3, 0xF3);
inline constexpr QColor kHi2 = QColor(0xFF, 0xB2, 0x7A);
inline constexpr QColor kTitleShadow = QColor(0, 0, 0, 90);
inline constexpr QColor kCardShadow = QColor(0, 0, 0, 22);
inline constexpr QColor kProgressTrack = QColor(255, 255, 255, 60);

// The player's own theme: ink and muted text, and the stage of the light theme (the dark
// stage takes the deck's `deep` and `accent`).
inline constexpr QColor kInkLight = QColor(0x10, 0x26, 0x35);
inline constexpr QColor kInkDark = QColor(0xED, 0xFA, 0xFF);
inline constexpr QColor kMutedLight = QColor(0x4C, 0x66, 0x76);
inline constexpr QColor kMutedDark = QColor(0x9D, 0xB9, 0xC9);
inline constexpr QColor kStageLight = QColor(0xE6, 0xED, 0xF1);
inline constexpr QColor kFloorLight = QColor(0x0A, 0x7F, 0x99);

// The slides' frames: the cover disc, the card and screen bezel grounds, the model slide's
// button text, the video fallback bar, the coupon band's text and the product tiles.
inline constexpr QColor kDisc = QColor(0xF4, 0xF8, 0xFB, 0xF2);
inline constexpr QColor kCardLight = QColor(0xFF, 0xFF, 0xFF);
inline constexpr QColor kCardDark = QColor(0x08, 0x12, 0x1C, 0xD9);
inline constexpr QColor kBezelTop = QColor(0x1B, 0x26, 0x31);
inline constexpr QColor kBezelBottom = QColor(0x06, 0x0B, 0x11);
inline constexpr QColor kBezelShadow = QColor(0, 0, 0, 140);
inline constexpr QColor kScreen = QColor(0x02, 0x04, 0x06);
inline constexpr QColor kOnAccent = QColor(0x04, 0x13, 0x1A);
inline constexpr QColor kVideoBar = QColor(0x10, 0x27, 0x36, 0xEE);
inline constexpr QColor kVideoBarText = QColor(0xFF, 0xFF, 0xFF);
inline constexpr QColor kCouponText = QColor(0x2A, 0x14, 0x05);
inline constexpr QColor kTile = QColor(0xF7, 0xF9, 0xFB);
inline constexpr QColor kTileText = QColor(0x10, 0x1C, 0x26);
inline constexpr QColor kQrDark = QColor(0, 0, 0);
inline constexpr QColor kQrLight = QColor(0xFF, 0xFF, 0xFF);
} // namespace prespal
