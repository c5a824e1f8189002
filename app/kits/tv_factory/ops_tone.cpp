/*
 * Turns names that come with the operations data into looks: a tone name into a text and
 * background pair, an icon name into a glyph. Both lookups scan a small constant table, compare
 * the whole name with case counting, and end in a fixed fallback, so an unknown or empty name
 * still gets something to draw. Neither keeps state between calls.
 */
#include "kits/tv_factory/ops_tone.h"

#include "kits/tv_factory/factory_style.h"

#include <iterator>

KToneColors opsTone(const QString &tone)
{
    struct Row {
        const char *name;
        QRgb text;
        QRgb background;
    };
    static constexpr Row kTones[] = {
        {"green", 0xFF047857, 0xFFDCFCE7}, {"red", 0xFFDC2626, 0xFFFEE2E2},
        {"amber", 0xFFB45309, 0xFFFEF3C7}, {"violet", 0xFF6D28D9, 0xFFEDE9FE},
        {"cyan", 0xFF0E7490, 0xFFCFFAFE},  {"blue", 0xFF1D4ED8, 0xFFDBEAFE},
    };
    for (const Row &row : kTones) {
        if (tone == QLatin1String(row.name))
            return kToneOn(QColor::fromRgba(row.text), QColor::fromRgba(row.background));
    }
    return kToneOn(QColor(factory_style::kOpsToneDarkSlateGray),
                   QColor(factory_style::kOpsToneAliceBlue));
}

namespace ops_v2 {

VaduIcon faIcon(const QString &name)
{
    // The kit's table wins, so a name found there never reaches the local list below.
    if (const std::optional<VaduIcon> known = Fa::byName(name))
        return *known;
    struct Row {
        const char *name;
        char32_t glyph;
    };
    static constexpr Row kIcons[] = {
        {"fa-users", 0xF0C0},     {"fa-calendar-days", 0xF073}, {"fa-industry", 0xF275},
        {"fa-bullhorn", 0xF0A1},  {"fa-list-check", 0xF0AE},    {"fa-bug", 0xF188},
        {"fa-stopwatch", 0xF2F2}, {"fa-robot", 0xF544},         {"fa-business-time", 0xF1DA},
        {"fa-brain", 0xF5DC},     {"fa-broom", 0xF51A},         {"fa-chart-line", 0xF201},
    };
    for (const Row &row : kIcons) {
        if (name == QLatin1String(row.name))
            return VaduIcon{row.glyph};
    }
    return VaduIcon{0xF111};
}

} // namespace ops_v2
