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
} // namespace prespal
