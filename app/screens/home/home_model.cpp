/*
 * Turns tone words into fixed colours and works out the department grid from a width. Key figures
 * and departments get one colour each, states and notifications a background and foreground pair.
 * An unknown word ends in a fallback colour, not an error, and calls need no order.
 */
#include "screens/home/home_model.h"
#include "core/json_read.h"

#include "screens/home/home_palette.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/theme.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace khome {

// The key figures' and departments' tones are colour names, not states: palettes by name.

namespace {

QColor rgb(QRgb value)
{
    // The table values carry no alpha byte; `fromRgb` ignores alpha and gives an opaque colour,
    // where `fromRgba` would give a transparent one.
    return QColor::fromRgb(value);
}

} // namespace

QColor kpiTone(const QString &tone)
{
    static constexpr KPaletteRow<QRgb> kTones[] = {
        {u"blue", 0x1E5DC8},  {u"violet", 0x7C3AED}, {u"teal", 0x0D9488},
        {u"amber", 0xD97706}, {u"cyan", 0x0891B2},   {u"slate", 0x475569},
    };
    return rgb(kPaletteOf(kTones, tone, homepal::kKpiFallback));
}

// Differs from `kpiTone` only in its blue and its fallback, which is that same blue.
QColor deskKpiTone(const QString &tone)
{
    static constexpr KPaletteRow<QRgb> kTones[] = {
        {u"blue", 0x2563EB},  {u"violet", 0x7C3AED}, {u"teal", 0x0D9488},
        {u"amber", 0xD97706}, {u"cyan", 0x0891B2},   {u"slate", 0x475569},
    };
    return rgb(kPaletteOf(kTones, tone, homepal::kDeskKpiFallback));
}

QColor deptTone(const QString &tone)
{
    static constexpr KPaletteRow<QRgb> kTones[] = {
        {u"blue", 0x2563EB}, {u"violet", 0x7C3AED}, {u"indigo", 0x4F46E5}, {u"teal", 0x0D9488},
        {u"cyan", 0x0891B2}, {u"amber", 0xD97706},  {u"gold", 0xCA8A04},   {u"orange", 0xEA580C},
        {u"rose", 0xE11D48}, {u"slate", 0x475569},  {u"dark", 0x1E293B},
    };
    // Shares the desktop key figures' fallback, so changing that constant recolours unknown
    // departments too.
    return rgb(kPaletteOf(kTones, tone, homepal::kDeskKpiFallback));
}

std::pair<QColor, QColor> stateTone(QStringView tone, QStringView fallback)
{
    const auto colours = [](QStringView word) -> std::optional<KToneColors> {
        if (word == u"zero")
            return homepal::kStateZero;
        const std::optional<KToneKind> kind = kToneKindIfKnown(word);
        // Accent counts as unknown here, so such a word takes the caller's fallback.
        if (!kind || *kind == KToneKind::Accent)
            return std::nullopt;
        return homepal::kStateTones.of(*kind);
    };
    // Tries `tone`, then `fallback`, then neutral, so a fallback that is itself unknown still
    // yields colours.
    const KToneColors pair =
        colours(tone).value_or(colours(fallback).value_or(homepal::kStateTones.neutral));
    return {pair.bg, pair.fg};
}

std::pair<QColor, QColor> notificationTone(const QString &tone)
{
    static const QHash<QString, std::pair<QRgb, QRgb>> tones{
        {"slate", {0xE2E8F0, 0x334155}},  {"blue", {0xDBEAFE, 0x1D4ED8}},
        {"indigo", {0xE0E7FF, 0x4338CA}}, {"sky", {0xE0F2FE, 0x0369A1}},
        {"green", {0xDCFCE7, 0x15803D}},  {"emerald", {0xD1FAE5, 0x047857}},
        {"amber", {0xFEF3C7, 0xB45309}},  {"orange", {0xFFEDD5, 0xC2410C}},
        {"red", {0xFEE2E2, 0xB91C1C}},    {"violet", {0xEDE9FE, 0x7C3AED}},
        {"pink", {0xFCE7F3, 0xBE185D}},   {"cyan", {0xCFFAFE, 0x0E7490}}};
    const std::pair<QRgb, QRgb> pair = tones.value(tone, tones.value(QStringLiteral("slate")));
    return {rgb(pair.first), rgb(pair.second)};
}

int deptColumns(int width)
{
    return width >= 900 ? 2 : 1;
}

int deptCardWidth(int width)
{
    const int columns = deptColumns(width);
    // Takes off the 10-pixel gap before dividing: 900 gives (900 - 10) / 2 = 445, while 899 stays
    // one card of 899. An odd pixel is dropped, so a row never exceeds the width.
    return (width - (columns - 1) * 10) / columns;
}

} // namespace khome
