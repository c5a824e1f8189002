#pragma once

#include <QColor>

/// The deck list's colours: the fallbacks of a deck's palette (the player's own defaults) and
/// the shades drawn over a card's picture.
namespace prespal {
inline constexpr QColor kAccent = QColor(0x29, 0xB6, 0xC8);
inline constexpr QColor kAccent2 = QColor(0xE8, 0x8A, 0x46);
inline constexpr QColor kDeep = QColor(0x05, 0x09, 0x0F);
inline constexpr QColor kTitleShadow = QColor(0, 0, 0, 90);
inline constexpr QColor kCardShadow = QColor(0, 0, 0, 22);
inline constexpr QColor kProgressTrack = QColor(255, 255, 255, 60);
} // namespace prespal
