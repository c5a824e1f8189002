#pragma once

#include <QColor>

/// The calendar kit's own colours that the theme has no role for (the days' grounds and inks,
/// marks, grid and density shades), read through `KCalTokens`.
namespace kcal_palette {

inline constexpr QColor kHolidayBg{0xFD, 0xF5, 0xF5};   ///< holidays and Sundays
inline constexpr QColor kRed{0xD9, 0x30, 0x25};         ///< holidays, Sundays, now line
inline constexpr QColor kBlue{0x1A, 0x73, 0xE8};        ///< Saturdays, today
inline constexpr QColor kDayText{0x3C, 0x40, 0x43};     ///< working days
inline constexpr QColor kWorkdayMark{0x13, 0x73, 0x33}; ///< "working day" mark label
inline constexpr QColor kScrollThumb{0xC4, 0xC7, 0xCC};
inline constexpr QColor kGridLine{0xE3, 0xE5, 0xE8};
inline constexpr QColor kSmallText{0x70, 0x75, 0x7A};  ///< hour labels, all-day label
inline constexpr QColor kBlockTitle{0x3C, 0x40, 0x43}; ///< titles in hour-grid blocks
inline constexpr QColor kInk{0x20, 0x21, 0x24};        ///< near-black titles
inline constexpr QColor kPastTitle{0x80, 0x86, 0x8B};
inline constexpr QColor kWorkdayBadgeBg{0xE6, 0xF4, 0xEA}; ///< behind the working-day badge
inline constexpr QColor kGreyText{0x5F, 0x63, 0x68};       ///< weekday names, counts
inline constexpr QColor kDensityMid{0xC6, 0xDA, 0xFC};     ///< two or three
inline constexpr QColor kDensityHigh{0x8A, 0xB4, 0xF8};    ///< four or more

} // namespace kcal_palette
