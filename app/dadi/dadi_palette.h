#pragma once

#include <QColor>

/// The floor scheme's own colours that the theme has no role for (the secondary, the surface's
/// inks, the outlines, the error), read through `DadiTokens`.
namespace dadi_palette {

inline constexpr QColor kSecondary{0x58, 0x5E, 0x71};
inline constexpr QColor kSecondaryContainer{0xDC, 0xE2, 0xF9};
inline constexpr QColor kOnSurface{0x1A, 0x1B, 0x21};
inline constexpr QColor kOnSurfaceVariant{0x45, 0x46, 0x4F};
inline constexpr QColor kOutline{0x75, 0x77, 0x80};
inline constexpr QColor kOutlineVariant{0xC5, 0xC6, 0xD0};
inline constexpr QColor kError{0xBA, 0x1A, 0x1A};

} // namespace dadi_palette
