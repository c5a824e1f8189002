#pragma once

#include <QColor>

/// The mail kit's built-in brand and its light and dark token colours (brand.h): what a brand
/// the server does not describe shows, and the neutral inks, lines and grounds the tokens add
/// to any brand's accent.
namespace velmail::brand_palette {

/// The built-in brand: its accent (also a server brand's when its accent does not read), the
/// weak accent and its ink, and the second accent.
inline constexpr QColor kAccent{0x14, 0x2A, 0x44};
inline constexpr QColor kAccentWeak{0xE9, 0xF1, 0xF8};
inline constexpr QColor kAccentInk{0x0D, 0x21, 0x38};
inline constexpr QColor kAccent2{0xD8, 0xA3, 0x3B};

/// The tokens' colours of one scheme (light or dark).
struct Scheme {
    QColor ink;
    QColor muted;
    QColor line;
    QColor border;
    QColor bg;
    QColor card;
    QColor soft;
    QColor tint;
    QColor tintInk;
    QColor ai;
    QColor aiBg;
    QColor aiLine;
};

inline constexpr Scheme kLight{
    .ink{0x20, 0x21, 0x24},
    .muted{0x5F, 0x63, 0x68},
    .line{0xED, 0xEE, 0xF0},
    .border{0xE3, 0xE5, 0xE8},
    .bg{0xFF, 0xFF, 0xFF},
    .card{0xFF, 0xFF, 0xFF},
    .soft{0xF6, 0xF8, 0xFC},
    .tint{0xC7, 0xD2, 0xFE},
    .tintInk{0x1E, 0x3A, 0x8A},
    .ai{0x7C, 0x3A, 0xED},
    .aiBg{0xFA, 0xF5, 0xFF},
    .aiLine{0xE9, 0xD5, 0xFF},
};

inline constexpr Scheme kDark{
    .ink{0xE8, 0xEA, 0xED},
    .muted{0x9A, 0xA0, 0xA6},
    .line{0x2A, 0x2B, 0x2E},
    .border{0x3C, 0x40, 0x43},
    .bg{0x1B, 0x1C, 0x1E},
    .card{0x24, 0x25, 0x28},
    .soft{0x2A, 0x2B, 0x2E},
    .tint{0x3B, 0x4A, 0x6B},
    .tintInk{0xC7, 0xD2, 0xFE},
    .ai{0xC0, 0x84, 0xFC},
    .aiBg{0x2A, 0x24, 0x38},
    .aiLine{0x4B, 0x3B, 0x6B},
};

} // namespace velmail::brand_palette
