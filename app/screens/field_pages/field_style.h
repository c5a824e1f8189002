#pragma once

#include "screens/field_pages/field_pages_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QStringView>

#include <array>

/// The field pages' own colours, those the theme's tones do not have (the colour check passes
/// them by name).
namespace field_style {

/// A zone's label on the location plan.
inline constexpr QColor kPlanLabel = QColor(0x14, 0x25, 0x44);
/// The outline of the zone a location page is about.
inline constexpr QColor kPlanCurrent = QColor(0x0F, 0x76, 0x6E);
/// The outline of the other zones.
inline constexpr QColor kPlanEdge = QColor(0x94, 0xA3, 0xB8);
/// The light red ground of a late or failed item; the line of an alarm chip or pill.
inline constexpr QColor kAlertSoft = QColor(0xFE, 0xCA, 0xCA);
/// The thin line above the other-place option of a zone list.
inline constexpr QColor kZoneSeparator = QColor(0xD6, 0xDB, 0xE3);

/// The goods receiving page's purchase request button: dark brown text on yellow in a darker
/// yellow line.
inline constexpr KToneColors kRequest{QColor(0x42, 0x20, 0x06), QColor(0xFA, 0xCC, 0x15),
                                      QColor(0xEA, 0xB3, 0x08)};

/// A cylinder card's status: bold white text on the status colour, 10 by 3 pixels of padding, a
/// pill measured to its text.
inline constexpr KChipStyle kStatusPill = kChip.withPadding(QMargins(10, 3, 10, 3)).withSlack(0);

/// The goods receiving page's live pill in the app bar: an amber dot 10 wide and the polling
/// text 8 after it in 12-pixel bold, 30 high, padding 12, outlined amber on light amber;
/// compact, the dot alone. Its corners are half its full height, on a ground half a pixel inside.
inline constexpr KChipStyle kLivePill =
    kChip.withHeight(30)
        .withPadding(QMargins(12, 0, 12, 0))
        .withSlack(0)
        .withDot(KTone::kAmber500, 10, 8)
        .withTextAtStart()
        .withBorder(15)
        .withInset()
        .withTone(KToneColors{KTone::kAmber700, KTone::kAmber50, KTone::kAmber200});
inline constexpr KChipStyle kLivePillCompact = kLivePill.withDot(KTone::kAmber500, 10, 0);

/// The goods receiving page's filter chip: a stadium 38 high (32 compact) inside a 1-pixel
/// line half a pixel in, 14 (10) at the sides, an optional 16-pixel icon 6 before the bold
/// 13-pixel (12.5) label, measured in fractional metrics rounded up. Without an action it is
/// drawn at 45 %.
inline constexpr int kReceiveChipHeight = 38;
inline constexpr int kReceiveChipCompactHeight = 32;
inline constexpr int kReceiveChipPad = 14;
inline constexpr int kReceiveChipCompactPad = 10;
inline constexpr int kReceiveChipIcon = 16;
inline constexpr int kReceiveChipGap = 6;
inline constexpr qreal kReceiveChipPx = 13;
inline constexpr qreal kReceiveChipCompactPx = 12.5;
inline constexpr qreal kReceiveChipInertOpacity = 0.45;
inline constexpr KChipStyle kReceiveChip =
    kChip.withHeight(kReceiveChipHeight)
        .withPadding({kReceiveChipPad, 0, kReceiveChipPad, 0})
        .withFont(kReceiveChipPx, QFont::Bold)
        .withIcon(kReceiveChipIcon, kReceiveChipGap)
        .withBorder()
        .withInset()
        .withRoundUp()
        .withSlack(0)
        .withTextAtStart();
inline constexpr KChipStyle kReceiveChipCompact =
    kReceiveChip.withHeight(kReceiveChipCompactHeight)
        .withPadding({kReceiveChipCompactPad, 0, kReceiveChipCompactPad, 0})
        .withFont(kReceiveChipCompactPx, QFont::Bold);
/// The chip's colours: selected, blue on light blue inside a light blue line (alarm: red on
/// light red inside a light red line); else slate on white inside a light grey line.
[[nodiscard]] constexpr KToneColors receiveChipTone(bool selected, bool alarm)
{
    if (!selected)
        return {KTone::kSlate700, KTone::kWhite, KTone::kSlate200};
    if (alarm)
        return {KTone::kRed700, KTone::kRed50, kAlertSoft};
    return {KTone::kBlue700, KTone::kBlue50, KTone::kBlue200};
}
/// The chip's icon: in the text's colour while selected, else light slate.
[[nodiscard]] constexpr QColor receiveChipIconInk(bool selected, bool alarm)
{
    return selected ? receiveChipTone(selected, alarm).fg : KTone::kSlate400;
}

/// The goods receiving's information pill: 30 high, 10 on each side, a 15-pixel icon 6 before
/// the 12-pixel bold text at the start, a stadium inside a 1-pixel line, measured in fractional
/// metrics rounded up. The icon is drawn at 60 % of the text's colour.
inline constexpr int kReceivePillHeight = 30;
inline constexpr int kReceivePillPad = 10;
inline constexpr int kReceivePillIcon = 15;
inline constexpr int kReceivePillGap = 6;
inline constexpr qreal kReceivePillIconShare = 0.6;
/// Half the height of the path of the line, which runs half a pixel inside the pill.
inline constexpr qreal kReceivePillRadius = kReceivePillHeight / 2.0 - 0.5;
inline constexpr KChipStyle kReceivePill =
    kChip.withHeight(kReceivePillHeight)
        .withPadding({kReceivePillPad, 0, kReceivePillPad, 0})
        .withFont(field_pages_type::kStyleReceivePillPx, QFont::Bold)
        .withIcon(kReceivePillIcon, kReceivePillGap)
        .withBorder(kReceivePillRadius)
        .withRoundUp()
        .withSlack(0)
        .withTextAtStart();
/// The pill's colours: alarm red on light red inside a light red line; else slate (muted: grey)
/// on light slate (shaded: a shade darker) inside a light grey line.
[[nodiscard]] constexpr KToneColors receivePillTone(bool alarm, bool muted, bool shaded)
{
    if (alarm)
        return {KTone::kRed700, KTone::kRed50, kAlertSoft};
    return {muted ? KTone::kSlate500 : KTone::kSlate700,
            shaded ? KTone::kSlate100 : KTone::kSlate50, KTone::kSlate200};
}

/// A count tile whose status the server gives no colour.
inline constexpr QColor kStatusFallback = QColor(0x00, 0x7B, 0xFF);

/// The field pages' tones, one colour each: success green, primary blue, danger red, warning
/// amber, info sky blue; any other word (or none) grey. The shipping list's tone words, a
/// request's decision and an overtime class read through it.
inline constexpr KToneMap kFieldTones{
    kToneSolid(KTone::kSteelGrey), kToneSolid(KTone::kBrand),    kToneSolid(KTone::kSky500),
    kToneSolid(KTone::kGreen600),  kToneSolid(KTone::kAmber500), kToneSolid(KTone::kRed700),
};
/// The shipping page's colour of a server tone word (`kFieldTones`).
[[nodiscard]] inline QColor shippingTone(QStringView word)
{
    return kFieldTones.of(word).fg;
}

/// The group colours of the fabrication time page, taken in turn by a group's position: indigo,
/// sky, emerald, amber, red, violet, pink, teal, lime, orange, cyan and purple.
inline constexpr std::array<QColor, 12> kGroupColors{
    KTone::kIndigo500,        KTone::kSky500,    QColor(0x10, 0xB9, 0x81), KTone::kAmber500,
    KTone::kRed500,           KTone::kViolet500, QColor(0xEC, 0x48, 0x99), QColor(0x14, 0xB8, 0xA6),
    QColor(0x84, 0xCC, 0x16), KTone::kOrange500, QColor(0x06, 0xB6, 0xD4), QColor(0xA8, 0x55, 0xF7),
};

} // namespace field_style
