#pragma once

// The profile page's colours: the information fields' tones and the page's own inks.

#include "ui/theme/palette_table.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>

namespace profile_palette {

inline constexpr QColor kDefaultTone{0x1E, 0x5D, 0xC8};
inline constexpr QColor kValueInk{0x0F, 0x17, 0x2A};
inline constexpr QColor kCodeInk{0x47, 0x55, 0x69};
/// The avatar's initials on its disc.
inline constexpr KToneColors kAvatar = kToneOn(QColor(0x1D, 0x4E, 0xD8), QColor(0xDB, 0xEA, 0xFE));
inline constexpr QColor kDanger{0xB9, 0x1C, 0x1C};
inline constexpr QColor kWhite{0xFF, 0xFF, 0xFF};
inline constexpr const char *kDepartmentCss = "#007bff";

[[nodiscard]] inline QColor tone(const QString &name)
{
    // Colour names (and the primary colour), not states: a palette by name.
    static constexpr KPaletteRow<QColor> kTones[] = {
        {u"primary", QColor(0x25, 0x63, 0xEB)}, {u"cyan", QColor(0x08, 0x91, 0xB2)},
        {u"blue", QColor(0x1D, 0x4E, 0xD8)},    {u"violet", QColor(0x7C, 0x3A, 0xED)},
        {u"amber", QColor(0xB4, 0x53, 0x09)},   {u"teal", QColor(0x0F, 0x76, 0x6E)},
        {u"slate", QColor(0x47, 0x55, 0x69)},   {u"green", QColor(0x15, 0x80, 0x3D)},
        {u"rose", QColor(0xBE, 0x12, 0x3C)},
    };
    return kPaletteOf(kTones, name, kDefaultTone);
}

} // namespace profile_palette
